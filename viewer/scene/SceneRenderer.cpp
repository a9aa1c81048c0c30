#include "viewer/scene/SceneRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "viewer/scene/LabelLayout.h"

namespace viewer {
namespace {

constexpr double kHoleDepth = 5.0;
constexpr int kHoleSides = 40;

QPolygonF ToPolygon(const std::vector<Projected>& points) {
    QPolygonF poly;
    for (const Projected& p : points)
        poly << QPointF(p.x, p.y);
    return poly;
}

QColor Shade(uint32_t argb, double light) {
    QColor c = QColor::fromRgba(argb);
    light = std::clamp(light, 0.0, 1.2);
    return QColor::fromRgbF(std::min(1.0, c.redF() * light), std::min(1.0, c.greenF() * light),
                            std::min(1.0, c.blueF() * light), c.alphaF());
}

std::vector<Vec3> Circle(Vec3 centre, double radius, double z) {
    std::vector<Vec3> ring;
    for (int i = 0; i < kHoleSides; ++i) {
        double a = 2 * M_PI * i / kHoleSides;
        ring.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), z});
    }
    return ring;
}

// One polygon to draw, ordered far to near.
struct Face {
    double depth = 0.0;
    QPolygonF polygon;
    QColor fill;
    QColor edge;
};

class Renderer {
public:
    Renderer(QPainter& p, const Scene& s, const SceneState& st, const Camera& c, int w, int h,
             const std::vector<QRectF>& covered)
        : p_(p), scene_(s), state_(st), cam_(c), w_(w), h_(h), covered_(covered) {}

    void Run() {
        p_.setRenderHint(QPainter::Antialiasing, true);
        DrawSky();
        if (state_.hasHole)
            DrawHoleWalls();
        if (state_.hasHole)
            DrawPipes();
        DrawGround();
        ForEachShown(ObjectKind::kArea, [&](const SceneObject& o) { DrawArea(o); });
        ForEachShown(ObjectKind::kRoad, [&](const SceneObject& o) { DrawRoad(o); });
        p_.setClipping(false);
        DrawBuildings();
        DrawLabels();
    }

private:
    template <typename F>
    void ForEachShown(ObjectKind kind, F f) {
        for (const SceneLayer& l : scene_.layers)
            for (const SceneObject& o : l.objects)
                if (o.kind == kind && state_.IsShown(o))
                    f(o);
    }

    void DrawSky() {
        QLinearGradient g(0, 0, 0, h_);
        g.setColorAt(0, QColor(120, 165, 215));
        g.setColorAt(1, QColor(210, 225, 240));
        p_.fillRect(QRectF(0, 0, w_, h_), g);
    }

    QPainterPath HolePath(double z) const {
        QPainterPath path;
        std::vector<Projected> ring =
            ProjectPolygon(cam_, Circle(state_.holeCentre, scene_.holeRadius, z), w_, h_);
        if (ring.size() >= 3)
            path.addPolygon(ToPolygon(ring)), path.closeSubpath();
        return path;
    }

    void DrawHoleWalls() {
        // The pit: its floor, then the walls facing the camera, darker with depth.
        QPainterPath floor = HolePath(-kHoleDepth);
        p_.fillPath(floor, QColor(92, 70, 50));
        std::vector<Vec3> top = Circle(state_.holeCentre, scene_.holeRadius, 0.0);
        std::vector<Vec3> bottom = Circle(state_.holeCentre, scene_.holeRadius, -kHoleDepth);
        Vec3 eye = cam_.Eye();
        for (int i = 0; i < kHoleSides; ++i) {
            int j = (i + 1) % kHoleSides;
            Vec3 mid = (top[i] + top[j]) * 0.5;
            Vec3 inward = state_.holeCentre - mid;
            inward.z = 0;
            if (Dot(inward, eye - mid) <= 0)
                continue;  // that wall faces away from the eye
            std::vector<Projected> quad =
                ProjectPolygon(cam_, {top[i], top[j], bottom[j], bottom[i]}, w_, h_);
            if (quad.size() < 3)
                continue;
            double light = 0.55 + 0.25 * std::cos(2 * M_PI * i / kHoleSides);
            p_.setPen(Qt::NoPen);
            p_.setBrush(Shade(0xFF8A6A4A, light));
            p_.drawPolygon(ToPolygon(quad));
        }
    }

    void DrawPipes() {
        struct Segment {
            double depth;
            Projected a, b;
            double radius;
            uint32_t color;
        };
        std::vector<Segment> segments;
        ForEachShown(ObjectKind::kPipe, [&](const SceneObject& o) {
            for (size_t i = 0; i + 1 < o.points.size(); ++i) {
                Projected a, b;
                if (!ProjectSegment(cam_, o.points[i], o.points[i + 1], w_, h_, &a, &b))
                    continue;
                segments.push_back({(a.depth + b.depth) / 2, a, b, o.radius, o.color});
            }
        });
        std::sort(segments.begin(), segments.end(),
                  [](const Segment& x, const Segment& y) { return x.depth > y.depth; });
        p_.save();
        p_.setClipPath(HolePath(0.0));
        for (const Segment& s : segments) {
            double px = std::max(1.5, 2 * s.radius * cam_.Scale(s.depth, h_));
            QPen outline(Shade(s.color, 0.5), px + 2, Qt::SolidLine, Qt::RoundCap);
            p_.setPen(outline);
            p_.drawLine(QPointF(s.a.x, s.a.y), QPointF(s.b.x, s.b.y));
            QPen body(QColor::fromRgba(s.color), px, Qt::SolidLine, Qt::RoundCap);
            p_.setPen(body);
            p_.drawLine(QPointF(s.a.x, s.a.y), QPointF(s.b.x, s.b.y));
            QPen shine(Shade(s.color, 1.35), std::max(1.0, px / 4), Qt::SolidLine, Qt::RoundCap);
            p_.setPen(shine);
            p_.drawLine(QPointF(s.a.x, s.a.y - px / 5), QPointF(s.b.x, s.b.y - px / 5));
        }
        p_.restore();
    }

    void DrawGround() {
        double hw = scene_.groundWidth / 2, hd = scene_.groundDepth / 2;
        std::vector<Projected> quad =
            ProjectPolygon(cam_, {{-hw, -hd, 0}, {hw, -hd, 0}, {hw, hd, 0}, {-hw, hd, 0}}, w_, h_);
        if (quad.size() < 3)
            return;
        QPainterPath ground;
        ground.addPolygon(ToPolygon(quad));
        ground.closeSubpath();
        if (state_.hasHole) {
            QPainterPath hole = HolePath(0.0);
            ground = ground.subtracted(hole);
            // Everything on the ground is cut by the hole too.
            QPainterPath all;
            all.addRect(QRectF(-10, -10, w_ + 20, h_ + 20));
            p_.setClipPath(all.subtracted(hole));
        }
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor::fromRgba(scene_.groundColor));
        p_.drawPath(ground);
        // A faint 50 m grid helps to read distances.
        p_.setPen(QPen(Shade(scene_.groundColor, 0.9), 1));
        for (double x = -hw; x <= hw + 1e-6; x += 50)
            Line({x, -hd, 0.01}, {x, hd, 0.01});
        for (double y = -hd; y <= hd + 1e-6; y += 50)
            Line({-hw, y, 0.01}, {hw, y, 0.01});
    }

    void Line(Vec3 a, Vec3 b) {
        Projected pa, pb;
        if (ProjectSegment(cam_, a, b, w_, h_, &pa, &pb))
            p_.drawLine(QPointF(pa.x, pa.y), QPointF(pb.x, pb.y));
    }

    void DrawArea(const SceneObject& o) {
        std::vector<Vec3> pts = o.points;
        for (Vec3& v : pts)
            v.z = 0.02;
        std::vector<Projected> poly = ProjectPolygon(cam_, pts, w_, h_);
        if (poly.size() < 3)
            return;
        p_.setPen(QPen(Shade(o.color, 0.8), 1));
        p_.setBrush(QColor::fromRgba(o.color));
        p_.drawPolygon(ToPolygon(poly));
    }

    void DrawRoad(const SceneObject& o) {
        const double z = 0.05, half = o.width / 2;
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor::fromRgba(o.color));
        for (size_t i = 0; i + 1 < o.points.size(); ++i) {
            Vec3 a = o.points[i], b = o.points[i + 1];
            Vec3 d = Normalized(Vec3{b.x - a.x, b.y - a.y, 0});
            Vec3 n{-d.y * half, d.x * half, 0};
            a.z = b.z = z;
            std::vector<Projected> quad =
                ProjectPolygon(cam_, {a + n, b + n, b - n, a - n}, w_, h_);
            if (quad.size() >= 3)
                p_.drawPolygon(ToPolygon(quad));
        }
        for (size_t i = 1; i + 1 < o.points.size(); ++i) {
            Vec3 c = o.points[i];
            std::vector<Projected> joint =
                ProjectPolygon(cam_, Circle({c.x, c.y, z}, half, z), w_, h_);
            if (joint.size() >= 3)
                p_.drawPolygon(ToPolygon(joint));
        }
        QPen dash(QColor(240, 240, 230), 1.2, Qt::DashLine);
        p_.setPen(dash);
        for (size_t i = 0; i + 1 < o.points.size(); ++i)
            Line({o.points[i].x, o.points[i].y, z + 0.01},
                 {o.points[i + 1].x, o.points[i + 1].y, z + 0.01});
    }

    void DrawBuildings() {
        const Vec3 light = Normalized({0.4, -0.6, 0.8});
        Vec3 eye = cam_.Eye();
        std::vector<Face> faces;
        ForEachShown(ObjectKind::kBox, [&](const SceneObject& o) {
            Vec3 c = o.points[0];
            double hx = o.size.x / 2, hy = o.size.y / 2, top = c.z + o.size.z;
            Vec3 v[8] = {{c.x - hx, c.y - hy, c.z}, {c.x + hx, c.y - hy, c.z},
                         {c.x + hx, c.y + hy, c.z}, {c.x - hx, c.y + hy, c.z},
                         {c.x - hx, c.y - hy, top}, {c.x + hx, c.y - hy, top},
                         {c.x + hx, c.y + hy, top}, {c.x - hx, c.y + hy, top}};
            struct Side {
                int a, b, c, d;
                Vec3 normal;
            } sides[5] = {{4, 5, 6, 7, {0, 0, 1}},
                          {0, 1, 5, 4, {0, -1, 0}},
                          {1, 2, 6, 5, {1, 0, 0}},
                          {2, 3, 7, 6, {0, 1, 0}},
                          {3, 0, 4, 7, {-1, 0, 0}}};
            for (const Side& s : sides) {
                Vec3 centre = (v[s.a] + v[s.b] + v[s.c] + v[s.d]) * 0.25;
                if (Dot(s.normal, eye - centre) <= 0)
                    continue;
                std::vector<Projected> poly =
                    ProjectPolygon(cam_, {v[s.a], v[s.b], v[s.c], v[s.d]}, w_, h_);
                if (poly.size() < 3)
                    continue;
                double lit = 0.55 + 0.5 * std::max(0.0, Dot(s.normal, light));
                faces.push_back({Length(centre - eye), ToPolygon(poly), Shade(o.color, lit),
                                 Shade(o.color, 0.45)});
                // Window bands on the walls make the height readable.
                if (s.normal.z == 0)
                    AddWindowBands(faces, v[s.a], v[s.b], c.z, top, centre, eye, o.color, lit);
            }
        });
        std::stable_sort(faces.begin(), faces.end(),
                         [](const Face& a, const Face& b) { return a.depth > b.depth; });
        for (const Face& f : faces) {
            p_.setPen(f.edge.alpha() ? QPen(f.edge, 1) : QPen(Qt::NoPen));
            p_.setBrush(f.fill);
            p_.drawPolygon(f.polygon);
        }
    }

    void AddWindowBands(std::vector<Face>& faces, Vec3 a, Vec3 b, double bottom, double top,
                        Vec3 centre, Vec3 eye, uint32_t color, double lit) {
        Vec3 out = Normalized(Cross(b - a, {0, 0, 1})) * 0.05;
        for (double z = bottom + 2.0; z + 1.2 < top; z += 3.2) {
            Vec3 p0{a.x, a.y, z}, p1{b.x, b.y, z};
            Vec3 inset = (b - a) * 0.06;
            inset.z = 0;
            std::vector<Projected> band = ProjectPolygon(
                cam_,
                {p0 + inset + out, p1 - inset + out, Vec3{p1.x, p1.y, z + 1.2} - inset + out,
                 Vec3{p0.x, p0.y, z + 1.2} + inset + out},
                w_, h_);
            if (band.size() < 3)
                continue;
            // Slightly nearer than the wall so it sorts in front of it.
            faces.push_back({Length(centre - eye) - 0.01, ToPolygon(band),
                             Shade(0xFF3A4D63, lit * 1.2), QColor(0, 0, 0, 0)});
        }
    }

    // A place a label may be drawn at: a road's name along the road (a sweep label), or a name
    // on a pin above a building or area.
    struct LabelPlace {
        Vec3 anchor;        // the point it names, in the scene
        QPointF centre;     // sweep: the middle of its box; pin: the pin's foot
        double angle = 0;   // sweep: degrees, along the road on screen
        QRectF box;         // sweep: around the centre before turning; pin: on the view
        QPolygonF outline;  // on the view
    };
    struct Label {
        const SceneObject* object = nullptr;
        QString text;
        bool sweep = false;
        std::vector<LabelPlace> places;  // the preferred first
    };

    void DrawLabels() {
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(13);
        p_.setFont(font);
        QFontMetricsF fm(font);
        std::vector<Label> labels;
        std::vector<LabelCandidate> candidates;
        const Vec3 eye = cam_.Eye();
        const QRectF view(0, 0, w_, h_);
        for (const SceneLayer& l : scene_.layers) {
            for (const SceneObject& o : l.objects) {
                if (o.label.empty() || o.kind == ObjectKind::kPipe || !state_.IsShown(o))
                    continue;
                Label label;
                label.object = &o;
                label.text = QString::fromStdString(o.label);
                label.sweep = o.kind == ObjectKind::kRoad;
                if (label.sweep ? !state_.showSweepLabels : !state_.showOtherLabels)
                    continue;
                if (label.sweep)
                    SweepPlaces(o, label.text, fm, &label.places);
                else
                    PinPlace(o, label.text, fm, &label.places);
                // Places wholly in view come first; places wholly outside it are none.
                std::erase_if(label.places, [&](const LabelPlace& p) {
                    return !p.outline.boundingRect().intersects(view);
                });
                std::stable_partition(
                    label.places.begin(), label.places.end(),
                    [&](const LabelPlace& p) { return view.contains(p.outline.boundingRect()); });
                LabelCandidate candidate;
                for (const LabelPlace& p : label.places)
                    candidate.places.push_back(p.outline);
                if (label.places.empty())
                    continue;
                candidate.depth = Length(label.places.front().anchor - eye);
                candidates.push_back(std::move(candidate));
                labels.push_back(std::move(label));
            }
        }
        // The nearest label wins where labels would overlap; a label whose point a building
        // stands in front of is not drawn there.
        std::vector<PlacedLabel> kept = PlaceLabels(candidates, [&](size_t i, size_t p) {
            const QRectF bounds = labels[i].places[p].outline.boundingRect();
            for (const QRectF& c : covered_)
                if (c.intersects(bounds))
                    return true;
            return BehindABuilding(labels[i].places[p].anchor, labels[i].object);
        });
        // Far to near, so a pin line never crosses a nearer label.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            const Label& label = labels[it->label];
            const LabelPlace& place = label.places[it->place];
            if (label.sweep)
                DrawSweepLabel(label.text, place);
            else
                DrawPinLabel(label.text, place);
        }
    }

    bool BehindABuilding(Vec3 point, const SceneObject* own) const {
        const Vec3 eye = cam_.Eye();
        for (const SceneLayer& l : scene_.layers)
            for (const SceneObject& o : l.objects) {
                if (o.kind != ObjectKind::kBox || &o == own || !state_.IsShown(o))
                    continue;
                const Vec3 c = o.points[0];
                if (SegmentHitsBox(eye, point, {c.x - o.size.x / 2, c.y - o.size.y / 2, c.z},
                                   {c.x + o.size.x / 2, c.y + o.size.y / 2, c.z + o.size.z}))
                    return true;
            }
        return false;
    }

    // A road's name along the road, turned to its direction on screen: in the middle of the
    // part of the road's middle segment in view, or else slid along it.
    void SweepPlaces(const SceneObject& o, const QString& text, const QFontMetricsF& fm,
                     std::vector<LabelPlace>* places) {
        size_t i = (o.points.size() - 1) / 2;
        Projected a, b;
        const Vec3 from = o.points[i] + Vec3{0, 0, 0.1}, to = o.points[i + 1] + Vec3{0, 0, 0.1};
        std::pair<double, double> along;
        if (!ProjectSegment(cam_, from, to, w_, h_, &a, &b, &along))
            return;
        double angle = std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
        if (angle > 90)
            angle -= 180;
        if (angle < -90)
            angle += 180;
        const double tw = fm.horizontalAdvance(text);
        const QRectF box(-tw / 2 - 3, -fm.height() / 2, tw + 6, fm.height());
        for (double f : {0.5, 0.35, 0.65, 0.2, 0.8}) {
            LabelPlace place;
            place.anchor = Lerp(from, to, along.first + (along.second - along.first) * f);
            std::optional<Projected> centre = cam_.Project(place.anchor, w_, h_);
            if (!centre)
                continue;
            place.centre = QPointF(centre->x, centre->y);
            place.angle = angle;
            place.box = box;
            QTransform turn;
            turn.translate(place.centre.x(), place.centre.y());
            turn.rotate(angle);
            place.outline = turn.map(QPolygonF(box));
            places->push_back(place);
        }
    }

    void DrawSweepLabel(const QString& text, const LabelPlace& place) {
        p_.save();
        p_.translate(place.centre);
        p_.rotate(place.angle);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(40, 40, 40, 150));
        p_.drawRoundedRect(place.box, 3, 3);
        p_.setPen(QColor(255, 250, 200));
        p_.drawText(place.box, Qt::AlignCenter, text);
        p_.restore();
    }

    // A label on a pin above a building or area.
    void PinPlace(const SceneObject& o, const QString& text, const QFontMetricsF& fm,
                  std::vector<LabelPlace>* places) {
        Vec3 at;
        if (o.kind == ObjectKind::kBox) {
            at = o.points[0] + Vec3{0, 0, o.size.z};
        } else {
            for (const Vec3& p : o.points)
                at = at + p * (1.0 / o.points.size());
        }
        std::optional<Projected> base = cam_.Project(at, w_, h_);
        if (!base)
            return;
        LabelPlace place;
        place.anchor = at;
        place.centre = QPointF(base->x, base->y);
        const QPointF tip(base->x, base->y - 18);
        const double tw = fm.horizontalAdvance(text) + 10;
        place.box = QRectF(tip.x() - tw / 2, tip.y() - fm.height() - 4, tw, fm.height() + 4);
        place.outline = QPolygonF(place.box);
        places->push_back(place);
    }

    void DrawPinLabel(const QString& text, const LabelPlace& place) {
        p_.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
        p_.drawLine(place.centre, QPointF(place.centre.x(), place.centre.y() - 18));
        p_.setPen(QPen(QColor(20, 60, 110), 1));
        p_.setBrush(QColor(255, 255, 255, 225));
        p_.drawRoundedRect(place.box, 4, 4);
        p_.setPen(QColor(20, 40, 70));
        p_.drawText(place.box, Qt::AlignCenter, text);
    }

    QPainter& p_;
    const Scene& scene_;
    const SceneState& state_;
    const Camera& cam_;
    int w_, h_;
    const std::vector<QRectF>& covered_;
};

}  // namespace

void RenderScene(QPainter& painter, const Scene& scene, const SceneState& state,
                 const Camera& camera, int width, int height, const std::vector<QRectF>& covered) {
    painter.save();
    Renderer(painter, scene, state, camera, width, height, covered).Run();
    painter.restore();
}

}  // namespace viewer
