#pragma once
#include <QString>

#include "zkv3d/guid.h"

namespace viewer {

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in upper case.
QString GuidToText(const zkv3d::Guid& id);
// Parses the braced form; false for anything else.
bool GuidFromText(const QString& text, zkv3d::Guid* id);
// A new random identifier.
zkv3d::Guid NewGuid();

}  // namespace viewer
