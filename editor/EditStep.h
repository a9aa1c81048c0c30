#pragma once
#include <string_view>

namespace xui::editor {

class CDlgMenuEditor;

// One undoable step of the editor's open menu, for the length of a scope:
//
//     EditStep step(editor, "删除动作");
//     item->actions.erase(...);
//
// The menu's tree (every item with its fields and actions), the tree's expansion and the
// selected node are recorded when the step begins and again when it ends; when the menu changed
// in between, one entry named `text` goes onto the editor's undo stack, and undoing it puts back
// the tree, the panel's fields and the selection as they were. A step begun inside another
// belongs to the outer one; a step while no menu is open, or while an entry is being undone,
// records nothing.
class EditStep {
public:
    EditStep(CDlgMenuEditor& editor, std::string_view text);
    ~EditStep();
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

    // Ends the step now; the end of the scope then does nothing.
    void Finish();
    // Ends the step without an entry when it is the outermost: what changed stays, but is not
    // undoable on its own. Inside another step it ends as Finish does.
    void Cancel();

private:
    CDlgMenuEditor* editor_;
};

}  // namespace xui::editor
