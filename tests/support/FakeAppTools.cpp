/*
 * Answers the host's application calls from scripted flags, logging each call before any state
 * changes; a failed open leaves the scene manager marked closed, even if it was open before.
 */
#include "tests/support/FakeAppTools.h"

namespace xui::testing {

bool FakeAppTools::OpenSceneManager() {
    log_->Add("OpenSceneManager");
    open_ = openSucceeds_;
    return openSucceeds_;
}

void FakeAppTools::CloseSceneManager() {
    log_->Add("CloseSceneManager");
    open_ = false;
}

bool FakeAppTools::IsZK3DViewGridIndex() {
    log_->Add("IsZK3DViewGridIndex");
    return grid_;
}

void FakeAppTools::SetObjLayerState(const std::string& layer, bool visible) {
    log_->Add("SetObjLayerState " + layer + (visible ? " 1" : " 0"));
    layerStates_.emplace_back(layer, visible);
}

}  // namespace xui::testing
