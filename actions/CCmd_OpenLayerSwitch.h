#pragma once
#include <map>
#include <string>

#include "actions/IScreenCustomCmdCfg.h"
#include "actions/LayerSwitchRule.h"

// The action type "打开图层" (command texts "XUI_OpenLayerSwitch,<name>,<layer>,<layer>...").
class CCmd_OpenLayerSwitch : public IScreenCustomCmdCfg {
public:
    static constexpr const char* kKey = "XUI_OpenLayerSwitch";
    static constexpr const char* kDisplayName = "打开图层";

    std::string GetTypeKey() override { return kKey; }
    std::string GetDisplayName() override { return kDisplayName; }
    bool NeedsParameters() override { return true; }
    bool EditParameters(zkv3d::WindowHandle owner, std::string* parameter) override;
    bool Execute(const std::string& commandText) override;

    // Shows the named layers (see LayerSwitchRule), then completes.
    bool Run(const std::string& parameter) { return rule_.Run(this, parameter); }
    // The remembered layers: name -> on.
    const std::map<std::string, bool>& Layers() const { return rule_.Layers(); }

private:
    xui::LayerSwitchRule rule_{xui::LayerSwitchRule::Direction::kOpen};
};
