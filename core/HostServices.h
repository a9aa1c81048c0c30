#pragma once
#include <cstdint>
#include <string>

#include "zkv3d/sdk.h"

// The host service record and main window the plug-in keeps from initialisation, and the way
// every part of the plug-in builds and sends its messages.
namespace xui {

// The plug-in's application title: the caption of its message boxes.
inline constexpr const char* kApplicationTitle = "ZKV3DAppXUI";

// The listener's identifier, also the sender identifier of the plug-in's own command texts.
inline constexpr const char* kListenerIdText = "{FEBF83C6-684D-429F-860B-93D917F4BD59}";
const zkv3d::Guid& ListenerId();

// The kept host service record (all null until initialisation; teardown does not clear it).
const zkv3d::HostServiceRecord& HostRecord();
void KeepHostRecord(const zkv3d::HostServiceRecord& record);
// The host's main window taken at initialisation (null when there was none).
zkv3d::WindowHandle HostMainWindow();
void KeepHostMainWindow(zkv3d::WindowHandle window);

// A message record with a new message identifier, the given sender, code and payload, the
// one channel and every other field as the host expects.
zkv3d::MessageRecord MakeMessage(uint32_t code, const zkv3d::Guid& sender, void* payload);
// Sends a message through the host's message system; false (nothing sent) without one.
bool SendToHost(uint32_t code, const zkv3d::Guid& sender, void* payload);
// Sends a text payload (the text is copied for the send).
bool SendTextToHost(uint32_t code, const zkv3d::Guid& sender, const std::string& text);
// Sends the text itself as the payload, which the caller gives up: a text of megabytes is not
// copied once more.
bool SendTextToHost(uint32_t code, const zkv3d::Guid& sender, std::string&& text);

// The 3D view's device pixel ratio as the host answers code::kViewPixelRatio: 1 from a host
// that does not answer or has no message system, and for an answer that is no positive number.
double ViewPixelRatio();

// The names of the open scene's viewpoints and layers as the host answers code::kSceneNames;
// `answered` false from a host that does not answer or has no message system.
zkv3d::SceneNamesQuery SceneNames();

}  // namespace xui
