/*
 * Decides which menu commands are available, in two stages. The pointers to the current menu and
 * item are first reduced to a few plain facts, and each command is then answered from those facts
 * alone, so the rules never touch a menu or an item. Nothing is stored between calls, so a context
 * goes stale once the menu or the current item changes and has to be built again.
 */
#include "editor/CommandStates.h"

#include "menudata/CMenuData.h"
#include "menudata/CMenuItemData.h"

namespace xui::editor {

CommandContext ContextOf(const CMenuData* menu, const CMenuItemData* item, int libraryMenus,
                         bool previewed) {
    CommandContext context;
    context.libraryMenus = libraryMenus;
    context.previewed = previewed;
    context.menuOpen = menu != nullptr;
    // Null children are skipped, so a root holding nothing but nulls counts as a menu without
    // items.
    if (menu != nullptr && menu->root != nullptr) {
        for (const auto& child : menu->root->children) {
            if (child != nullptr) {
                context.menuHasItems = true;
                break;
            }
        }
    }
    if (item != nullptr) {
        context.itemCurrent = true;
        // First and last count positions in the parent's child list; an item without a parent
        // is both.
        const int index = item->IndexInParent();
        // With three siblings, index 2 gives 2 + 1 >= 3, so the item is last; an only child is
        // both first and last.
        const int count = item->parent != nullptr ? int(item->parent->children.size()) : 1;
        context.itemFirst = index == 0;
        context.itemLast = index + 1 >= count;
    }
    return context;
}

bool CommandEnabled(EditorCommand command, const CommandContext& c) {
    switch (command) {
        case EditorCommand::kExport:
        case EditorCommand::kChooseMenu:
            return c.libraryMenus > 0;
        case EditorCommand::kDeleteMenu:
        case EditorCommand::kInsertExternal:
            return c.menuOpen;
        case EditorCommand::kCopyItem:
        case EditorCommand::kDeleteItem:
        case EditorCommand::kRenameItem:
        case EditorCommand::kCutItem:
        case EditorCommand::kCopyToClipboard:
            return c.itemCurrent;
        case EditorCommand::kMoveUp:
        case EditorCommand::kMoveTop:
            return c.itemCurrent && !c.itemFirst;
        case EditorCommand::kMoveDown:
        case EditorCommand::kMoveBottom:
            return c.itemCurrent && !c.itemLast;
        case EditorCommand::kPreview:
            return c.menuOpen && c.menuHasItems;
        case EditorCommand::kRestoreDefault:
            return c.previewed;
        case EditorCommand::kNewMenu:
        case EditorCommand::kImportMenu:
        case EditorCommand::kSave:
        case EditorCommand::kAddSubItem:
        case EditorCommand::kInsertItem:
        case EditorCommand::kPaste:
        case EditorCommand::kClearScreen:
        case EditorCommand::kButtonFont:
            return true;
    }
    // Reached only by a value that matches no case above, which counts as enabled.
    return true;
}

std::array<bool, kEditorCommandCount> CommandStates(const CommandContext& context) {
    std::array<bool, kEditorCommandCount> states{};
    // The cast needs the enumerators to run from 0 without gaps and kEditorCommandCount to match
    // them.
    for (std::size_t i = 0; i < kEditorCommandCount; ++i)
        states[i] = CommandEnabled(static_cast<EditorCommand>(i), context);
    return states;
}

}  // namespace xui::editor
