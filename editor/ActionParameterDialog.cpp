/*
 * Runs the parameter dialog modally and copies its result back. All values are handed over before
 * RunModal, since the dialog builds its middle part from them when it is first shown.
 */
#include "editor/ActionParameterDialog.h"

#include "editor/CDlgChooseAction.h"
#include "platform/Desktop.h"
#include "platform/WidgetHandle.h"

namespace xui {

bool RunActionParameterDialog(zkv3d::WindowHandle owner, const std::string& displayName,
                              std::string* text, const std::vector<std::string>& pathNames,
                              const zkv3d::SceneNamesQuery& sceneNames) {
    if (text == nullptr)
        return false;
    CDlgChooseAction dialog(platform::WidgetOf(owner));
    dialog.SetTypeName(displayName);
    dialog.SetParameter(*text);
    dialog.SetOpenedWithParameter(!text->empty());
    dialog.SetFlyThroughPathNames(pathNames);
    dialog.SetSceneNames(sceneNames);
    // Only 1, the value of QDialog::Accepted, counts as OK.
    if (platform::Desktop().RunModal(platform::HandleOf(&dialog)) != 1)
        return false;
    *text = dialog.Parameter();
    return true;
}

}  // namespace xui
