#pragma once
// The action-type interface lives in the host SDK, since other plug-ins implement it too.
#include "zkv3d/action_type.h"
