// The viewer's project files on arbitrary bytes: no crash, no leak, no hang; a project that
// reads is written back as JSON that reads again as the same project.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/scene/ProjectFile.h"

namespace {

bool Same(const zkv3d::ProjectDataRecord& a, const zkv3d::ProjectDataRecord& b) {
    if (!(a.id == b.id) || a.name != b.name || a.text != b.text || a.value != b.value ||
        a.buffers != b.buffers || a.children.size() != b.children.size()) {
        return false;
    }
    for (size_t i = 0; i < a.children.size(); ++i) {
        if (!Same(a.children[i], b.children[i]))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    viewer::Project project;
    std::string error;
    if (!viewer::ParseProject(json, QStringLiteral("fuzz.zkproj"), &project, &error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    viewer::Project again;
    if (!viewer::ParseProject(viewer::ProjectToJson(project), QStringLiteral("again.zkproj"),
                              &again, &error)) {
        std::abort();
    }
    if (again.scenePath != project.scenePath || again.records.size() != project.records.size())
        std::abort();
    for (size_t i = 0; i < project.records.size(); ++i) {
        if (!Same(project.records[i], again.records[i]))
            std::abort();
    }
    return 0;
}
