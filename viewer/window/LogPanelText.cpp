#include "viewer/window/LogPanelText.h"

namespace viewer {

QString LogPanelText(std::string_view line) {
    // Characters are counted by their UTF-8 lead bytes, each with at most three continuation
    // bytes, so damaged bytes cannot make the shown part long either.
    size_t end = 0;
    for (int chars = 0; end < line.size() && chars < kLogPanelLineChars; ++chars) {
        ++end;
        for (int k = 0; k < 3 && end < line.size() && (uchar(line[end]) & 0xC0) == 0x80; ++k)
            ++end;
    }
    QString text = QString::fromUtf8(line.data(), qsizetype(end));
    if (end == line.size())
        return text;
    return text + QStringLiteral(" … [+%1 bytes]").arg(qulonglong(line.size() - end));
}

}  // namespace viewer
