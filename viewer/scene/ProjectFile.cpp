/*
 * Carries a project between its JSON text and memory. Loading reads the bytes, checks the syntax
 * and then builds the records recursively; saving builds the whole text first and hands it to
 * WriteFileDurably. A fault inside a record is reported with its position in the tree, such as
 * data[0].children[2], which grows by one step at each level of the recursion.
 */
#include "viewer/scene/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "viewer/scene/DurableFile.h"
#include "viewer/scene/GuidText.h"
#include "viewer/scene/InputFile.h"
#include "viewer/scene/JsonErrors.h"

namespace viewer {
namespace {

QJsonObject RecordToJson(const zkv3d::ProjectDataRecord& r) {
    QJsonObject o;
    o["id"] = GuidToText(r.id);
    o["name"] = QString::fromStdString(r.name);
    // Empty text and a zero value are left out; RecordFromJson reads a missing key as the same
    // defaults, so nothing is lost.
    if (!r.text.empty())
        o["text"] = QString::fromStdString(r.text);
    if (r.value != 0)
        o["value"] = double(r.value);
    QJsonArray buffers;
    // JSON text cannot hold raw bytes, so each buffer becomes a base64 string.
    for (const std::vector<uint8_t>& b : r.buffers)
        buffers.append(QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())).toBase64()));
    o["buffers"] = buffers;
    QJsonArray children;
    for (const zkv3d::ProjectDataRecord& c : r.children)
        children.append(RecordToJson(c));
    o["children"] = children;
    return o;
}

// On failure `r` may be partly filled, so callers must drop it. The returns use the comma
// operator: the fault is stored, then false is returned.
bool RecordFromJson(const QJsonValue& v, const QString& where, zkv3d::ProjectDataRecord* r,
                    QString* fault, int depth) {
    // Bounds the recursion on nested input. Top records have depth 0, so 65 levels pass and the
    // next is refused.
    if (depth > 64)
        return *fault = where + ": records nest too deeply", false;
    if (!v.isObject())
        return *fault = where + ": a record must be an object", false;
    QJsonObject o = v.toObject();
    if (!GuidFromText(o.value("id").toString(), &r->id))
        return *fault =
                   where + ": \"id\" must be a GUID such as {1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}",
               false;
    r->name = o.value("name").toString().toStdString();
    r->text = o.value("text").toString().toStdString();
    double value = o.value("value").toDouble(0);
    // Checked before the cast, because converting a double outside the range of uint32_t is
    // undefined. A fraction passes and is cut off: 2.9 becomes 2. A value that is no number reads
    // as 0.
    if (value < 0 || value > 4294967295.0)
        return *fault = where + ": \"value\" must be a 32-bit unsigned number", false;
    r->value = uint32_t(value);
    QJsonArray buffers = o.value("buffers").toArray();
    for (int i = 0; i < buffers.size(); ++i) {
        // With this option a stray character fails the decoding; by default Qt would skip it and
        // return altered bytes.
        auto decoded = QByteArray::fromBase64Encoding(buffers[i].toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        // A number or null in the array would turn into empty text, which decodes without error to
        // an empty buffer, so the type is checked as well.
        if (!buffers[i].isString() || !decoded)
            return *fault = where + QStringLiteral(".buffers[%1]: not base64").arg(i), false;
        r->buffers.emplace_back(decoded.decoded.begin(), decoded.decoded.end());
    }
    // A missing key, or one that is not an array, gives an empty array and so no children.
    QJsonArray children = o.value("children").toArray();
    for (int i = 0; i < children.size(); ++i) {
        zkv3d::ProjectDataRecord c;
        if (!RecordFromJson(children[i], where + QStringLiteral(".children[%1]").arg(i), &c, fault,
                            depth + 1))
            return false;
        r->children.push_back(std::move(c));
    }
    return true;
}

}  // namespace

bool ParseProject(const QByteArray& json, const QString& source, Project* project,
                  std::string* error) {
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        *error = JsonSyntaxError(source, json, pe);
        return false;
    }
    QJsonObject root = doc.object();
    if (!doc.isObject() || !root.value("scene").isString()) {
        *error = (source + ": a project is an object with the text \"scene\"").toStdString();
        return false;
    }
    // Filled aside and moved out only at the end, so a failure leaves the caller's project as it
    // was.
    Project read;
    read.scenePath = root.value("scene").toString();
    QJsonArray data = root.value("data").toArray();
    for (int i = 0; i < data.size(); ++i) {
        zkv3d::ProjectDataRecord r;
        QString fault;
        if (!RecordFromJson(data[i], QStringLiteral("data[%1]").arg(i), &r, &fault, 0)) {
            *error = (source + ": " + fault).toStdString();
            return false;
        }
        read.records.push_back(std::move(r));
    }
    *project = std::move(read);
    return true;
}

bool LoadProjectFile(const QString& path, Project* project, std::string* error) {
    QByteArray bytes;
    // Parsing runs only after a successful read, so `error` comes from the step that failed.
    return ReadInputFile(path, &bytes, error) && ParseProject(bytes, path, project, error);
}

QByteArray ProjectToJson(const Project& project) {
    QJsonObject root;
    root["scene"] = project.scenePath;
    QJsonArray data;
    for (const zkv3d::ProjectDataRecord& r : project.records)
        data.append(RecordToJson(r));
    root["data"] = data;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool SaveProjectFile(const QString& path, const Project& project, std::string* error) {
    return WriteFileDurably(path, ProjectToJson(project), error);
}

QString ResolveScenePath(const QString& projectPath, const QString& scenePath) {
    if (QFileInfo(scenePath).isAbsolute())
        return scenePath;
    // A relative scene path counts from the project file's folder, not the working directory:
    // "scenes/a" in /work/p.json gives /work/scenes/a. The path is only built here; whether it
    // exists is not checked.
    return QFileInfo(projectPath).absoluteDir().filePath(scenePath);
}

}  // namespace viewer
