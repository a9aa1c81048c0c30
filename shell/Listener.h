#pragma once
#include "zkv3d/listener.h"

// The plug-in's listener: receives every host event and every message on the channel, the
// plug-in's own command texts included.
class CListener : public IListenerEvent {
public:
    // Fills the registration record: the listener identifier, the one channel, itself.
    CListener();
    CListener(const CListener&) = delete;
    CListener& operator=(const CListener&) = delete;

    // The record handed to AddListener and RemoveListener.
    zkv3d::ListenerRegistration* Registration() { return &registration_; }

    // Dispatches on the message code; answers true (false only when handling failed).
    bool OnEvent(zkv3d::MessageRecord* message) override;
    // Answers true.
    bool OnReference(void* reference) override { return true; }

private:
    bool Dispatch(zkv3d::MessageRecord& message);

    zkv3d::ListenerRegistration registration_;
};

namespace xui {

// The data kind of the menus in the host's project data, and the caption of their record.
inline constexpr const char* kMenuDataKindText = "{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}";
inline constexpr const char* kMenuDataCaption = "界面菜单数据";
// The message of a project save that could not store every menu; each such menu follows on a
// line of its own, with the reason.
inline constexpr const char* kMenusNotStored = "以下菜单无法保存到项目中:";
// The command text that shows the menu editor (compared ignoring case).
inline constexpr const char* kMenuEditorCommandText = "MenuEditor";

// The one listener, made on first use (registration, teardown or a message an action sends)
// and ended when the module unloads.
CListener& GetListener();

}  // namespace xui
