#pragma once
#include <cstdint>

// Message codes of the host's message system. Beside each code: who sends it and the type its
// payload pointer has (see message.h for the typed accessors). "text" means `std::string*` in
// UTF-8.
namespace zkv3d::code {

// The one channel every message of the plug-in travels on and every listener registers for.
inline constexpr uint32_t kChannel = 0x60000001;

// --- host events, host -> listeners ---
inline constexpr uint32_t kViewChanged = 0x60000002;  // view size changed; no payload
inline constexpr uint32_t kViewMoved = 0x60000003;    // view window moved; no payload
inline constexpr uint32_t kTick = 0x60000004;  // periodic tick (about every 30 ms); no payload
inline constexpr uint32_t kSceneClosing = 0x60000006;  // the scene is closing; no payload
inline constexpr uint32_t kLeftButtonDown =
    0x60000009;  // left mouse button pressed in the view; no payload
inline constexpr uint32_t kLeftButtonUp = 0x6000000a;    // left mouse button released; no payload
inline constexpr uint32_t kCursorMove = 0x6000000b;      // cursor moved over the view; no payload
inline constexpr uint32_t kShowEditor = 0x60000010;      // show the menu editor; no payload
inline constexpr uint32_t kSceneStarted = 0x60000018;    // scene start-up finished; no payload
inline constexpr uint32_t kSaveEditorMenu = 0x60000019;  // save the editor's menu; no payload
inline constexpr uint32_t kProjectLoad =
    0x60000025;  // read plug-in data from project data; no payload
inline constexpr uint32_t kProjectSave =
    0x60000026;  // write plug-in data into project data; no payload
inline constexpr uint32_t kKeyPress = 0x60000030;  // a key pressed in the view; KeyEvent*
inline constexpr uint32_t kUiClosing =
    0xb0000016;  // the on-screen user interface goes away; no payload

// --- plug-in <-> host and plug-in <-> plug-in requests ---
inline constexpr uint32_t kCommandText = 0xb0000014;   // a command or completion text; text
inline constexpr uint32_t kLoadMenuFile = 0xb0000015;  // show the menu file at this path; text
inline constexpr uint32_t kActionTypeQuery =
    0xb0000017;  // append your action types; ActionTypeList*
inline constexpr uint32_t kActionTypeGone =
    0xb0000018;  // this action type object goes away; IScreenCustomCmdCfg*
inline constexpr uint32_t kViewPixelRatio =
    0xb0000019;  // the host writes the view's pixel ratio; PixelRatioQuery*
inline constexpr uint32_t kSceneNames =
    0xb000001a;  // the host writes its scene's viewpoint and layer names; SceneNamesQuery*
inline constexpr uint32_t kFlyToViewpoint =
    0xb0000009;  // move the camera to the named viewpoint; text
inline constexpr uint32_t kPipeClassTable =
    0xb000000b;                                        // fill the pipe-class table; PipeClassTable*
inline constexpr uint32_t kFlyThrough = 0xb000000d;    // roam along the named path; text
inline constexpr uint32_t kOpenProperty = 0xb00003e7;  // "OpenProperty,<object full name>"; text
inline constexpr uint32_t kLabelSettingsChanged =
    0x6000002a;  // re-read the label settings; no payload

}  // namespace zkv3d::code
