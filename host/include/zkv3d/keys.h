#pragma once
#include <cstdint>

namespace zkv3d {

// The keys a host reports to the listeners with code::kKeyPress: those that drive a plug-in's
// controls over the 3D view. A host sends no other keys; one that sends none at all is fine too.
enum class Key : uint32_t {
    kTab = 1,
    kBacktab,  // Tab with Shift, as most keyboards deliver it
    kLeft,
    kRight,
    kUp,
    kDown,
    kReturn,
    kEnter,  // the keypad's Enter
    kSpace,
    kBackspace,
    kEscape,
};

// Bits of KeyEvent::modifiers: the modifier keys held with the key.
enum KeyModifier : uint32_t {
    kModShift = 1u << 0,
    kModControl = 1u << 1,
    kModAlt = 1u << 2,
    kModMeta = 1u << 3,
};

// The payload of code::kKeyPress. The host sends it to every listener and reads `taken`
// afterwards: a listener that used the key sets it, the listeners after it leave the key alone,
// and the host uses a key nobody took for its own purposes.
struct KeyEvent {
    Key key = Key::kTab;
    uint32_t modifiers = 0;  // KeyModifier bits
    bool taken = false;
};

// The key's name as Qt spells it ("Tab", "Backtab", "Left", "Return", "Enter", "Space",
// "Backspace", "Escape" ...), for logs; "?" for a value outside the enum.
inline const char* KeyName(Key key) {
    switch (key) {
        case Key::kTab:
            return "Tab";
        case Key::kBacktab:
            return "Backtab";
        case Key::kLeft:
            return "Left";
        case Key::kRight:
            return "Right";
        case Key::kUp:
            return "Up";
        case Key::kDown:
            return "Down";
        case Key::kReturn:
            return "Return";
        case Key::kEnter:
            return "Enter";
        case Key::kSpace:
            return "Space";
        case Key::kBackspace:
            return "Backspace";
        case Key::kEscape:
            return "Escape";
    }
    return "?";
}

}  // namespace zkv3d
