#pragma once
#include <QByteArray>
#include <QJsonParseError>
#include <QString>
#include <string>

namespace viewer {

// "<source>: line L, column C: <Qt's text>" for a JSON syntax error.
std::string JsonSyntaxError(const QString& source, const QByteArray& json,
                            const QJsonParseError& e);

}  // namespace viewer
