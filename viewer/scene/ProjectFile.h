#pragma once
#include <QString>
#include <string>
#include <vector>

#include "zkv3d/project_data.h"

namespace viewer {

// A project: which scene it shows and the project data records the plug-ins stored in it.
struct Project {
    QString
        scenePath;  // as written in the file: relative to the project file's folder, or absolute
    std::vector<zkv3d::ProjectDataRecord> records;
};

// Reads a project file (JSON, see README.md); false with `error` naming the file and the fault.
bool LoadProjectFile(const QString& path, Project* project, std::string* error);
// Reads project JSON; `source` names where it came from in error texts.
bool ParseProject(const QByteArray& json, const QString& source, Project* project,
                  std::string* error);
// The project as JSON text (buffers in base64).
QByteArray ProjectToJson(const Project& project);
// Writes the project atomically and durably: the old file stays whole until the new one is
// complete and on disk, with the folder flushed after the rename.
bool SaveProjectFile(const QString& path, const Project& project, std::string* error);
// The scene file's path with a relative `scenePath` resolved against the project's folder.
QString ResolveScenePath(const QString& projectPath, const QString& scenePath);

}  // namespace viewer
