#include "actions/CLayerSwitchCmd.h"

#include <algorithm>
#include <vector>

#include "actions/CCustomCmdCtrl.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"

bool CLayerSwitchCmd::Switch(const std::string& layer) {
    const bool open = direction_ == Direction::kOpen;
    layers_[layer] = open;
    return xui::HostRecord().visibility->SetObjectHidden(layer, !open, true);
}

bool CLayerSwitchCmd::Run(const std::string& parameter) {
    if (xui::HostRecord().messages == nullptr || xui::HostRecord().visibility == nullptr)
        return false;
    const std::vector<std::string> pieces = xui::SplitText(',', parameter);
    if (pieces.empty())
        return false;
    const bool open = direction_ == Direction::kOpen;

    if (pieces.size() == 1) {
        // The names are collected first: the host call may not change the map under the loop.
        // They are switched in name order.
        std::vector<std::string> off;
        for (const auto& [layer, on] : layers_) {
            if (!on)
                off.push_back(layer);
        }
        std::sort(off.begin(), off.end());
        for (const std::string& layer : off) {
            if (!Switch(layer))
                return false;
        }
    } else {
        for (size_t i = 1; i < pieces.size(); ++i) {
            const std::string& layer = pieces[i];
            if (layers_.try_emplace(layer, open).second)
                continue;  // only remembered the first time
            if (!Switch(layer))
                return false;
        }
    }
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
