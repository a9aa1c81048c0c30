#include "actions/CLayerSwitchCmd.h"

#include <algorithm>
#include <vector>

#include "actions/CCustomCmdCtrl.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"

bool CLayerSwitchCmd::Switch(LayerMap::Entry& layer) {
    const bool open = direction_ == Direction::kOpen;
    layer.second = open;
    return xui::HostRecord().visibility->SetObjectHidden(layer.first, !open, true);
}

bool CLayerSwitchCmd::Run(std::string parameter) {
    if (xui::HostRecord().messages == nullptr || xui::HostRecord().visibility == nullptr)
        return false;
    // Views of the parameter: a list of many names is not copied name by name.
    const std::vector<std::string_view> pieces = xui::SplitTextViews(',', parameter);
    if (pieces.empty())
        return false;
    const bool open = direction_ == Direction::kOpen;

    if (pieces.size() == 1) {
        // The names are collected first: the host call may not change the map under the loop.
        // They are switched in name order.
        std::vector<std::string> off;
        for (const auto& [layer, on] : layers_.Entries()) {
            if (!on)
                off.push_back(layer);
        }
        std::sort(off.begin(), off.end());
        for (const std::string& layer : off) {
            if (!Switch(*layers_.Find(layer)))
                return false;
        }
    } else {
        // A list switched again names its layers in the order they were first met.
        size_t next = 0;
        for (size_t i = 1; i < pieces.size(); ++i) {
            LayerMap::Entry* found = layers_.Find(pieces[i], &next);
            if (found == nullptr) {
                layers_.Add(std::string(pieces[i]), open);  // only remembered the first time
                continue;
            }
            if (!Switch(*found))
                return false;
        }
    }
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
