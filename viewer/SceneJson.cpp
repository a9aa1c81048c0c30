/*
 * Turns a JSON scene description, from a file or from bytes in memory, into a Scene. The syntax is
 * checked first; then the readers walk the tree from the top down, sharing one Reader that holds
 * the fault and its place. A reader that fails returns false, and its callers pass that up without
 * adding to the message. Layers are read before pipe classes, because a class may only name a
 * layer that already exists. The result reaches the caller's scene only when the whole tree was
 * read.
 */
#include "viewer/SceneJson.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

#include "viewer/JsonErrors.h"

namespace viewer {
namespace {

// Collects the first fault met while a scene is read; every reader below stops on it.
class Reader {
public:
    explicit Reader(QString source) : source_(std::move(source)) {}

    // Returns false in every case, so that a reader can report and leave in one statement: `return
    // r.Fail(...)`. A later message does not replace an earlier one.
    bool Fail(const QString& where, const QString& what) {
        if (error_.empty())
            error_ = (source_ + ": " + where + ": " + what).toStdString();
        return false;
    }
    const std::string& error() const { return error_; }

    // An absent optional text leaves `*out` as it was, so the caller's preset value is the
    // default. A JSON null is not absent: it is refused as not being a text.
    bool Text(const QJsonObject& o, const char* key, const QString& where, std::string* out,
              bool required) {
        QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return !required || Fail(where, QStringLiteral("\"%1\" is missing").arg(key));
        if (!v.isString())
            return Fail(where, QStringLiteral("\"%1\" must be a text").arg(key));
        *out = v.toString().toStdString();
        // An empty text is a fault only for a required key; an optional one may be empty.
        if (required && out->empty())
            return Fail(where, QStringLiteral("\"%1\" is empty").arg(key));
        return true;
    }

    // An absent number keeps the value already in `*out`. Ranges are not checked here; a caller
    // that needs a limit tests it afterwards, as ReadPath does for "seconds".
    bool Number(const QJsonObject& o, const char* key, const QString& where, double* out) {
        QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isDouble())
            return Fail(where, QStringLiteral("\"%1\" must be a number").arg(key));
        *out = v.toDouble();
        return true;
    }

    // A point without a height lies at z = 0: [3, 4] is read as (3, 4, 0).
    bool Point(const QJsonValue& v, const QString& where, Vec3* out) {
        QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() < 2 || a.size() > 3)
            return Fail(where, QStringLiteral("a point is [x, y] or [x, y, z]"));
        for (const QJsonValue& c : a)
            if (!c.isDouble())
                return Fail(where, QStringLiteral("point coordinates must be numbers"));
        *out = {a[0].toDouble(), a[1].toDouble(), a.size() > 2 ? a[2].toDouble() : 0.0};
        return true;
    }

    // Unlike Number and Color, this treats an absent key as a fault. The key is added to the
    // place, so a bad coordinate is reported at, for example, "viewpoints[0].eye".
    bool PointKey(const QJsonObject& o, const char* key, const QString& where, Vec3* out) {
        if (!o.contains(QLatin1String(key)))
            return Fail(where, QStringLiteral("\"%1\" is missing").arg(key));
        return Point(o.value(QLatin1String(key)), where + "." + key, out);
    }

    // The colour is stored as 0xAARRGGBB. "#a0b0c0" names no alpha and so becomes the opaque
    // 0xffa0b0c0.
    bool Color(const QJsonObject& o, const char* key, const QString& where, uint32_t* out) {
        QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        QColor c = QColor::fromString(v.toString());
        if (!v.isString() || !c.isValid())
            return Fail(where,
                        QStringLiteral("\"%1\" must be a colour such as \"#a0b0c0\"").arg(key));
        *out = c.rgba();
        return true;
    }

private:
    QString source_;
    std::string error_;
};

// The comparison is case-sensitive: "Box" is refused as an unknown kind.
bool ReadKind(Reader& r, const QString& kind, const QString& where, ObjectKind* out) {
    if (kind == "box")
        *out = ObjectKind::kBox;
    else if (kind == "road")
        *out = ObjectKind::kRoad;
    else if (kind == "pipe")
        *out = ObjectKind::kPipe;
    else if (kind == "area")
        *out = ObjectKind::kArea;
    else
        return r.Fail(where,
                      QStringLiteral("unknown kind \"%1\" (box, road, pipe, area)").arg(kind));
    return true;
}

// On failure `obj` may be partly filled; ReadScene then drops it together with the whole scene.
bool ReadObject(Reader& r, const QJsonObject& o, const std::string& layer, const QString& where,
                SceneObject* obj) {
    if (!r.Text(o, "name", where, &obj->name, true))
        return false;
    // Object "P1" in layer "Water" gets the full name "Water.P1". Two layers may therefore each
    // hold a "P1".
    obj->fullName = layer + "." + obj->name;
    // From here on, messages can give the object's name as well as its index, which is easier to
    // find in a long file.
    QString at = where + " (" + QString::fromStdString(obj->name) + ")";
    std::string kind = "box";
    if (!r.Text(o, "kind", at, &kind, false) ||
        !ReadKind(r, QString::fromStdString(kind), at, &obj->kind))
        return false;
    // A box has one point, its position, and must give a size above zero on all three axes. The
    // other kinds are drawn from a list of points instead.
    if (obj->kind == ObjectKind::kBox) {
        Vec3 p;
        if (!r.PointKey(o, "position", at, &p) || !r.PointKey(o, "size", at, &obj->size))
            return false;
        if (obj->size.x <= 0 || obj->size.y <= 0 || obj->size.z <= 0)
            return r.Fail(at, QStringLiteral("\"size\" must be positive"));
        obj->points = {p};
    } else {
        QJsonArray pts = o.value("points").toArray();
        // An area needs three corners to enclose anything, a road or pipe two ends. A missing
        // "points" reads as an empty list, so it fails this test too.
        size_t least = obj->kind == ObjectKind::kArea ? 3 : 2;
        if (size_t(pts.size()) < least)
            return r.Fail(at, QStringLiteral("\"points\" needs at least %1 points").arg(least));
        for (int i = 0; i < pts.size(); ++i) {
            Vec3 p;
            if (!r.Point(pts[i], at + QStringLiteral(".points[%1]").arg(i), &p))
                return false;
            obj->points.push_back(p);
        }
    }
    if (!r.Number(o, "width", at, &obj->width) || !r.Number(o, "radius", at, &obj->radius) ||
        !r.Color(o, "color", at, &obj->color) || !r.Text(o, "label", at, &obj->label, false))
        return false;
    // Properties are a list of [name, value] pairs, shown in file order.
    QJsonValue props = o.value("properties");
    if (props.isUndefined())
        return true;
    if (!props.isArray())
        return r.Fail(at, QStringLiteral("\"properties\" must be a list of [name, value] pairs"));
    for (const QJsonValue& pv : props.toArray()) {
        QJsonArray pair = pv.toArray();
        if (pair.size() != 2 || !pair[0].isString())
            return r.Fail(at,
                          QStringLiteral("\"properties\" must be a list of [name, value] pairs"));
        // Values that are not texts are converted: 12 becomes "12" and true becomes "true".
        QString value = pair[1].isString() ? pair[1].toString() : pair[1].toVariant().toString();
        obj->properties.emplace_back(pair[0].toString().toStdString(), value.toStdString());
    }
    return true;
}

bool ReadPath(Reader& r, const QJsonObject& o, const QString& where, FlyPath* path) {
    if (!r.Text(o, "name", where, &path->name, true) ||
        !r.Number(o, "seconds", where, &path->seconds))
        return false;
    // This also tests the default of FlyPath when "seconds" is absent. Zero is refused along with
    // negative values.
    if (path->seconds <= 0)
        return r.Fail(where, QStringLiteral("\"seconds\" must be positive"));
    QJsonArray keys = o.value("keys").toArray();
    if (keys.size() < 2)
        return r.Fail(where, QStringLiteral("\"keys\" needs at least 2 keys"));
    for (int i = 0; i < keys.size(); ++i) {
        PathKey k;
        QString at = where + QStringLiteral(".keys[%1]").arg(i);
        // An entry that is not an object reads as an empty one, so it is reported as lacking
        // "eye".
        QJsonObject ko = keys[i].toObject();
        if (!r.PointKey(ko, "eye", at, &k.eye) || !r.PointKey(ko, "target", at, &k.target))
            return false;
        path->keys.push_back(k);
    }
    return true;
}

bool ReadScene(Reader& r, const QJsonObject& root, Scene* scene) {
    const QString top = QStringLiteral("scene");
    if (!r.Text(root, "name", top, &scene->name, false))
        return false;
    // A missing "ground" reads as an empty object, so the Scene's own ground defaults stay in
    // force.
    QJsonObject ground = root.value("ground").toObject();
    if (!r.Number(ground, "width", "ground", &scene->groundWidth) ||
        !r.Number(ground, "depth", "ground", &scene->groundDepth) ||
        !r.Color(ground, "color", "ground", &scene->groundColor) ||
        !r.Number(root, "holeRadius", top, &scene->holeRadius))
        return false;
    // Anything other than a JSON true or false counts as false here, without an error.
    scene->gridIndex = root.value("gridIndex").toBool(false);

    // Layers and objects share this one set, so a full name never stands for two things. With
    // object "B" in layer "A", a later layer called "A.B" is refused.
    std::set<std::string> names;
    QJsonArray layers = root.value("layers").toArray();
    // "layers" is the one list that must be present, though it may be empty. Viewpoints, paths and
    // pipe classes read as empty when missing.
    if (!root.value("layers").isArray())
        return r.Fail(top, QStringLiteral("\"layers\" must be a list"));
    for (int i = 0; i < layers.size(); ++i) {
        QString where = QStringLiteral("layers[%1]").arg(i);
        QJsonObject lo = layers[i].toObject();
        SceneLayer layer;
        if (!r.Text(lo, "name", where, &layer.name, true))
            return false;
        if (!names.insert(layer.name).second)
            return r.Fail(where, QStringLiteral("the name \"%1\" is used twice")
                                     .arg(QString::fromStdString(layer.name)));
        QJsonArray objs = lo.value("objects").toArray();
        for (int j = 0; j < objs.size(); ++j) {
            SceneObject obj;
            QString at = where + QStringLiteral(".objects[%1]").arg(j);
            if (!ReadObject(r, objs[j].toObject(), layer.name, at, &obj))
                return false;
            if (!names.insert(obj.fullName).second)
                return r.Fail(at, QStringLiteral("the name \"%1\" is used twice")
                                      .arg(QString::fromStdString(obj.fullName)));
            layer.objects.push_back(std::move(obj));
        }
        scene->layers.push_back(std::move(layer));
    }

    // Viewpoint names are not entered in `names`, so a viewpoint may be called the same as a
    // layer.
    QJsonArray vps = root.value("viewpoints").toArray();
    for (int i = 0; i < vps.size(); ++i) {
        QString where = QStringLiteral("viewpoints[%1]").arg(i);
        QJsonObject vo = vps[i].toObject();
        Viewpoint v;
        if (!r.Text(vo, "name", where, &v.name, true) || !r.PointKey(vo, "eye", where, &v.eye) ||
            !r.PointKey(vo, "target", where, &v.target))
            return false;
        scene->viewpoints.push_back(v);
    }
    QJsonArray paths = root.value("paths").toArray();
    for (int i = 0; i < paths.size(); ++i) {
        FlyPath p;
        if (!ReadPath(r, paths[i].toObject(), QStringLiteral("paths[%1]").arg(i), &p))
            return false;
        scene->paths.push_back(std::move(p));
    }
    QJsonArray classes = root.value("pipeClasses").toArray();
    for (int i = 0; i < classes.size(); ++i) {
        QString where = QStringLiteral("pipeClasses[%1]").arg(i);
        QJsonObject co = classes[i].toObject();
        PipeClass pc;
        if (!r.Text(co, "name", where, &pc.name, true))
            return false;
        for (const QJsonValue& l : co.value("layers").toArray()) {
            std::string layer = l.toString().toStdString();
            // This lookup needs the finished layer list, so the pipe classes must stay below the
            // loop that fills it.
            if (scene->FindLayer(layer) == nullptr)
                return r.Fail(where, QStringLiteral("no layer \"%1\"").arg(l.toString()));
            pc.layers.push_back(layer);
        }
        scene->pipeClasses.push_back(std::move(pc));
    }
    return true;
}

}  // namespace

// `source` only labels the messages. `*error` is written on failure alone, and `*scene` on success
// alone.
bool ParseScene(const QByteArray& json, const QString& source, Scene* scene, std::string* error) {
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        *error = JsonSyntaxError(source, json, pe);
        return false;
    }
    if (!doc.isObject()) {
        *error = (source + ": the scene must be a JSON object").toStdString();
        return false;
    }
    Reader r(source);
    // Reading into a local keeps the caller's scene whole when a fault turns up halfway, for
    // example in the last path after all layers were read.
    Scene read;
    if (!ReadScene(r, doc.object(), &read)) {
        *error = r.error();
        return false;
    }
    *scene = std::move(read);
    return true;
}

bool LoadSceneFile(const QString& path, Scene* scene, std::string* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = (path + ": " + f.errorString()).toStdString();
        return false;
    }
    return ParseScene(f.readAll(), path, scene, error);
}

}  // namespace viewer
