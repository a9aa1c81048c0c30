/*
 * Turns the byte offset of a JSON parse error into a line and column by counting newlines before
 * it.
 */
#include "viewer/scene/JsonErrors.h"

namespace viewer {

std::string JsonSyntaxError(const QString& source, const QByteArray& json,
                            const QJsonParseError& e) {
    // Columns count bytes: a two-byte UTF-8 letter advances them by two.
    int line = 1, column = 1;
    for (int i = 0; i < e.offset && i < json.size(); ++i) {
        if (json[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("%1: line %2, column %3: %4")
        .arg(source)
        .arg(line)
        .arg(column)
        .arg(e.errorString())
        .toStdString();
}

}  // namespace viewer
