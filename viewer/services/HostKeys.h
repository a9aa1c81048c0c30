#pragma once
#include <cstdint>
#include <string>

#include "zkv3d/keys.h"

namespace viewer {

// The SDK's key for a key in Qt's combined form (key and modifiers), as the listeners get it
// with 0x60000030: false for a key the SDK has no code for (those are never sent). The keypad's
// keys are the same keys; Enter of the keypad is the SDK's Enter.
bool HostKeyFor(uint32_t combined, zkv3d::KeyEvent* key);

// The key with its modifiers for the log: "Tab", "Shift+Backtab", "Ctrl+Return".
std::string HostKeyText(const zkv3d::KeyEvent& key);

}  // namespace viewer
