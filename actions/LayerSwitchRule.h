#pragma once
#include <map>
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

namespace xui {

// What the three layer types do, each with its own map of remembered layers. The first piece
// of a parameter is not a layer name. A parameter of one piece acts on every remembered layer
// whose entry is off; with more pieces, the pieces from the second on are layer names: a name
// met for the first time is only remembered, a remembered one is switched.
class LayerSwitchRule {
public:
    enum class Direction { kOpen, kClose };

    explicit LayerSwitchRule(Direction direction) : direction_(direction) {}

    // Switches the layers of `parameter` and completes for `type`; false (not taken) without the
    // host's services, for an empty parameter, or when the host fails to switch a layer.
    bool Run(IScreenCustomCmdCfg* type, const std::string& parameter);
    // The remembered layers: name -> on.
    const std::map<std::string, bool>& Layers() const { return layers_; }

private:
    bool Switch(const std::string& layer);

    Direction direction_;
    std::map<std::string, bool> layers_;
};

}  // namespace xui
