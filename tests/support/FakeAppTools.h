#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/support/HostLog.h"
#include "zkv3d/app_tools.h"

namespace xui::testing {

// The host's ZKV3D::APP implementation: scripted answers, every call logged.
class FakeAppTools : public ZKV3D::APP::IAppTools {
public:
    explicit FakeAppTools(HostLog* log) : log_(log) {}

    // What IsZK3DViewGridIndex answers (false until set).
    void SetGridIndex(bool grid) { grid_ = grid; }
    // What OpenSceneManager answers (true until set).
    void SetOpenSucceeds(bool succeeds) { openSucceeds_ = succeeds; }
    // Every SetObjLayerState call (layer, visible), in order.
    const std::vector<std::pair<std::string, bool>>& LayerStates() const { return layerStates_; }
    // True while the scene manager is open.
    bool IsOpen() const { return open_; }

    // IAppTools
    bool OpenSceneManager() override;
    void CloseSceneManager() override;
    bool IsZK3DViewGridIndex() override;
    void SetObjLayerState(const std::string& layer, bool visible) override;

private:
    HostLog* log_;
    bool grid_ = false;
    bool openSucceeds_ = true;
    bool open_ = false;
    std::vector<std::pair<std::string, bool>> layerStates_;
};

}  // namespace xui::testing
