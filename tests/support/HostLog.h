#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "zkv3d/guid.h"

namespace xui::testing {

// The fake host's one log of every service call and every message, in the order they happened.
// Each entry is one readable line; its form is stable so tests can compare whole lines:
//
//   send 0xb0000014 {SENDER-GUID} XUI_ViewPoint,东门   a plug-in's Send (text codes add " text")
//   send 0x6000002a {SENDER-GUID}                      a Send without a text payload
//   event 0x60000018                                   a host event the test sent (text codes add "
//   text") AddListener {LISTENER-GUID} 0x60000001             channels separated by ","
//   RemoveListener {LISTENER-GUID}
//   RunCommand ZKCusViewPoint 东门 西门                 arguments separated by " "; "(null)" for no
//   list ReadData {KIND-GUID} 1                             the answer, 1 or 0 WriteData
//   {KIND-GUID} 界面菜单数据 2                 name and number of child records SetObjectHidden
//   场景.道路 1 1                        name, hidden, redraw GroupExists VexaMen CreateGroup
//   VexaMen 1 2                            name, layer, kind RemoveGroup VexaMen CreateImageElement
//   #1 64x32 at 0.1,0.2 size 0.05x0.04 anchor 0 opacity 1 CreateTextElement #2 "提示" at 0.5,0.5
//   size 12 color 0xff0000ff background 0x80000000 anchor 4 PlaceImageElement #1 at 0.1,0.2 size
//   0.05x0.04 anchor 0 PlaceTextElement #2 "提示" at 0.5,0.5 anchor 4 background 0x80000000
//   RemoveElement #1                                   "#?" for an identifier the host never gave
//   SetElementHidden #1 1
//   ViewSize 800 600
//   ViewWindow 1                                       1 when a window was handed out
//   GetPaths 3                                         number of paths handed out
//   OpenSceneManager | CloseSceneManager | IsZK3DViewGridIndex
//   SetObjLayerState 管线.给水 1
//
// Numbers in positions and sizes are printed with "%g". Element identifiers are the host's
// own running numbers (#1, #2, ...), so lines do not depend on random GUIDs.
class HostLog {
public:
    // Appends one line.
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    // Every line so far, in order.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Forgets every line.
    void Clear() { lines_.clear(); }
    // True when some line equals `line`.
    bool Contains(std::string_view line) const;
    // The lines that begin with `prefix`, in order.
    std::vector<std::string> StartingWith(std::string_view prefix) const;
    // Every line, each followed by "\n" (for failure messages).
    std::string Text() const;

private:
    std::vector<std::string> lines_;
};

// The identifier as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::string GuidText(const zkv3d::Guid& id);
// "0x%08x" of a message code.
std::string CodeText(uint32_t code);

}  // namespace xui::testing
