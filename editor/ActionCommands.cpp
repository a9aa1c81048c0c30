/*
 * Holds the entries of the two context menus as constant tables and decides from a given context
 * whether a command is enabled. Nothing here keeps state, so the answer depends on the arguments
 * alone.
 */
#include "editor/ActionCommands.h"

namespace xui::editor {
namespace {

using enum ActionCommand;

constexpr ActionMenuEntry kReportMenu[] = {
    {kAdd, "添加(&A)..."},           {kModify, "修改(&E)..."}, {kDelete, "删除(&D)", true},
    {kMoveUp, "上移(&U)"},           {kMoveDown, "下移(&L)"},  {kMoveTop, "置顶(&T)"},
    {kMoveBottom, "置底(&B)", true}, {kRun, "执行(&P)"},
};
constexpr ActionMenuEntry kTypeListMenu[] = {{kUseType, "使用此动作(&A)..."}};

}  // namespace

std::span<const ActionMenuEntry> ReportMenuEntries() {
    return kReportMenu;
}

std::span<const ActionMenuEntry> TypeListMenuEntries() {
    return kTypeListMenu;
}

bool ActionCommandEnabled(ActionCommand command, const ActionContext& c) {
    const bool row = c.row >= 0;
    switch (command) {
        case kAdd:
        case kUseType:
            return c.itemCurrent;
        case kModify:
        case kDelete:
        case kRun:
            return row;
        case kMoveUp:
        case kMoveTop:
            return row && c.row != 0;
        case kMoveDown:
        case kMoveBottom:
            // Of three rows, row 2 is the last, as 2 + 1 equals 3, and cannot go down.
            return row && c.row + 1 != c.rows;
    }
    return false;
}

}  // namespace xui::editor
