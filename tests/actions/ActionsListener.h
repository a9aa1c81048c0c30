#pragma once
#include <string>

#include "zkv3d/listener.h"

namespace xui::testing {

// The plug-in listener's road for the actions, as the listener will run it: command texts
// (other than "MenuEditor") to ReceiveCommandText, the tick to the flash step, scene start-up
// to the flash definitions, and types going away to the registry when it exists. It also
// counts how deeply its OnEvent calls nest.
class ActionsListener : public IListenerEvent {
public:
    ActionsListener();

    zkv3d::ListenerRegistration* Registration() { return &registration_; }
    // The deepest nesting of OnEvent calls seen so far (1: no OnEvent ran inside another).
    int DeepestNesting() const { return deepest_; }
    // How often "MenuEditor" arrived (it would open the editor).
    int EditorRequests() const { return editorRequests_; }

    bool OnEvent(zkv3d::MessageRecord* message) override;
    bool OnReference(void* reference) override { return true; }

private:
    zkv3d::ListenerRegistration registration_;
    int depth_ = 0;
    int deepest_ = 0;
    int editorRequests_ = 0;
};

}  // namespace xui::testing
