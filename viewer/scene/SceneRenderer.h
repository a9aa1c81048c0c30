#pragma once
#include <QBrush>
#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QThreadPool>
#include <future>
#include <vector>

#include "viewer/scene/Camera.h"
#include "viewer/scene/Scene.h"
#include "viewer/scene/SceneState.h"

namespace viewer {

// What the scene draws as the camera sees it into a `width` x `height` view, worked out once and
// then painted in any number of horizontal bands, each on its own painter (and thread): sky,
// the ground, areas and roads, the hole with the pipes below the ground, flat-shaded
// buildings, then the labels. No label is drawn over the `covered` parts of
// the view (what the overlay puts there). Without `antialias` every edge is drawn jagged (a
// reference of what drawing costs at least).
class SceneDrawing {
public:
    // `helpers`, when given, may take a part of the work on one of its threads.
    // The labels may be laid out on a helper until the drawing is painted: `scene` and `state`
    // stay as they are while the drawing lives.
    SceneDrawing(const Scene& scene, const SceneState& state, const Camera& camera, int width,
                 int height, const std::vector<QRectF>& covered = {}, bool antialias = true,
                 QThreadPool* helpers = nullptr);
    ~SceneDrawing();
    SceneDrawing(const SceneDrawing&) = delete;
    SceneDrawing& operator=(const SceneDrawing&) = delete;

    // Paints what of the scene lies in `band` (view pixels) and nothing outside it. Only reads
    // the drawing: bands may be painted at once, on painters of the same picture.
    void PaintBand(QPainter& painter, const QRectF& band) const;
    // The same in two steps: all but the labels, then the labels over them (which may wait for
    // them to be laid out). A band's labels are painted after its shapes.
    void PaintShapes(QPainter& painter, const QRectF& band) const;
    void PaintLabels(QPainter& painter, const QRectF& band) const;

    // The number of shapes painted over the whole view, labels left out.
    size_t ShapeCount() const { return shapes_.size() + faceOrder_.size(); }

    // One thing to paint: a polygon, a path, lines or a gradient rectangle with its pen and
    // brush, or a change of the clip (to a polygon). `bounds` (view
    // pixels, pen included) says which bands need it; an empty one, every band.
    struct Shape {
        enum class Kind { kRect, kPath, kPolygon, kLines, kClip, kNoClip };
        Kind kind = Kind::kPolygon;
        QPen pen{Qt::NoPen};
        QBrush brush{Qt::NoBrush};
        QRectF rect;
        QPainterPath path;
        QPolygonF polygon;
        std::vector<QLineF> lines;
        QRectF bounds;
    };
    // A label that is drawn: a road's name along the road (a sweep label), or a name on a pin.
    struct DrawnLabel {
        QString text;
        bool sweep = false;
        QPointF centre;  // sweep: the middle of its box; pin: the pin's foot
        double angle = 0;
        QRectF box;
        QRectF bounds;  // on the view, its pin included
    };

    // A flat polygon of a building: its points (view pixels) are `count` of its part's points
    // from `first`; an `edge` of alpha 0 is none.
    struct Face {
        QRectF bounds;
        QRgb fill = 0;
        QRgb edge = 0;
        uint32_t first = 0, count = 0;
    };
    // The faces of a part of the buildings as they were worked out, with their distances from
    // the eye, and their points one after the other.
    struct FacePart {
        std::vector<Face> faces;
        std::vector<double> depths;
        std::vector<QPointF> points;
    };

private:
    // Paints the faces in `band`.
    void PaintFaces(QPainter& painter, const QRectF& band) const;

    // A face in the order of painting, with the rows its bounds span (a band passes over most
    // faces without looking further).
    struct FaceAt {
        double depth;
        float top, bottom;
        uint32_t part, index;
    };

    std::vector<Shape> shapes_;
    std::shared_future<void> labelled_;  // when labels_ is laid out
    std::vector<FacePart> faceParts_;
    std::vector<FaceAt> faceOrder_;   // far to near, painted over the shapes
    std::vector<DrawnLabel> labels_;  // far to near
    bool antialias_ = true;

    friend class SceneDrawingBuilder;
};

// Draws the scene into the whole view at once on the caller's thread.
void RenderScene(QPainter& painter, const Scene& scene, const SceneState& state,
                 const Camera& camera, int width, int height,
                 const std::vector<QRectF>& covered = {}, bool antialias = true);

}  // namespace viewer
