/*
 * Converts GUIDs to and from braced text by going through QUuid, field by field.
 */
#include "viewer/scene/GuidText.h"

#include <QUuid>

namespace viewer {

QString GuidToText(const zkv3d::Guid& id) {
    QUuid u(id.data1, id.data2, id.data3, id.data4[0], id.data4[1], id.data4[2], id.data4[3],
            id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
    return u.toString(QUuid::WithBraces).toUpper();
}

bool GuidFromText(const QString& text, zkv3d::Guid* id) {
    if (!text.startsWith('{'))
        return false;
    QUuid u = QUuid::fromString(text);
    // QUuid gives the null id both for unreadable text and for a well-formed zero id, so the text
    // itself tells the two apart; `id` stays untouched on failure.
    if (u.isNull() && text.compare(QStringLiteral("{00000000-0000-0000-0000-000000000000}")) != 0)
        return false;
    id->data1 = u.data1;
    id->data2 = u.data2;
    id->data3 = u.data3;
    for (int i = 0; i < 8; ++i)
        id->data4[i] = u.data4[i];
    return true;
}

zkv3d::Guid NewGuid() {
    zkv3d::Guid id;
    GuidFromText(QUuid::createUuid().toString(QUuid::WithBraces), &id);
    return id;
}

}  // namespace viewer
