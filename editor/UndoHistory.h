#pragma once
#include <QString>
#include <QUndoStack>

#include <optional>
#include <string_view>

#include "editor/UndoState.h"

namespace xui {
class CMenuData;
}

namespace xui::editor {

class CDlgMenuEditor;

// The history of the open menu: one QUndoStack whose entries each take the menu from the state
// before a step to the state after it. Steps are made by EditStep (editor/EditStep.h); typing in
// a field makes one step that ends when the field is left. Opening another menu, and writing the
// menu to disk or deleting it, start a fresh history.
class UndoHistory {
public:
    explicit UndoHistory(CDlgMenuEditor& editor);
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    QUndoStack& Stack() { return stack_; }
    const QUndoStack& Stack() const { return stack_; }

    // A step begins / ends (EditStep calls these). Steps begun while one is open belong to the
    // outer one; the outermost, when it ends with `keep` and the menu changed, becomes one entry.
    void BeginStep(std::string_view text);
    void EndStep(bool keep);
    // A change is about to be typed into `field`: the first change opens a typing step, which
    // the next change of another field, the field's leaving or any other step ends.
    void Typing(const void* field, std::string_view text);
    // Ends an open typing step, making it one entry when the menu changed.
    void EndTyping();
    // Forgets every entry and any open step: the next step starts from the menu as it is. The
    // number of entries kept from then on follows the menu's size (StepLimitFor); the oldest go
    // first.
    void Fresh();

    // Takes back the last entry / does the last taken back again (an open typing step is ended
    // first, so it is what goes back).
    void Undo();
    void Redo();
    // True while an entry puts a state back: nothing done then is a step.
    bool Restoring() const { return restoring_; }

    // Puts a state back into the editor (the entries call this).
    void Apply(const EditorState& state);

private:
    // The editor's state now; the tree is the last one kept when the menu still equals it.
    EditorState Take() const;
    bool Changed(const EditorState& before) const;
    // The entry at `index` keeps the view the editor shows now as that of its state after
    // (`after`) or before the step, when the menu is that state.
    void KeepView(int index, bool after);
    void Push(const QString& text, EditorState before);

    CDlgMenuEditor& editor_;
    QUndoStack stack_;
    // The open step: how deep steps are nested, its text, the state it began from, and the
    // history's generation it began in (a fresh history makes it void).
    int depth_ = 0;
    QString text_;
    std::optional<EditorState> before_;
    const CMenuData* menu_ = nullptr;
    // The open typing step and its field.
    const void* typingField_ = nullptr;
    QString typingText_;
    std::optional<EditorState> typingBefore_;
    // The tree of the last state taken or put back, shared by the next state that equals it.
    mutable std::shared_ptr<const CMenuItemData> last_;
    bool restoring_ = false;
};

}  // namespace xui::editor
