#pragma once
#include <array>
#include <cstddef>

namespace xui {
class CMenuData;
class CMenuItemData;
}  // namespace xui

// Which commands of the editor's menu bar are enabled: one rule per command, applied each time
// one of its menus opens. Plain code, so the rules are tested without a window.
namespace xui::editor {

// The commands of the menu bar, in menu order.
enum class EditorCommand {
    // "文件(&F)"
    kNewMenu,
    kImportMenu,
    kSave,
    kExport,
    kChooseMenu,
    kDeleteMenu,
    // "编辑(&E)"
    kAddSubItem,
    kInsertItem,
    kCopyItem,
    kDeleteItem,
    kRenameItem,
    kCutItem,
    kCopyToClipboard,
    kPaste,
    kMoveUp,
    kMoveDown,
    kMoveTop,
    kMoveBottom,
    // "工具(&T)"
    kPreview,
    kRestoreDefault,
    kInsertExternal,
    kClearScreen,
    kButtonFont,
};
inline constexpr std::size_t kEditorCommandCount = 23;

// What the rules look at.
struct CommandContext {
    int libraryMenus = 0;       // menus in the library
    bool menuOpen = false;      // the editor has a current menu
    bool menuHasItems = false;  // ... with at least one top-level item
    bool itemCurrent = false;   // an item is current
    bool itemFirst = false;     // ... and is the first of its siblings
    bool itemLast = false;      // ... and is the last of its siblings
    bool previewed = false;     // a preview was made and not undone
};

// The context of a current menu and item (either may be null).
CommandContext ContextOf(const CMenuData* menu, const CMenuItemData* item, int libraryMenus,
                         bool previewed);
// True when the command is enabled in that context.
bool CommandEnabled(EditorCommand command, const CommandContext& context);
// Every command's state, indexed by the command.
std::array<bool, kEditorCommandCount> CommandStates(const CommandContext& context);

}  // namespace xui::editor
