#pragma once
#include <QPainter>
#include <QRectF>
#include <vector>

#include "viewer/scene/Camera.h"
#include "viewer/scene/Scene.h"
#include "viewer/scene/SceneState.h"

namespace viewer {

// Draws the scene as the camera sees it into a `width` x `height` view: sky, pipes below the
// ground (seen through the hole), the ground, areas and roads, flat-shaded buildings, labels.
// No label is drawn over the `covered` parts of the view (what the overlay puts there).
void RenderScene(QPainter& painter, const Scene& scene, const SceneState& state,
                 const Camera& camera, int width, int height,
                 const std::vector<QRectF>& covered = {});

}  // namespace viewer
