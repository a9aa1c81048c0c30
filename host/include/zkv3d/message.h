#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zkv3d/guid.h"
#include "zkv3d/keys.h"
#include "zkv3d/message_codes.h"
#include "zkv3d/scene_names.h"
#include "zkv3d/view.h"

class IScreenCustomCmdCfg;

namespace zkv3d {

// The action types collected by the type query (kActionTypeQuery): other plug-ins append theirs.
using ActionTypeList = std::vector<IScreenCustomCmdCfg*>;
// The pipe-class table (kPipeClassTable): class name -> the layer names of that class.
using PipeClassTable = std::map<std::string, std::vector<std::string>>;

// One message of the host's message system. Fields keep the host's order.
struct MessageRecord {
    Guid messageId;                          // new for every message
    Guid senderId;                           // who sent it
    uint32_t word1 = 0;                      // unused, 0
    uint32_t word2 = 0;                      // unused, 0
    std::string text;                        // unused, empty
    uint32_t word3 = 0;                      // unused, 0
    uint32_t code = 0;                       // what the message means (message_codes.h)
    std::vector<uint32_t> channels;          // always { code::kChannel }
    void* reference = nullptr;               // unused
    uint32_t value = 0xafffffff;             // fixed value
    std::map<std::string, std::string> map;  // unused, empty
    void* payload = nullptr;                 // typed by `code`; see the accessors below
};

// The payload as a text, for codes whose payload is a text; null when absent.
inline const std::string* PayloadText(const MessageRecord& m) {
    return static_cast<const std::string*>(m.payload);
}
// The payload of kActionTypeQuery; null when absent.
inline ActionTypeList* PayloadTypeList(const MessageRecord& m) {
    return static_cast<ActionTypeList*>(m.payload);
}
// The payload of kPipeClassTable; null when absent.
inline PipeClassTable* PayloadPipeClasses(const MessageRecord& m) {
    return static_cast<PipeClassTable*>(m.payload);
}
// The payload of kKeyPress; null when absent.
inline KeyEvent* PayloadKey(const MessageRecord& m) {
    return static_cast<KeyEvent*>(m.payload);
}
// The payload of kViewPixelRatio; null when absent.
inline PixelRatioQuery* PayloadPixelRatio(const MessageRecord& m) {
    return static_cast<PixelRatioQuery*>(m.payload);
}
// The payload of kSceneNames; null when absent.
inline SceneNamesQuery* PayloadSceneNames(const MessageRecord& m) {
    return static_cast<SceneNamesQuery*>(m.payload);
}
// The payload of kActionTypeGone; null when absent.
inline IScreenCustomCmdCfg* PayloadActionType(const MessageRecord& m) {
    return static_cast<IScreenCustomCmdCfg*>(m.payload);
}

}  // namespace zkv3d
