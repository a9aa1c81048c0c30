#pragma once
#include <cstdint>

#include "zkv3d/entry.h"

// The plug-in's lifecycle: what each request of the host's entry point does.
namespace xui {

// The interface version answered to request 4.
inline constexpr uint32_t kInterfaceVersion = 116;

// Handles one entry request: 1 no work, 2 teardown, 3 initialise with the host record,
// 4 interface version; any other code (or no request) answers false. Never throws.
bool HandleEntryRequest(zkv3d::EntryRequest* request);

}  // namespace xui
