#pragma once
#include <span>

// The commands on the current item's actions (the five buttons and the two context menus of the
// action column) and the rules that enable them. Plain code, so the rules are tested without a
// window.
namespace xui::editor {

enum class ActionCommand {
    kAdd,         // "添加(&A)..." and the add button
    kModify,      // "修改(&E)..." and the modify button
    kDelete,      // "删除(&D)" and the delete button
    kMoveUp,      // "上移(&U)" and the up button
    kMoveDown,    // "下移(&L)" and the down button
    kMoveTop,     // "置顶(&T)"
    kMoveBottom,  // "置底(&B)"
    kRun,         // "执行(&P)"
    kUseType,     // "使用此动作(&A)..." of the type list: adds an action of the entry
};

// One entry of a context menu, with a separator line after it or not.
struct ActionMenuEntry {
    ActionCommand command;
    const char* caption;
    bool separatorAfter = false;
};

// The report's menu "编辑动作" and the type list's menu "添加动作", in order.
inline constexpr const char* kReportMenuTitle = "编辑动作";
inline constexpr const char* kTypeListMenuTitle = "添加动作";
std::span<const ActionMenuEntry> ReportMenuEntries();
std::span<const ActionMenuEntry> TypeListMenuEntries();

// What the rules look at.
struct ActionContext {
    bool itemCurrent = false;  // an item is current
    int row = -1;              // the index of the focused row naming an action, -1 for none
    int rows = 0;              // the rows of the report
};

// True when the command is enabled in that context. The buttons follow the same rules, except
// that their row buttons also wait for a row to be focused after the tree selection changed.
bool ActionCommandEnabled(ActionCommand command, const ActionContext& context);

}  // namespace xui::editor
