/*
 * Converts between key names, Qt's combined key values and the text a key types. ParseKeyName
 * leaves the parsing to QKeySequence and accepts exactly one usable key; KeyText takes such a
 * combined value and derives its text from the key code.
 */
#include "viewer/script/UiKey.h"

#include <QKeySequence>

namespace viewer {

bool ParseKeyName(const std::string& name, uint32_t* combined) {
    if (name.empty())
        return false;
    QKeySequence seq =
        QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
    // A sequence can hold several presses, such as "Ctrl+K, Ctrl+S", which counts as two and is
    // refused.
    if (seq.count() != 1)
        return false;
    QKeyCombination k = seq[0];
    if (k.key() == Qt::Key_unknown || k.key() == 0)
        return false;
    *combined = uint32_t(k.toCombined());
    return true;
}

QString KeyText(uint32_t combined) {
    QKeyCombination k = QKeyCombination::fromCombined(int(combined));
    if (k.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const int key = int(k.key());
    const bool shift = k.keyboardModifiers() & Qt::ShiftModifier;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("\r");
        case Qt::Key_Tab:
            return QStringLiteral("\t");
        case Qt::Key_Backspace:
            return QStringLiteral("\b");
        case Qt::Key_Escape:
            return QStringLiteral("\x1b");
        case Qt::Key_Delete:
            return QStringLiteral("\x7f");
        default:
            break;
    }
    // Qt's letter codes are the capital ASCII letters, so without Shift the code is moved to lower
    // case: 65 becomes 97, "a".
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(shift ? key : key - Qt::Key_A + 'a'));
    // For the rest of printable ASCII the key code is the character itself.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QString(QChar(key));
    return {};
}

}  // namespace viewer
