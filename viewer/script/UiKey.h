#pragma once
#include <QString>
#include <cstdint>
#include <string>

namespace viewer {

// Reads a key as scripts name it ("Return", "Escape", "Tab", "Delete", "a", "F2", "Ctrl+S") into
// Qt's combined key and modifiers; false for anything that is not one key.
bool ParseKeyName(const std::string& name, uint32_t* combined);

// The text a press of this key carries, as a keyboard delivers it ("a", "\r", "\t"; empty for
// keys with Ctrl, Alt or Meta and for keys without text).
QString KeyText(uint32_t combined);

}  // namespace viewer
