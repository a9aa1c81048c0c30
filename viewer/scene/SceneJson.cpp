/*
 * Turns JSON text into a Scene and refuses input that is malformed or out of range. LoadSceneFile
 * fetches the bytes and hands them to ParseScene, which checks the syntax and passes the root
 * object to ReadScene. That reads the ground, layers, viewpoints, paths and pipe classes in this
 * order, and the pipe classes need the layers to be there already. One Reader is handed down
 * through these steps and keeps the error text, while the steps themselves only return false to
 * unwind.
 */
#include "viewer/scene/SceneJson.h"

#include <QColor>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <set>

#include "viewer/scene/InputFile.h"
#include "viewer/scene/JsonErrors.h"

namespace viewer {
namespace {

// What a scene may hold: beyond these the view could not be drawn in time (a ground of 1e18 m
// would draw grid lines for ever) or the numbers lose their metres.
constexpr double kMaxCoordinate = 100000;  // metres from the origin, along any axis
// At this limit the renderer's 50 m grid comes to 401 lines each way: 20000 / 50, plus one.
constexpr double kMaxGround = 20000;       // ground width and depth
constexpr double kMaxSize = 10000;         // a building's sides and height, a road's width
constexpr double kMaxRadius = 1000;        // a pipe's radius, the hole's radius
constexpr double kMaxSeconds = 3600;       // a fly-through path's length

// Collects the first fault met while a scene is read; every reader below stops on it.
class Reader {
public:
    explicit Reader(QString source) : source_(std::move(source)) {}

    // Returns false in every case, so a caller can record the fault and leave in one statement. A
    // later call does not replace the text already held. The result reads like "a.json: layers[0]:
    // "name" is missing".
    bool Fail(const QString& where, const QString& what) {
        if (error_.empty())
            error_ = (source_ + ": " + where + ": " + what).toStdString();
        return false;
    }
    const std::string& error() const { return error_; }

    // Leaves `out` untouched when an optional key is absent, so whatever the caller put there
    // serves as the default. A required text must also be non-empty, while an optional one may be
    // "". A JSON null counts as present and is refused as not being a text.
    bool Text(const QJsonObject& o, const char* key, const QString& where, std::string* out,
              bool required) {
        QJsonValue v = o.value(QLatin1String(key));
        // For an optional key the left side is already true, so Fail is not called and no error is
        // recorded.
        if (v.isUndefined())
            return !required || Fail(where, QStringLiteral("\"%1\" is missing").arg(key));
        if (!v.isString())
            return Fail(where, QStringLiteral("\"%1\" must be a text").arg(key));
        *out = v.toString().toStdString();
        if (required && out->empty())
            return Fail(where, QStringLiteral("\"%1\" is empty").arg(key));
        return true;
    }

    // An optional number more than 0 and at most `most`.
    bool Positive(const QJsonObject& o, const char* key, const QString& where, double most,
                  double* out) {
        QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isDouble())
            return Fail(where, QStringLiteral("\"%1\" must be a number").arg(key));
        // Written as a negated range so that NaN, which fails both comparisons, would be refused
        // too. The upper limit itself is allowed: with `most` at 10000, 10000 passes and 0 does
        // not.
        if (!(v.toDouble() > 0 && v.toDouble() <= most))
            return Fail(
                where, QStringLiteral("\"%1\" must be positive and at most %2").arg(key).arg(most));
        *out = v.toDouble();
        return true;
    }

    bool Flag(const QJsonObject& o, const char* key, const QString& where, bool* out) {
        QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isBool())
            return Fail(where, QStringLiteral("\"%1\" must be true or false").arg(key));
        *out = v.toBool();
        return true;
    }

    // An optional list; `out` is empty without one.
    bool List(const QJsonObject& o, const char* key, const QString& where, QJsonArray* out) {
        QJsonValue v = o.value(QLatin1String(key));
        // The comma assigns the empty list and then yields true. Callers cannot tell a missing
        // list from an empty one, so those that need entries check the size themselves.
        if (v.isUndefined())
            return *out = QJsonArray(), true;
        if (!v.isArray())
            return Fail(where, QStringLiteral("\"%1\" must be a list").arg(key));
        *out = v.toArray();
        return true;
    }

    bool Entry(const QJsonValue& v, const QString& where, QJsonObject* out) {
        if (!v.isObject())
            return Fail(where, QStringLiteral("must be an object"));
        *out = v.toObject();
        return true;
    }

    // Takes two or three numbers; without a third, z is 0, so [3, 4] becomes (3, 4, 0). The limit
    // is inclusive and holds for z as well.
    bool Point(const QJsonValue& v, const QString& where, Vec3* out) {
        QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() < 2 || a.size() > 3)
            return Fail(where, QStringLiteral("a point is [x, y] or [x, y, z]"));
        for (const QJsonValue& c : a) {
            if (!c.isDouble())
                return Fail(where, QStringLiteral("point coordinates must be numbers"));
            if (std::abs(c.toDouble()) > kMaxCoordinate)
                return Fail(
                    where,
                    QStringLiteral("point coordinates must be from -%1 to %1").arg(kMaxCoordinate));
        }
        *out = {a[0].toDouble(), a[1].toDouble(), a.size() > 2 ? a[2].toDouble() : 0.0};
        return true;
    }

    // A camera position: an eye and the point it looks at, which must differ.
    bool EyeAndTarget(const QJsonObject& o, const QString& where, Vec3* eye, Vec3* target) {
        if (!PointKey(o, "eye", where, eye) || !PointKey(o, "target", where, target))
            return false;
        // Compared by distance rather than for equality, because points this close together leave
        // no usable direction to look in.
        if (Length(*eye - *target) < 1e-6)
            return Fail(where, QStringLiteral("\"eye\" and \"target\" must differ"));
        return true;
    }

    // Tests for the key first so that a missing point gets its own message instead of the one
    // about a point's form. The key is added to the location, giving for example
    // "viewpoints[0].eye".
    bool PointKey(const QJsonObject& o, const char* key, const QString& where, Vec3* out) {
        if (!o.contains(QLatin1String(key)))
            return Fail(where, QStringLiteral("\"%1\" is missing").arg(key));
        return Point(o.value(QLatin1String(key)), where + "." + key, out);
    }

    bool Color(const QJsonObject& o, const char* key, const QString& where, uint32_t* out) {
        QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        // A value that is not a text gives an empty string here and is refused by the test below.
        // QColor also takes colour names, and a colour without alpha comes out opaque: "#a0b0c0"
        // is stored as 0xFFA0B0C0.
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

// Matches the kind exactly, including case. A new kind must be added here and in the message, and
// ReadObject must be told which geometry it takes.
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

// Fills one object, whose `layer` is the full name of the layer holding it. The name is read first
// because both the full name and the later error locations are built from it. On failure `obj` may
// be half filled, and the caller drops it.
bool ReadObject(Reader& r, const QJsonObject& o, const std::string& layer, const QString& where,
                SceneObject* obj) {
    if (!r.Text(o, "name", where, &obj->name, true))
        return false;
    obj->fullName = layer + "." + obj->name;
    QString at = where + " (" + QString::fromStdString(obj->name) + ")";
    // Text leaves this preset alone when the key is absent, so an object without a kind is a box.
    // An empty "kind" is not absent: it reaches ReadKind and is refused.
    std::string kind = "box";
    if (!r.Text(o, "kind", at, &kind, false) ||
        !ReadKind(r, QString::fromStdString(kind), at, &obj->kind))
        return false;
    if (obj->kind == ObjectKind::kBox) {
        Vec3 p;
        if (!r.PointKey(o, "position", at, &p) || !r.PointKey(o, "size", at, &obj->size))
            return false;
        // The size is read as a point, so it may arrive with only two numbers. [10, 20] gives a
        // height of 0, which this loop refuses. It also refuses negative sides, which Point lets
        // through.
        for (double side : {obj->size.x, obj->size.y, obj->size.z})
            if (!(side > 0 && side <= kMaxSize))
                return r.Fail(
                    at, QStringLiteral("\"size\" must be positive and at most %1").arg(kMaxSize));
        obj->points = {p};
    } else {
        QJsonArray pts;
        if (!r.List(o, "points", at, &pts))
            return false;
        // The renderer relies on these minimums: it takes a road's middle segment from points (n -
        // 1) / 2 and the one after it, which for two points are 0 and 1. An area needs three
        // corners to enclose anything.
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
    // These are read for every kind, whether it uses them or not, so a bad "radius" on a box is
    // still an error. Absent keys keep the defaults set in SceneObject.
    if (!r.Positive(o, "width", at, kMaxSize, &obj->width) ||
        !r.Positive(o, "radius", at, kMaxRadius, &obj->radius) ||
        !r.Color(o, "color", at, &obj->color) || !r.Text(o, "label", at, &obj->label, false))
        return false;
    // Properties are a list of [name, value] pairs, shown in file order.
    QJsonValue props = o.value("properties");
    if (props.isUndefined())
        return true;
    if (!props.isArray())
        return r.Fail(at, QStringLiteral("\"properties\" must be a list of [name, value] pairs"));
    for (const QJsonValue& pv : props.toArray()) {
        // A value that is not a list turns into an empty one here, so the size test below refuses
        // it too.
        QJsonArray pair = pv.toArray();
        if (pair.size() != 2 || !pair[0].isString())
            return r.Fail(at,
                          QStringLiteral("\"properties\" must be a list of [name, value] pairs"));
        // Numbers and booleans are turned into text, so 12.5 is kept as "12.5" and true as "true".
        // Repeated property names are all kept.
        QString value = pair[1].isString() ? pair[1].toString() : pair[1].toVariant().toString();
        obj->properties.emplace_back(pair[0].toString().toStdString(), value.toStdString());
    }
    return true;
}

// Reads one path and leaves the check for a repeated name to ReadScene. Without "seconds" the path
// keeps the default of FlyPath. A duration of 0 is refused by Positive, and two keys are the
// fewest that give the camera a stretch to travel.
bool ReadPath(Reader& r, const QJsonObject& o, const QString& where, FlyPath* path) {
    if (!r.Text(o, "name", where, &path->name, true) ||
        !r.Positive(o, "seconds", where, kMaxSeconds, &path->seconds))
        return false;
    QJsonArray keys;
    if (!r.List(o, "keys", where, &keys))
        return false;
    if (keys.size() < 2)
        return r.Fail(where, QStringLiteral("\"keys\" needs at least 2 keys"));
    for (int i = 0; i < keys.size(); ++i) {
        PathKey k;
        QString at = where + QStringLiteral(".keys[%1]").arg(i);
        QJsonObject ko;
        if (!r.Entry(keys[i], at, &ko) || !r.EyeAndTarget(ko, at, &k.eye, &k.target))
            return false;
        path->keys.push_back(k);
    }
    return true;
}

bool ReadScene(Reader& r, const QJsonObject& root, Scene* scene) {
    const QString top = QStringLiteral("scene");
    if (!r.Text(root, "name", top, &scene->name, false))
        return false;
    // Stays an empty object when the scene has no "ground", so the three reads from it below find
    // nothing and the default size and colour remain.
    QJsonObject ground;
    if (root.contains("ground") && !r.Entry(root.value("ground"), "ground", &ground))
        return false;
    if (!r.Positive(ground, "width", "ground", kMaxGround, &scene->groundWidth) ||
        !r.Positive(ground, "depth", "ground", kMaxGround, &scene->groundDepth) ||
        !r.Color(ground, "color", "ground", &scene->groundColor) ||
        !r.Positive(root, "holeRadius", top, kMaxRadius, &scene->holeRadius) ||
        !r.Flag(root, "gridIndex", top, &scene->gridIndex))
        return false;

    // Layers and objects share one set of names; viewpoints, paths and pipe classes each their own.
    std::set<std::string> names, viewpointNames, pathNames, classNames;
    // `insert` reports false in `second` when the name is already in the set, and only then is
    // Fail called. Full names can clash across layers: object "b.c" in layer "a" and object "c" in
    // layer "a.b" are both "a.b.c". Scene's lookups return the first match, so the second one
    // could never be found.
    auto unique = [&r](std::set<std::string>& set, const std::string& name, const QString& where) {
        return set.insert(name).second ||
               r.Fail(where, QStringLiteral("the name \"%1\" is used twice")
                                 .arg(QString::fromStdString(name)));
    };
    // Unlike the lists read through List, this one must be present, though it may be empty.
    if (!root.value("layers").isArray())
        return r.Fail(top, QStringLiteral("\"layers\" must be a list"));
    QJsonArray layers = root.value("layers").toArray();
    for (int i = 0; i < layers.size(); ++i) {
        QString where = QStringLiteral("layers[%1]").arg(i);
        QJsonObject lo;
        SceneLayer layer;
        QJsonArray objs;
        // The order matters: Entry fills `lo` before Text reads from it, and the name is known
        // before it is checked for uniqueness. The layer's name enters the set before those of its
        // objects, so an object with the same full name as an earlier layer is refused.
        if (!r.Entry(layers[i], where, &lo) || !r.Text(lo, "name", where, &layer.name, true) ||
            !unique(names, layer.name, where) || !r.List(lo, "objects", where, &objs))
            return false;
        for (int j = 0; j < objs.size(); ++j) {
            SceneObject obj;
            QString at = where + QStringLiteral(".objects[%1]").arg(j);
            QJsonObject oo;
            if (!r.Entry(objs[j], at, &oo) || !ReadObject(r, oo, layer.name, at, &obj) ||
                !unique(names, obj.fullName, at))
                return false;
            layer.objects.push_back(std::move(obj));
        }
        scene->layers.push_back(std::move(layer));
    }

    QJsonArray vps, paths, classes;
    if (!r.List(root, "viewpoints", top, &vps) || !r.List(root, "paths", top, &paths) ||
        !r.List(root, "pipeClasses", top, &classes))
        return false;
    for (int i = 0; i < vps.size(); ++i) {
        QString where = QStringLiteral("viewpoints[%1]").arg(i);
        QJsonObject vo;
        Viewpoint v;
        if (!r.Entry(vps[i], where, &vo) || !r.Text(vo, "name", where, &v.name, true) ||
            !unique(viewpointNames, v.name, where) || !r.EyeAndTarget(vo, where, &v.eye, &v.target))
            return false;
        scene->viewpoints.push_back(v);
    }
    for (int i = 0; i < paths.size(); ++i) {
        QString where = QStringLiteral("paths[%1]").arg(i);
        QJsonObject po;
        FlyPath p;
        // The whole path is read before its name is compared, so a fault in its keys is reported
        // ahead of a repeated name.
        if (!r.Entry(paths[i], where, &po) || !ReadPath(r, po, where, &p) ||
            !unique(pathNames, p.name, where))
            return false;
        scene->paths.push_back(std::move(p));
    }
    for (int i = 0; i < classes.size(); ++i) {
        QString where = QStringLiteral("pipeClasses[%1]").arg(i);
        QJsonObject co;
        PipeClass pc;
        QJsonArray classLayers;
        if (!r.Entry(classes[i], where, &co) || !r.Text(co, "name", where, &pc.name, true) ||
            !unique(classNames, pc.name, where) || !r.List(co, "layers", where, &classLayers))
            return false;
        for (const QJsonValue& l : classLayers) {
            if (!l.isString())
                return r.Fail(where, QStringLiteral("\"layers\" must be a list of layer names"));
            std::string layer = l.toString().toStdString();
            // Searches the layers stored by the loop above, so reading the classes any earlier
            // would refuse every layer name. The match is exact: a leading part of a layer's name
            // is not accepted.
            if (scene->FindLayer(layer) == nullptr)
                return r.Fail(where, QStringLiteral("no layer \"%1\"").arg(l.toString()));
            pc.layers.push_back(layer);
        }
        scene->pipeClasses.push_back(std::move(pc));
    }
    return true;
}

}  // namespace

// On failure `scene` keeps its former content, because reading goes into a local Scene that is
// moved over only at the end. On success `error` is left as it was.
bool ParseScene(const QByteArray& json, const QString& source, Scene* scene, std::string* error) {
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        *error = JsonSyntaxError(source, json, pe);
        return false;
    }
    // Valid JSON may also have a list at its root, which passes the syntax check but holds no keys
    // to read.
    if (!doc.isObject()) {
        *error = (source + ": the scene must be a JSON object").toStdString();
        return false;
    }
    Reader r(source);
    Scene read;
    if (!ReadScene(r, doc.object(), &read)) {
        *error = r.error();
        return false;
    }
    *scene = std::move(read);
    return true;
}

// Parsing starts only if the file was read, and the path doubles as the source name in error
// texts.
bool LoadSceneFile(const QString& path, Scene* scene, std::string* error) {
    QByteArray bytes;
    return ReadInputFile(path, &bytes, error) && ParseScene(bytes, path, scene, error);
}

}  // namespace viewer
