/*
 * Reduces captions to a form that scripts can type, and escapes text so that it fits on one log
 * line.
 */
#include "viewer/runner/UiNames.h"

#include <QRegularExpression>

namespace viewer {

QString PlainCaption(const QString& text) {
    QString s = text.section('\t', 0, 0);
    // "(&A)" in ASCII or full-width parentheses goes whole; a lone "&" marks the next letter.
    static const QRegularExpression kBracketed(QStringLiteral("[(（]&[^)）][)）]"));
    // Must come before the lone "&" is handled, or "(&A)" would leave "(A)" behind.
    s.remove(kBracketed);
    QString plain;
    plain.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Steps past the mark to the character after it, so "&&" yields "&".
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        if (!s[i].isSpace())
            plain += s[i];
    }
    // Loops because endings can be stacked, as in "Name:...".
    while (true) {
        if (plain.endsWith(QStringLiteral("...")))
            plain.chop(3);
        else if (plain.endsWith(QChar(0x2026)) || plain.endsWith(':') ||
                 plain.endsWith(QChar(0xFF1A)))
            plain.chop(1);
        else
            break;
    }
    return plain;
}

std::string LogText(const QString& text) {
    QString s = text;
    // Backslashes go first, or those added below would be doubled.
    s.replace('\\', QStringLiteral("\\\\"));
    s.replace('\n', QStringLiteral("\\n"));
    s.replace('\r', QStringLiteral("\\r"));
    s.replace('\t', QStringLiteral("\\t"));
    return s.toStdString();
}

}  // namespace viewer
