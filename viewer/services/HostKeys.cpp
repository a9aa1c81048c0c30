/*
 * Translates a key in Qt's combined form into the SDK's KeyEvent and writes such an event as log
 * text. HostKeyFor looks the key up in kKeys and copies the modifiers bit by bit; HostKeyText
 * works from the finished event alone.
 */
#include "viewer/services/HostKeys.h"

#include <QKeyCombination>
#include <Qt>

namespace viewer {

namespace {
struct KeyPair {
    Qt::Key qt;
    zkv3d::Key sdk;
};
// The full set of keys that can be translated; HostKeyFor returns false for any key without a row
// here.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Tab, zkv3d::Key::kTab},       {Qt::Key_Backtab, zkv3d::Key::kBacktab},
    {Qt::Key_Left, zkv3d::Key::kLeft},     {Qt::Key_Right, zkv3d::Key::kRight},
    {Qt::Key_Up, zkv3d::Key::kUp},         {Qt::Key_Down, zkv3d::Key::kDown},
    {Qt::Key_Return, zkv3d::Key::kReturn}, {Qt::Key_Enter, zkv3d::Key::kEnter},
    {Qt::Key_Space, zkv3d::Key::kSpace},   {Qt::Key_Backspace, zkv3d::Key::kBackspace},
    {Qt::Key_Escape, zkv3d::Key::kEscape},
};
}  // namespace

bool HostKeyFor(uint32_t combined, zkv3d::KeyEvent* key) {
    const QKeyCombination k = QKeyCombination::fromCombined(int(combined));
    const KeyPair* pair = nullptr;
    for (const KeyPair& p : kKeys) {
        if (p.qt == k.key())
            pair = &p;
    }
    // Returns before anything is written, so the caller's event is unchanged on failure.
    if (pair == nullptr)
        return false;
    key->key = pair->sdk;
    const Qt::KeyboardModifiers mods = k.keyboardModifiers();
    // Starts from zero because the bits are added one by one; Qt's keypad modifier is not carried
    // over.
    key->modifiers = 0;
    if (mods & Qt::ShiftModifier)
        key->modifiers |= zkv3d::kModShift;
    if (mods & Qt::ControlModifier)
        key->modifiers |= zkv3d::kModControl;
    if (mods & Qt::AltModifier)
        key->modifiers |= zkv3d::kModAlt;
    if (mods & Qt::MetaModifier)
        key->modifiers |= zkv3d::kModMeta;
    key->taken = false;
    return true;
}

// The modifiers come in a fixed order, so Shift and Ctrl with Tab give "Ctrl+Shift+Tab".
std::string HostKeyText(const zkv3d::KeyEvent& key) {
    std::string text;
    if (key.modifiers & zkv3d::kModControl)
        text += "Ctrl+";
    if (key.modifiers & zkv3d::kModAlt)
        text += "Alt+";
    if (key.modifiers & zkv3d::kModMeta)
        text += "Meta+";
    if (key.modifiers & zkv3d::kModShift)
        text += "Shift+";
    return text + zkv3d::KeyName(key.key);
}

}  // namespace viewer
