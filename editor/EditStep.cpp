/*
 * Brackets a run of edits between one BeginStep and one EndStep on the editor's history; editor_
 * turns null once ended, so the destructor after Finish or Cancel does nothing.
 */
#include "editor/EditStep.h"

#include "editor/CDlgMenuEditor.h"
#include "editor/UndoHistory.h"

namespace xui::editor {

EditStep::EditStep(CDlgMenuEditor& editor, std::string_view text) : editor_(&editor) {
    editor_->History().BeginStep(text);
}

EditStep::~EditStep() {
    Finish();
}

void EditStep::Finish() {
    if (editor_ == nullptr)
        return;
    editor_->History().EndStep(true);
    editor_ = nullptr;
}

void EditStep::Cancel() {
    if (editor_ == nullptr)
        return;
    editor_->History().EndStep(false);
    editor_ = nullptr;
}

}  // namespace xui::editor
