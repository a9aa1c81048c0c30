#pragma once
#include <string>
#include <string_view>

#include "zkv3d/guid.h"

// GUIDs, generated and parsed with QUuid.
namespace xui::platform {

// A new random identifier.
zkv3d::Guid NewGuid();
// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional); false when it is not one.
bool ParseGuid(std::string_view text, zkv3d::Guid* out);
// The identifier as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string GuidToText(const zkv3d::Guid& id);

}  // namespace xui::platform
