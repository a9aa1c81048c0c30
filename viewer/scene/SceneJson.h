#pragma once
#include <QByteArray>
#include <QString>
#include <string>

#include "viewer/scene/Scene.h"

namespace viewer {

// Reads a scene file (JSON, see README.md); false with `error` naming the file and the fault.
bool LoadSceneFile(const QString& path, Scene* scene, std::string* error);
// Reads scene JSON; `source` names where it came from in error texts.
bool ParseScene(const QByteArray& json, const QString& source, Scene* scene, std::string* error);

}  // namespace viewer
