/*
 * Makes the built-in type objects once and hands out pointers to them.
 */
#include "actions/BuiltInTypes.h"

namespace xui {

BuiltInActionTypes& BuiltInTypes() {
    static BuiltInActionTypes types;
    return types;
}

std::vector<IScreenCustomCmdCfg*> RegisteredBuiltIns() {
    BuiltInActionTypes& t = BuiltInTypes();
    // Addresses of a static's members, so the registry can keep them without owning them.
    return {&t.viewPoint,   &t.layerSwitch, &t.openLayers, &t.closeLayers,
            &t.pipeClasses, &t.flyThrough,  &t.flash,      &t.openProperty,
            &t.labelSwitch, &t.makeHole,    &t.menuReturn};
}

}  // namespace xui
