// The viewer's scene files on arbitrary bytes: no crash, no leak, no hang; a scene that reads
// answers the lookups its host services make, for every name it holds and for names it lacks.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/scene/SceneJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    viewer::Scene scene;
    std::string error;
    if (!viewer::ParseScene(json, QStringLiteral("fuzz.zkscene"), &scene, &error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    for (const viewer::SceneLayer& layer : scene.layers) {
        if (scene.FindLayer(layer.name) == nullptr || !scene.NamesSomething(layer.name))
            std::abort();
        for (const viewer::SceneObject& object : layer.objects) {
            if (scene.FindObject(object.fullName) == nullptr)
                std::abort();
        }
    }
    for (const viewer::Viewpoint& viewpoint : scene.viewpoints) {
        if (scene.FindViewpoint(viewpoint.name) == nullptr)
            std::abort();
    }
    for (const viewer::FlyPath& path : scene.paths) {
        if (scene.FindPath(path.name) == nullptr)
            std::abort();
    }
    scene.NamesSomething("");
    scene.NamesSomething("场景.");
    scene.FindObject("无此物");
    return 0;
}
