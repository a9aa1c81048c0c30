#pragma once
#include <string>

// What the listener and the host commands hand to the actions.
namespace xui {

// A command text the listener received (code 0xb0000014, other than "MenuEditor"): offered to
// the command-done type first, then to the registry's built-in types (the registry is made when
// absent). True when a type took it.
bool ReceiveCommandText(const std::string& commandText);

// The host's tick (0x60000004): one step of the running flashes.
void StepFlashes();

// Scene start-up (0x60000018): the flash type reads its named flash definitions.
void ReadFlashDefinitions();

}  // namespace xui
