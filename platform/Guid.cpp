#include "platform/Guid.h"

#include <QUuid>

namespace xui::platform {
namespace {
zkv3d::Guid FromQUuid(const QUuid& u) {
    zkv3d::Guid g;
    g.data1 = u.data1;
    g.data2 = u.data2;
    g.data3 = u.data3;
    for (int i = 0; i < 8; ++i)
        g.data4[i] = u.data4[i];
    return g;
}
}  // namespace

zkv3d::Guid NewGuid() {
    return FromQUuid(QUuid::createUuid());
}

bool ParseGuid(std::string_view text, zkv3d::Guid* out) {
    // QUuid reads the first 38 characters and ignores what follows, and takes a lone "{": only
    // the bare 36 characters or all of them in braces are an identifier.
    std::string_view body = text;
    if (body.size() == 38 && body.front() == '{' && body.back() == '}')
        body = body.substr(1, 36);
    if (body.size() != 36)
        return false;
    QUuid u =
        QUuid::fromString(QAnyStringView(QByteArrayView(body.data(), qsizetype(body.size()))));
    if (u.isNull()) {
        // The all-zero identifier is valid text too; QUuid reports it as null like a failure.
        static const char kZero[] = "00000000-0000-0000-0000-000000000000";
        if (body != kZero)
            return false;
    }
    if (out != nullptr)
        *out = FromQUuid(u);
    return true;
}

std::string GuidToText(const zkv3d::Guid& id) {
    QUuid u(id.data1, id.data2, id.data3, id.data4[0], id.data4[1], id.data4[2], id.data4[3],
            id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
    return u.toString(QUuid::WithBraces).toUpper().toStdString();
}

}  // namespace xui::platform
