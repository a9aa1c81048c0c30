#pragma once
#include <map>
#include <string>

#include "actions/CBuiltInCmd.h"
#include "platform/NameMap.h"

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
    bool Run(std::string parameter) override;
    // The remembered layers: name -> on, in name order.
    std::map<std::string, bool> Layers() const {
        return {layers_.Entries().begin(), layers_.Entries().end()};
    }

private:
    using LayerMap = xui::platform::NameMap<bool>;

    // Sets the remembered layer's entry and asks the host; the entry stays where it is whatever
    // the host call adds.
    bool Switch(LayerMap::Entry& layer);

    Direction direction_;
    // Looked up once for each name of a parameter, by a view of it: a hash keeps a long list of
    // names linear (a tree's comparisons and cache misses grew faster than the list), and one
    // that reads a slot and an entry, not a bucket and two nodes, keeps the cache misses of a
    // list of a hundred thousand names down.
    LayerMap layers_;
};
