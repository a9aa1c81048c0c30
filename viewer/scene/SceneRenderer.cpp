#include "viewer/scene/SceneRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "viewer/scene/LabelLayout.h"

namespace viewer {
namespace {

constexpr double kHoleDepth = 5.0;
constexpr int kHoleSides = 40;
// A building's storeys: a window band kWindowBand metres high every kStorey metres, kept
// kWindowInset of the wall's width from its ends.
constexpr double kStorey = 3.2;
constexpr double kWindowBand = 1.2;
constexpr double kWindowInset = 0.06;

QPolygonF ToPolygon(const std::vector<Projected>& points) {
    QPolygonF poly;
    poly.reserve(qsizetype(points.size()));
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

// Adds a face at `depth` from the eye to the part.
void AddFace(SceneDrawing::FacePart* part, double depth, const std::vector<Projected>& polygon,
             QRgb fill, QRgb edge) {
    SceneDrawing::Face face;
    face.fill = fill;
    face.edge = edge;
    face.first = uint32_t(part->points.size());
    face.count = uint32_t(polygon.size());
    double left = polygon[0].x, right = left, top = polygon[0].y, bottom = top;
    for (const Projected& p : polygon) {
        part->points.emplace_back(p.x, p.y);
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // With room for the outline's half pixel and its antialiased rim.
    const double m = qAlpha(edge) != 0 ? 2.5 : 1.0;
    face.bounds = QRectF(QPointF(left - m, top - m), QPointF(right + m, bottom + m));
    part->faces.push_back(face);
    part->depths.push_back(depth);
}

// The part of the line inside `box`, or false when none of it is (Liang and Barsky).
bool ClipLine(QLineF* line, const QRectF& box) {
    const double dx = line->dx(), dy = line->dy();
    double enter = 0.0, leave = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {line->x1() - box.left(), box.right() - line->x1(), line->y1() - box.top(),
                         box.bottom() - line->y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    *line = QLineF(line->pointAt(enter), line->pointAt(leave));
    return true;
}

// A copy of the path that shares nothing with it: a path keeps caches it fills when it is
// drawn, so painters on several threads each draw a copy of their own.
QPainterPath Unshared(const QPainterPath& path) {
    QPainterPath copy;
    copy.setFillRule(path.fillRule());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                copy.moveTo(e.x, e.y);
                break;
            case QPainterPath::LineToElement:
                copy.lineTo(e.x, e.y);
                break;
            case QPainterPath::CurveToElement: {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                copy.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
                i += 2;
                break;
            }
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    return copy;
}

// The part of the polygon between the rows `top` and `bottom` (Sutherland and Hodgman): the
// rasteriser works through the whole of a polygon however little of it a clip lets through.
QPolygonF ClipToRows(const QPolygonF& polygon, double top, double bottom) {
    auto cut = [](const QPolygonF& in, double y, bool keepBelow) {
        QPolygonF out;
        const int n = int(in.size());
        for (int i = 0; i < n; ++i) {
            const QPointF a = in[i], b = in[(i + 1) % n];
            const bool aIn = keepBelow ? a.y() >= y : a.y() <= y;
            const bool bIn = keepBelow ? b.y() >= y : b.y() <= y;
            if (aIn)
                out << a;
            if (aIn != bIn) {
                const double t = (y - a.y()) / (b.y() - a.y());
                out << QPointF(a.x() + (b.x() - a.x()) * t, y);
            }
        }
        return out;
    };
    return cut(cut(polygon, top, true), bottom, false);
}

// A pen like `pen` that shares nothing with it: a pen works out its dashes when first drawn.
QPen Unshared(const QPen& pen) {
    QPen copy(pen.brush(), pen.widthF(), pen.style(), pen.capStyle(), pen.joinStyle());
    copy.setCosmetic(pen.isCosmetic());
    copy.setMiterLimit(pen.miterLimit());
    return copy;
}

// True when two rectangles of positive width and height overlap: as QRectF::intersects,
// which is asked for every shape and band, inline.
inline bool Overlap(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

QRectF LineBounds(const QLineF& line, double penWidth) {
    const double m = penWidth / 2 + 2;
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-m, -m, m, m);
}

}  // namespace

// Works out what a SceneDrawing paints.
class SceneDrawingBuilder {
public:
    using Shape = SceneDrawing::Shape;

    SceneDrawingBuilder(SceneDrawing* d, const Scene& s, const SceneState& st, const Camera& c,
                        int w, int h, const std::vector<QRectF>& covered, QThreadPool* helpers)
        : d_(*d),
          scene_(s),
          state_(st),
          cam_(c),
          w_(w),
          h_(h),
          covered_(covered),
          helpers_(helpers) {}

    // Works out the drawing. The labels only read the scene: a helper, when one is free, lays
    // them out while the rest is worked out here and while the bands are painted; `self` (this
    // builder) lives on with that helper.
    static void Run(std::shared_ptr<SceneDrawingBuilder> self) {
        SceneDrawingBuilder& b = *self;
        auto labelled = std::make_shared<std::promise<void>>();
        b.d_.labelled_ = labelled->get_future().share();
        std::function<void()> labels = [self, labelled] {
            try {
                self->DrawLabels();
                labelled->set_value();
            } catch (...) {
                labelled->set_exception(std::current_exception());
            }
        };
        const bool helped = b.helpers_ != nullptr && b.helpers_->tryStart(labels);
        // A drawing that fails to be made is not waited for by its destructor: its labels are.
        struct WaitOnFailure {
            std::shared_future<void> labelled;
            ~WaitOnFailure() {
                if (labelled.valid() && std::uncaught_exceptions() > 0)
                    labelled.wait();
            }
        } waitOnFailure{helped ? b.d_.labelled_ : std::shared_future<void>()};
        b.DrawSky();
        b.DrawGround();
        b.ForEachShown(ObjectKind::kArea, [&](const SceneObject& o) { b.DrawArea(o); });
        b.ForEachShown(ObjectKind::kRoad, [&](const SceneObject& o) { b.DrawRoad(o); });
        if (b.state_.hasHole) {
            // The pit is drawn over the ground, inside the hole's edge: what lies on the ground
            // is then drawn whole and not cut around the hole (a clip to everything but a
            // polygon costs far more than painting under the pit).
            b.Clip(b.HoleRim());
            b.DrawHoleWalls();
            b.DrawPipes();
            b.NoClip();
        }
        b.DrawBuildings();
        if (!helped)
            labels();
    }

private:
    template <typename F>
    void ForEachShown(ObjectKind kind, F f) {
        for (const SceneLayer& l : scene_.layers)
            for (const SceneObject& o : l.objects)
                if (o.kind == kind && state_.IsShown(o))
                    f(o);
    }

    void Polygon(QPolygonF polygon, const QPen& pen, const QBrush& brush) {
        d_.shapes_.push_back(PolygonShape(std::move(polygon), pen, brush));
    }

    static Shape PolygonShape(QPolygonF polygon, const QPen& pen, const QBrush& brush) {
        Shape shape;
        shape.kind = Shape::Kind::kPolygon;
        const double m = pen.style() == Qt::NoPen ? 1.0 : pen.widthF() / 2 + 2;
        shape.bounds = polygon.boundingRect().adjusted(-m, -m, m, m);
        shape.polygon = std::move(polygon);
        shape.pen = pen;
        shape.brush = brush;
        return shape;
    }

    void Path(QPainterPath path, const QBrush& brush) {
        Shape shape;
        shape.kind = Shape::Kind::kPath;
        shape.bounds = path.boundingRect().adjusted(-1, -1, 1, 1);
        shape.path = std::move(path);
        shape.brush = brush;
        d_.shapes_.push_back(std::move(shape));
    }

    void Lines(std::vector<QLineF> lines, const QPen& pen) {
        if (lines.empty())
            return;
        Shape shape;
        shape.kind = Shape::Kind::kLines;
        for (const QLineF& line : lines)
            shape.bounds |= LineBounds(line, pen.widthF());
        shape.lines = std::move(lines);
        shape.pen = pen;
        d_.shapes_.push_back(std::move(shape));
    }

    // Clips what follows to the polygon.
    void Clip(QPolygonF polygon) {
        Shape shape;
        shape.kind = Shape::Kind::kClip;
        shape.bounds = polygon.boundingRect().adjusted(-2, -2, 2, 2);
        shape.polygon = std::move(polygon);
        d_.shapes_.push_back(std::move(shape));
    }

    void NoClip() {
        Shape shape;
        shape.kind = Shape::Kind::kNoClip;
        d_.shapes_.push_back(std::move(shape));
    }

    void DrawSky() {
        QLinearGradient g(0, 0, 0, h_);
        g.setColorAt(0, QColor(120, 165, 215));
        g.setColorAt(1, QColor(210, 225, 240));
        Shape shape;
        shape.kind = Shape::Kind::kRect;
        shape.rect = QRectF(0, 0, w_, h_);
        shape.brush = QBrush(g);
        d_.shapes_.push_back(std::move(shape));
    }

    QPainterPath HolePath(double z) const {
        QPainterPath path;
        std::vector<Projected> ring =
            ProjectPolygon(cam_, Circle(state_.holeCentre, scene_.holeRadius, z), w_, h_);
        if (ring.size() >= 3)
            path.addPolygon(ToPolygon(ring)), path.closeSubpath();
        return path;
    }

    // The hole's edge at the ground on the view.
    QPolygonF HoleRim() const {
        return ToPolygon(
            ProjectPolygon(cam_, Circle(state_.holeCentre, scene_.holeRadius, 0.0), w_, h_));
    }

    void DrawHoleWalls() {
        // The pit: its floor, then the walls facing the camera, darker with depth.
        Path(HolePath(-kHoleDepth), QColor(92, 70, 50));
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
            Polygon(ToPolygon(quad), Qt::NoPen, Shade(0xFF8A6A4A, light));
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
        const QPainterPath hole = HolePath(0.0);
        // The pipes show only through the hole: each stroke is cut to the hole's box (with room
        // for its caps, which the clip cuts anyway).
        const QRectF holeBox = hole.boundingRect();
        auto cut = [&](QLineF line, double width) {
            std::vector<QLineF> pieces;
            const double m = width / 2 + 2;
            if (ClipLine(&line, holeBox.adjusted(-m, -m, m, m)))
                pieces.push_back(line);
            return pieces;
        };
        for (const Segment& s : segments) {
            double px = std::max(1.5, 2 * s.radius * cam_.Scale(s.depth, h_));
            const QLineF centre(QPointF(s.a.x, s.a.y), QPointF(s.b.x, s.b.y));
            const QLineF shineLine(QPointF(s.a.x, s.a.y - px / 5), QPointF(s.b.x, s.b.y - px / 5));
            QPen outline(Shade(s.color, 0.5), px + 2, Qt::SolidLine, Qt::RoundCap);
            Lines(cut(centre, px + 2), outline);
            QPen body(QColor::fromRgba(s.color), px, Qt::SolidLine, Qt::RoundCap);
            Lines(cut(centre, px), body);
            QPen shine(Shade(s.color, 1.35), std::max(1.0, px / 4), Qt::SolidLine, Qt::RoundCap);
            Lines(cut(shineLine, shine.widthF()), shine);
        }
    }

    void DrawGround() {
        double hw = scene_.groundWidth / 2, hd = scene_.groundDepth / 2;
        std::vector<Projected> quad =
            ProjectPolygon(cam_, {{-hw, -hd, 0}, {hw, -hd, 0}, {hw, hd, 0}, {-hw, hd, 0}}, w_, h_);
        if (quad.size() < 3)
            return;
        Polygon(ToPolygon(quad), Qt::NoPen, QColor::fromRgba(scene_.groundColor));
        // A faint 50 m grid helps to read distances.
        std::vector<QLineF> grid;
        for (double x = -hw; x <= hw + 1e-6; x += 50)
            Line({x, -hd, 0.01}, {x, hd, 0.01}, &grid);
        for (double y = -hd; y <= hd + 1e-6; y += 50)
            Line({-hw, y, 0.01}, {hw, y, 0.01}, &grid);
        Lines(std::move(grid), QPen(Shade(scene_.groundColor, 0.9), 1));
    }

    void Line(Vec3 a, Vec3 b, std::vector<QLineF>* lines) {
        Projected pa, pb;
        if (ProjectSegment(cam_, a, b, w_, h_, &pa, &pb))
            lines->push_back(QLineF(QPointF(pa.x, pa.y), QPointF(pb.x, pb.y)));
    }

    void DrawArea(const SceneObject& o) {
        std::vector<Vec3> pts = o.points;
        for (Vec3& v : pts)
            v.z = 0.02;
        std::vector<Projected> poly = ProjectPolygon(cam_, pts, w_, h_);
        if (poly.size() < 3)
            return;
        Polygon(ToPolygon(poly), QPen(Shade(o.color, 0.8), 1), QColor::fromRgba(o.color));
    }

    void DrawRoad(const SceneObject& o) {
        const double z = 0.05, half = o.width / 2;
        const QBrush brush(QColor::fromRgba(o.color));
        for (size_t i = 0; i + 1 < o.points.size(); ++i) {
            Vec3 a = o.points[i], b = o.points[i + 1];
            Vec3 d = Normalized(Vec3{b.x - a.x, b.y - a.y, 0});
            Vec3 n{-d.y * half, d.x * half, 0};
            a.z = b.z = z;
            std::vector<Projected> quad =
                ProjectPolygon(cam_, {a + n, b + n, b - n, a - n}, w_, h_);
            if (quad.size() >= 3)
                Polygon(ToPolygon(quad), Qt::NoPen, brush);
        }
        for (size_t i = 1; i + 1 < o.points.size(); ++i) {
            Vec3 c = o.points[i];
            std::vector<Projected> joint =
                ProjectPolygon(cam_, Circle({c.x, c.y, z}, half, z), w_, h_);
            if (joint.size() >= 3)
                Polygon(ToPolygon(joint), Qt::NoPen, brush);
        }
        std::vector<QLineF> dashes;
        for (size_t i = 0; i + 1 < o.points.size(); ++i)
            Line({o.points[i].x, o.points[i].y, z + 0.01},
                 {o.points[i + 1].x, o.points[i + 1].y, z + 0.01}, &dashes);
        Lines(std::move(dashes), QPen(QColor(240, 240, 230), 1.2, Qt::DashLine));
    }

    void DrawBuildings() {
        std::vector<const SceneObject*> boxes;
        ForEachShown(ObjectKind::kBox, [&](const SceneObject& o) { boxes.push_back(&o); });
        // The faces of many buildings are worked out in parts, on helpers where they are free,
        // and put in order far to near again (faces at the same distance in the buildings'
        // order).
        constexpr size_t kPart = 256;
        const size_t parts = (boxes.size() + kPart - 1) / kPart;
        std::vector<SceneDrawing::FacePart>& partFaces = d_.faceParts_;
        partFaces.resize(parts);
        std::vector<std::promise<void>> partsDone(parts);
        for (size_t part = 0; part < parts; ++part) {
            std::function<void()> work = [&, part] {
                const size_t end = std::min(boxes.size(), (part + 1) * kPart);
                std::vector<Projected> scratch;
                for (size_t i = part * kPart; i < end; ++i)
                    AddFaces(*boxes[i], &partFaces[part], &scratch);
                partsDone[part].set_value();
            };
            if (part == 0 || helpers_ == nullptr || !helpers_->tryStart(work))
                work();
        }
        std::vector<SceneDrawing::FaceAt>& order = d_.faceOrder_;
        for (size_t part = 0; part < parts; ++part) {
            partsDone[part].get_future().wait();
            const SceneDrawing::FacePart& faces = partFaces[part];
            for (size_t i = 0; i < faces.depths.size(); ++i) {
                const QRectF& bounds = faces.faces[i].bounds;
                // Rounded outwards by far more than a float's step.
                order.push_back({faces.depths[i], float(bounds.top()) - 0.01f,
                                 float(bounds.bottom()) + 0.01f, uint32_t(part), uint32_t(i)});
            }
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const SceneDrawing::FaceAt& a, const SceneDrawing::FaceAt& b) {
                             return a.depth > b.depth;
                         });
    }

    // The faces of a building the eye sees, with their window bands.
    void AddFaces(const SceneObject& o, SceneDrawing::FacePart* faces,
                  std::vector<Projected>* poly) const {
        const Vec3 light = Normalized({0.4, -0.6, 0.8});
        const Vec3 eye = cam_.Eye();
        {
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
                const Vec3 corners[4] = {v[s.a], v[s.b], v[s.c], v[s.d]};
                ProjectPolygon(cam_, corners, 4, w_, h_, poly);
                if (poly->size() < 3)
                    continue;
                double lit = 0.55 + 0.5 * std::max(0.0, Dot(s.normal, light));
                // Window bands on the walls make the height readable. Bands less than a pixel
                // high are not drawn one by one: the wall takes their share of colour, as their
                // antialiased edges would give it.
                const bool wall = s.normal.z == 0;
                const bool fine =
                    wall && cam_.Scale(cam_.ToCamera(centre).z, h_) * kWindowBand < 1.0;
                AddFace(faces, Length(centre - eye), *poly,
                        FaceColor(o.color, lit, fine ? WindowShare(c.z, top) : -1.0),
                        FaceColor(o.color, 0.45, -1.0));
                if (wall && !fine)
                    AddWindowBands(faces, poly, v[s.a], v[s.b], c.z, top, centre, eye, lit);
            }
        }
    }

    void AddWindowBands(SceneDrawing::FacePart* faces, std::vector<Projected>* band, Vec3 a, Vec3 b,
                        double bottom, double top, Vec3 centre, Vec3 eye, double lit) const {
        Vec3 out = Normalized(Cross(b - a, {0, 0, 1})) * 0.05;
        for (double z = bottom + 2.0; z + kWindowBand < top; z += kStorey) {
            Vec3 p0{a.x, a.y, z}, p1{b.x, b.y, z};
            Vec3 inset = (b - a) * kWindowInset;
            inset.z = 0;
            const Vec3 corners[4] = {p0 + inset + out, p1 - inset + out,
                                     Vec3{p1.x, p1.y, z + kWindowBand} - inset + out,
                                     Vec3{p0.x, p0.y, z + kWindowBand} + inset + out};
            ProjectPolygon(cam_, corners, 4, w_, h_, band);
            if (band->size() < 3)
                continue;
            // Slightly nearer than the wall so it sorts in front of it.
            AddFace(faces, Length(centre - eye) - 0.01, *band, FaceColor(kWindow, lit * 1.2, -1.0),
                    0);
        }
    }

    static constexpr uint32_t kWindow = 0xFF3A4D63;
    static QColor WindowColor(double lit) { return Shade(kWindow, lit * 1.2); }

    // The colour `argb` in `lit`, mixed with the window colour in that light by the share
    // `windows` (none when negative). A city has few of these: each is worked out once on a
    // thread and then looked up.
    static QRgb FaceColor(uint32_t argb, double lit, double windows) {
        struct Key {
            uint32_t argb;
            double lit, windows;
            bool operator==(const Key&) const = default;
        };
        struct Hash {
            size_t operator()(const Key& k) const {
                return std::hash<double>()(k.lit) ^ (std::hash<double>()(k.windows) << 1) ^
                       (size_t(k.argb) << 7);
            }
        };
        thread_local std::unordered_map<Key, QRgb, Hash> colors;
        const Key key{argb, lit, windows};
        auto found = colors.find(key);
        if (found != colors.end())
            return found->second;
        if (colors.size() > 100000)
            colors.clear();
        QColor color = Shade(argb, lit);
        if (windows >= 0)
            color = Mix(color, WindowColor(lit), windows);
        colors.emplace(key, color.rgba());
        return color.rgba();
    }

    // The share of a wall from `bottom` to `top` its window bands cover.
    static double WindowShare(double bottom, double top) {
        int bands = 0;
        for (double z = bottom + 2.0; z + kWindowBand < top; z += kStorey)
            ++bands;
        return top > bottom ? bands * kWindowBand * (1 - 2 * kWindowInset) / (top - bottom) : 0;
    }

    static QColor Mix(const QColor& a, const QColor& b, double share) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * share,
                                a.greenF() + (b.greenF() - a.greenF()) * share,
                                a.blueF() + (b.blueF() - a.blueF()) * share, a.alphaF());
    }

    // A place a label may be drawn at: a road's name along the road (a sweep label), or a name
    // on a pin above a building or area.
    struct LabelPlace {
        Vec3 anchor;        // the point it names, in the scene
        QPointF centre;     // sweep: the middle of its box; pin: the pin's foot
        double angle = 0;   // sweep: degrees, along the road on screen
        QRectF box;         // sweep: around the centre before turning; pin: on the view
        QPolygonF outline;  // on the view
        QRectF bounds;      // the outline's
    };
    struct Label {
        const SceneObject* object = nullptr;  // its text is the object's label
        bool sweep = false;
        std::vector<LabelPlace> places;  // the preferred first
    };

    void DrawLabels() {
        // The labelled objects shown, their places worked out in parts on helpers where they
        // are free, while this thread indexes the buildings that may stand in front of them.
        std::vector<const SceneObject*> objects;
        for (const SceneLayer& l : scene_.layers) {
            for (const SceneObject& o : l.objects) {
                if (o.label.empty() || o.kind == ObjectKind::kPipe || !state_.IsShown(o))
                    continue;
                const bool sweep = o.kind == ObjectKind::kRoad;
                if (sweep ? state_.showSweepLabels : state_.showOtherLabels)
                    objects.push_back(&o);
            }
        }
        std::vector<Label> labels(objects.size());
        constexpr size_t kPart = 512;
        const size_t parts = (objects.size() + kPart - 1) / kPart;
        std::vector<std::promise<void>> partsDone(parts);
        std::vector<std::function<void()>> left;
        for (size_t part = 0; part < parts; ++part) {
            std::function<void()> work = [&, part] {
                QFont font(QStringLiteral("WenQuanYi Micro Hei"));
                font.setPixelSize(13);
                const QFontMetricsF fm(font);
                const size_t end = std::min(objects.size(), (part + 1) * kPart);
                for (size_t i = part * kPart; i < end; ++i)
                    MakeLabel(*objects[i], fm, &labels[i]);
                partsDone[part].set_value();
            };
            if (helpers_ == nullptr || !helpers_->tryStart(work))
                left.push_back(std::move(work));
        }
        IndexBuildings();
        for (const std::function<void()>& work : left)
            work();
        for (std::promise<void>& done : partsDone)
            done.get_future().wait();
        // The labels with a place in view.
        std::vector<const Label*> shown;
        std::vector<LabelCandidate> candidates;
        const Vec3 eye = cam_.Eye();
        for (const Label& label : labels) {
            if (label.places.empty())
                continue;
            shown.push_back(&label);
            LabelCandidate& candidate = candidates.emplace_back();
            candidate.places.reserve(label.places.size());
            for (const LabelPlace& p : label.places)
                candidate.places.push_back(p.outline);
            candidate.depth = Length(label.places.front().anchor - eye);
        }
        // The nearest label wins where labels would overlap; a label whose point a building
        // stands in front of is not drawn there.
        std::vector<PlacedLabel> kept = PlaceLabels(candidates, [&](size_t i, size_t p) {
            const LabelPlace& place = shown[i]->places[p];
            for (const QRectF& c : covered_)
                if (c.intersects(place.bounds))
                    return true;
            return BehindABuilding(place.anchor, shown[i]->object);
        });
        // Far to near, so a pin line never crosses a nearer label.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            const Label& label = *shown[it->label];
            const LabelPlace& place = label.places[it->place];
            QRectF bounds = place.bounds;
            if (!label.sweep)
                bounds |= QRectF(place.centre.x() - 1, place.centre.y() - 19, 2, 20);
            d_.labels_.push_back({QString::fromStdString(label.object->label), label.sweep,
                                  place.centre, place.angle, place.box,
                                  bounds.adjusted(-2, -2, 2, 2)});
        }
    }

    // The width of a label's text: the same names are measured frame after frame.
    static double TextWidth(const QFontMetricsF& fm, const std::string& text) {
        thread_local std::unordered_map<std::string, double> widths;
        auto found = widths.find(text);
        if (found != widths.end())
            return found->second;
        if (widths.size() > 100000)
            widths.clear();
        const double width = fm.horizontalAdvance(QString::fromStdString(text));
        widths.emplace(text, width);
        return width;
    }

    // The label of `o` and its places in view, those wholly in view first.
    void MakeLabel(const SceneObject& o, const QFontMetricsF& fm, Label* label) const {
        label->object = &o;
        label->sweep = o.kind == ObjectKind::kRoad;
        if (label->sweep)
            SweepPlaces(o, o.label, fm, &label->places);
        else
            PinPlace(o, o.label, fm, &label->places);
        const QRectF view(0, 0, w_, h_);
        std::erase_if(label->places,
                      [&](const LabelPlace& p) { return !p.bounds.intersects(view); });
        if (label->places.size() > 1)
            std::stable_partition(label->places.begin(), label->places.end(),
                                  [&](const LabelPlace& p) { return view.contains(p.bounds); });
    }

    // The buildings shown, for BehindABuilding.
    void IndexBuildings() {
        std::vector<BoxIndex::Box> boxes;
        ForEachShown(ObjectKind::kBox, [&](const SceneObject& o) {
            const Vec3 c = o.points[0];
            boxes.push_back({{c.x - o.size.x / 2, c.y - o.size.y / 2, c.z},
                             {c.x + o.size.x / 2, c.y + o.size.y / 2, c.z + o.size.z},
                             &o});
        });
        buildings_.emplace(std::move(boxes));
    }

    bool BehindABuilding(Vec3 point, const SceneObject* own) const {
        return buildings_->Hits(cam_.Eye(), point, own);
    }

    // A road's name along the road, turned to its direction on screen: in the middle of the
    // part of the road's middle segment in view, or else slid along it.
    void SweepPlaces(const SceneObject& o, const std::string& text, const QFontMetricsF& fm,
                     std::vector<LabelPlace>* places) const {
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
        const double tw = TextWidth(fm, text);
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
            place.bounds = place.outline.boundingRect();
            places->push_back(place);
        }
    }

    // A label on a pin above a building or area.
    void PinPlace(const SceneObject& o, const std::string& text, const QFontMetricsF& fm,
                  std::vector<LabelPlace>* places) const {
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
        const double tw = TextWidth(fm, text) + 10;
        place.box = QRectF(tip.x() - tw / 2, tip.y() - fm.height() - 4, tw, fm.height() + 4);
        place.outline = QPolygonF(place.box);
        place.bounds = place.outline.boundingRect();
        places->push_back(place);
    }

    SceneDrawing& d_;
    const Scene& scene_;
    const SceneState& state_;
    const Camera cam_;
    int w_, h_;
    const std::vector<QRectF> covered_;
    std::optional<BoxIndex> buildings_;  // the buildings shown, made for the labels
    QThreadPool* helpers_;
};

SceneDrawing::SceneDrawing(const Scene& scene, const SceneState& state, const Camera& camera,
                           int width, int height, const std::vector<QRectF>& covered,
                           bool antialias, QThreadPool* helpers)
    : antialias_(antialias) {
    SceneDrawingBuilder::Run(std::make_shared<SceneDrawingBuilder>(
        this, scene, state, camera, width, height, covered, helpers));
}

SceneDrawing::~SceneDrawing() {
    if (labelled_.valid())
        labelled_.wait();
}

void SceneDrawing::PaintBand(QPainter& p, const QRectF& band) const {
    PaintShapes(p, band);
    PaintLabels(p, band);
}

void SceneDrawing::PaintShapes(QPainter& p, const QRectF& band) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialias_);
    // Nothing outside the band is touched: other bands may be painted into the same picture at
    // the same time.
    p.setClipRect(band);
    const double ratio = p.device()->devicePixelRatioF();
    const QRectF rows = band.adjusted(-4, -2, 4, 2);
    for (const Shape& shape : shapes_) {
        switch (shape.kind) {
            case Shape::Kind::kClip: {
                // The clip is made of the band's own rows of the polygon, as the shapes are.
                p.setClipRect(band);
                QPainterPath clip;
                if (shape.bounds.intersects(band))
                    clip.addPolygon(ClipToRows(shape.polygon, rows.top(), rows.bottom()));
                clip.closeSubpath();
                p.setClipPath(clip, Qt::IntersectClip);
                continue;
            }
            case Shape::Kind::kNoClip:
                p.setClipRect(band);
                continue;
            default:
                break;
        }
        if (!shape.bounds.isNull() && !Overlap(shape.bounds, band))
            continue;
        if (shape.pen.style() == Qt::SolidLine || shape.pen.style() == Qt::NoPen)
            p.setPen(shape.pen);
        else
            p.setPen(Unshared(shape.pen));
        p.setBrush(shape.brush);
        switch (shape.kind) {
            case Shape::Kind::kRect:
                p.fillRect(shape.rect & rows, shape.brush);
                break;
            case Shape::Kind::kPath:
                p.drawPath(Unshared(shape.path));
                break;
            case Shape::Kind::kPolygon:
                // A shape reaching beyond the band is cut to it (with a margin the clip takes
                // away), so the band works only through its own part.
                if (rows.contains(shape.bounds))
                    p.drawPolygon(shape.polygon);
                else
                    p.drawPolygon(ClipToRows(shape.polygon, rows.top(), rows.bottom()));
                break;
            case Shape::Kind::kLines: {
                const double width = shape.pen.widthF();
                // Wide solid strokes are cut to the band too, and dashed ones with their dashes
                // moved on by what was cut; thin lines (drawn a pixel at a time from their ends)
                // are drawn whole.
                const bool solid = shape.pen.style() == Qt::SolidLine;
                const bool cut = width * ratio > 1.0;
                const double m = width / 2 + 2;
                for (QLineF line : shape.lines) {
                    if (!LineBounds(line, width).intersects(band))
                        continue;
                    bool flat = false;
                    if (cut) {
                        const QPointF start = line.p1(), end = line.p2();
                        if (!ClipLine(&line, band.adjusted(-m, -m, m, m)))
                            continue;
                        if (!solid) {
                            QPen pen = Unshared(shape.pen);
                            pen.setDashOffset(QLineF(start, line.p1()).length() / width);
                            p.setPen(pen);
                        }
                        // Cut at both ends, the stroke's ends lie outside the band, caps and
                        // all: flat ends are cheaper to draw.
                        flat = solid && shape.pen.capStyle() != Qt::FlatCap && line.p1() != start &&
                               line.p2() != end;
                    }
                    if (flat) {
                        QPen pen = shape.pen;
                        pen.setCapStyle(Qt::FlatCap);
                        p.setPen(pen);
                        p.drawLine(line);
                        p.setPen(shape.pen);
                    } else {
                        p.drawLine(line);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    p.setClipRect(band);
    PaintFaces(p, band);
    p.restore();
}

void SceneDrawing::PaintLabels(QPainter& p, const QRectF& band) const {
    // Far to near, once they are laid out.
    labelled_.wait();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialias_);
    p.setClipRect(band);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(13);
    p.setFont(font);
    for (const DrawnLabel& label : labels_) {
        if (!Overlap(label.bounds, band))
            continue;
        if (label.sweep) {
            p.save();
            p.translate(label.centre);
            p.rotate(label.angle);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 40, 40, 150));
            p.drawRoundedRect(label.box, 3, 3);
            p.setPen(QColor(255, 250, 200));
            p.drawText(label.box, Qt::AlignCenter, label.text);
            p.restore();
        } else {
            p.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
            p.drawLine(label.centre, QPointF(label.centre.x(), label.centre.y() - 18));
            p.setPen(QPen(QColor(20, 60, 110), 1));
            p.setBrush(QColor(255, 255, 255, 225));
            p.drawRoundedRect(label.box, 4, 4);
            p.setPen(QColor(20, 40, 70));
            p.drawText(label.box, Qt::AlignCenter, label.text);
        }
    }
    p.restore();
}

void SceneDrawing::PaintFaces(QPainter& p, const QRectF& band) const {
    // A face reaching beyond the band is cut to it (with a margin the clip takes away).
    const QRectF rows = band.adjusted(-4, -2, 4, 2);
    QRgb edge = 0;
    p.setPen(Qt::NoPen);
    for (const FaceAt& at : faceOrder_) {
        if (at.bottom <= band.top() || at.top >= band.bottom())
            continue;
        const FacePart& part = faceParts_[at.part];
        const Face& face = part.faces[at.index];
        if (!Overlap(face.bounds, band))
            continue;
        if (face.edge != edge) {
            edge = face.edge;
            if (qAlpha(edge) != 0)
                p.setPen(QPen(QColor::fromRgba(edge), 1));
            else
                p.setPen(Qt::NoPen);
        }
        p.setBrush(QColor::fromRgba(face.fill));
        const QPointF* points = &part.points[face.first];
        if (rows.contains(face.bounds)) {
            p.drawPolygon(points, int(face.count));
        } else {
            QPolygonF whole(qsizetype(face.count));
            std::copy(points, points + face.count, whole.begin());
            p.drawPolygon(ClipToRows(whole, rows.top(), rows.bottom()));
        }
    }
}

void RenderScene(QPainter& painter, const Scene& scene, const SceneState& state,
                 const Camera& camera, int width, int height, const std::vector<QRectF>& covered,
                 bool antialias) {
    const SceneDrawing drawing(scene, state, camera, width, height, covered, antialias);
    drawing.PaintBand(painter, QRectF(0, 0, width, height));
}

}  // namespace viewer
