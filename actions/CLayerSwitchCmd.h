#pragma once
#include <map>
#include <string>
#include <unordered_map>

#include "actions/CBuiltInCmd.h"

// What the three layer types do, each with its own map of remembered layers: the open types show
// layers, close layers hides them. The first piece of a parameter is not a layer name. A
// parameter of one piece acts on every remembered layer whose entry is off; with more pieces, the
// pieces from the second on are layer names: a name met for the first time is only remembered, a
// remembered one is switched.
class CLayerSwitchCmd : public CBuiltInCmd {
public:
    enum class Direction { kOpen, kClose };

    CLayerSwitchCmd(const char* key, const char* displayName, Direction direction)
        : CBuiltInCmd(key, displayName, Parameter::kEntered), direction_(direction) {}

    // Switches the layers of `parameter`, then completes; false (not taken) without the host's
    // services, for an empty parameter, or when the host fails to switch a layer.
    bool Run(const std::string& parameter) override;
    // The remembered layers: name -> on, in name order.
    std::map<std::string, bool> Layers() const { return {layers_.begin(), layers_.end()}; }

private:
    bool Switch(const std::string& layer);

    Direction direction_;
    // Looked up once for each name of a parameter: a hash keeps a long list of names linear,
    // where a tree's comparisons and cache misses grew faster than the list.
    std::unordered_map<std::string, bool> layers_;
};
