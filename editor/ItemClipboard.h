#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace xui {
class CMenuItemData;
}

// A menu item on the clipboard, apart from any window: the item with its subtree, actions and
// pictures as a menu document (what a menu file holds, with the item as its root item), once
// under the editor's own MIME type as the bytes of a menu file, once as plain text. Reading
// takes either back, and refuses what is no menu item.
namespace xui::editor {

// The MIME type of a menu item on the clipboard: the bytes of a menu file (GBK).
inline constexpr const char* kMenuItemMimeType = "application/x-zkv3d-menu-item";
// The message of a paste when the clipboard holds no menu item.
inline constexpr const char* kNoItemToPaste = "剪贴板中没有菜单项,无法粘贴!";

struct ClipboardItem {
    std::string document;  // the menu document as a menu file holds it (GBK bytes)
    std::string text;      // the same document as UTF-8 text
};

// The clipboard's copy of `item` and its subtree. A picture path relative to `menuFolder` (the
// folder of the menu the item comes from, ".\a.png") is made a full path there. With a `stash`
// folder every picture file is copied into it (each file once, names kept apart) and the
// copy's paths point there, so that what was copied still has its pictures once the item, or
// its menu's folder, has changed; a picture that cannot be copied keeps its own path. False
// with the menu writer's reason in `error` when the item cannot be written.
bool ToClipboard(const CMenuItemData& item, const std::string& menuFolder, const std::string& stash,
                 ClipboardItem* out, std::string* error = nullptr);

// The item a clipboard holds: its document under kMenuItemMimeType when there is one, else its
// plain text read as a menu document. Null, with the reader's reason in `error`, when neither
// holds a menu item. The item comes with its subtree, its parent unset.
std::unique_ptr<CMenuItemData> FromClipboard(std::string_view document, std::string_view text,
                                             std::string* error = nullptr);

}  // namespace xui::editor
