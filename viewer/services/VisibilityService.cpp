/*
 * Checks that a name is in the scene, logs the request with its result, and changes the scene
 * state only for known names.
 */
#include "viewer/services/VisibilityService.h"

namespace viewer {

bool VisibilityService::SetObjectHidden(const std::string& name, bool hidden, bool redraw) {
    std::string line = "hidden " + name + (hidden ? " 1" : " 0");
    if (!scene_->NamesSomething(name)) {
        log_->Write(line + " unknown");
        return false;
    }
    log_->Write(line);
    state_->SetHidden(name, hidden);
    if (redraw && redraw_)
        redraw_();
    return true;
}

}  // namespace viewer
