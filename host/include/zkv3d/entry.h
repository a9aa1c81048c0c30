#pragma once
#include <cstdint>

namespace zkv3d {

// Request codes of a plug-in's entry point.
enum EntryCode : uint32_t {
    kEntryNothing = 1,     // no work; answers true
    kEntryTeardown = 2,    // tear the plug-in down; answers true
    kEntryInitialise = 3,  // reference: HostServiceRecord*; true when it is given
    kEntryVersion = 4,     // reference: uint32_t* that receives the interface version
};

// What the host hands to the entry point.
struct EntryRequest {
    uint32_t code = 0;          // EntryCode
    void* reference = nullptr;  // meaning fixed by the code
};

// The plug-in's only exported function, looked up by this name.
using EntryPointFunction = bool (*)(EntryRequest* request);
inline constexpr const char* kEntryPointName = "ZKV3DAPPEntryPoint";

}  // namespace zkv3d
