/*
 * Turns a menu item with its subtree into a menu document for the clipboard, and such a document
 * back into an item. On the way out a deep copy is changed, not the item itself: its picture paths
 * are made full and pointed at stashed copies, then the copy is written as XML. On the way in the
 * document or the text goes through the XML reader. Both directions use a throwaway CMenuData,
 * which also carries the error text.
 */
#include "editor/ItemClipboard.h"

#include <map>
#include <set>

#include "core/FileFunctions.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuItemData.h"
#include "menudata/MenuFile.h"
#include "menudata/MenuXml.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace xui::editor {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// A path that names no place of its own: ".\a.png", "a.png", "pics/a.png" (not "/a", "\a" or
// "C:\a").
bool IsRelative(std::string_view path) {
    if (path.empty() || IsSeparator(path.front()))
        return false;
    // A drive letter without a separator, as in "C:a.png", counts as not relative too.
    return !(path.size() >= 2 && path[1] == ':');
}

// Drops one leading ".\" and adds a separator only where the folder lacks one: "D:/menu" and
// ".\a.png" give "D:/menu/a.png". An empty folder gives the bare path.
std::string Joined(const std::string& folder, std::string_view path) {
    if (path.size() >= 2 && path[0] == '.' && IsSeparator(path[1]))
        path.remove_prefix(2);
    if (folder.empty() || IsSeparator(folder.back()))
        return folder + std::string(path);
    return folder + "/" + std::string(path);
}

// Copies picture files into one folder, each file once, under names that stay apart.
class PictureStash {
public:
    explicit PictureStash(std::string folder) : folder_(std::move(folder)) {}

    // The copy's path, or `path` itself when it names no file or cannot be copied.
    std::string Keep(const std::string& path) {
        if (folder_.empty() || path.empty() || !FileExists(path))
            return path;
        if (auto known = kept_.find(path); known != kept_.end())
            return known->second;
        if (!made_) {
            EnsureFolder(folder_);
            made_ = true;
        }
        const std::string name = FreeName(FileName(path));
        const std::string copy = Joined(folder_, name);
        // A failed copy returns before anything is recorded, so the name stays free and a later
        // item with the same path tries again.
        if (!platform::CopyFileNoOverwrite(path, copy))
            return path;
        // Names are compared in ASCII upper case, so "A.png" and "a.png" count as the same name
        // and the second gets another one.
        taken_.insert(platform::ToUpperAscii(name));
        kept_.emplace(path, copy);
        return copy;
    }

private:
    // The file's own name, or a numbered one when another picture has it already.
    std::string FreeName(const std::string& name) const {
        return FreeFileName(name, [&](const std::string& candidate) {
            return taken_.count(platform::ToUpperAscii(candidate)) > 0 ||
                   platform::PathExists(Joined(folder_, candidate));
        });
    }

    std::string folder_;
    bool made_ = false;
    std::map<std::string, std::string> kept_;
    std::set<std::string> taken_;
};

// The path is made full before Keep sees it, so it still names the file when there is no stash or
// the copy fails. A relative path with no file in the menu's folder goes to Keep unchanged. The
// whole subtree shares one stash, so a path used by several items is copied once.
void PlacePictures(CMenuItemData* item, const std::string& menuFolder, PictureStash* stash) {
    for (std::string* path : {&item->normalPic, &item->hoverPic, &item->downPic}) {
        if (!menuFolder.empty() && IsRelative(*path)) {
            const std::string full = Joined(menuFolder, *path);
            if (FileExists(full))
                *path = full;
        }
        *path = stash->Keep(*path);
    }
    for (auto& child : item->children) {
        if (child != nullptr)
            PlacePictures(child.get(), menuFolder, stash);
    }
}

}  // namespace

bool ToClipboard(const CMenuItemData& item, const std::string& menuFolder, const std::string& stash,
                 ClipboardItem* out, std::string* error) {
    CMenuData scratch;
    auto copy = std::make_unique<CMenuItemData>();
    copy->DeepCopy(&item, false);
    copy->parent = nullptr;
    PictureStash pictures(stash);
    PlacePictures(copy.get(), menuFolder, &pictures);
    std::string document;
    if (!WriteXml(&document, scratch, copy.get())) {
        if (error != nullptr)
            *error = scratch.errorText;
        return false;
    }
    // Converted before the move below takes the bytes out of document; out is written only on
    // success.
    out->text = platform::GbkToUtf8(document);
    out->document = std::move(document);
    return true;
}

std::unique_ptr<CMenuItemData> FromClipboard(std::string_view document, std::string_view text,
                                             std::string* error) {
    CMenuData scratch;
    auto item = std::make_unique<CMenuItemData>();
    bool read = false;
    // A non-empty document decides alone: if it cannot be read, the text is not tried.
    if (!document.empty()) {
        read = ReadXml(document, scratch, item.get());
    } else if (!text.empty()) {
        // Plain text is UTF-8 whatever its declaration says.
        std::string marked(platform::kUtf8Bom);
        marked.append(text);
        read = ReadXml(marked, scratch, item.get());
    } else {
        scratch.errorText = kErrReadFailed;
    }
    if (!read) {
        if (error != nullptr)
            *error = scratch.errorText;
        return nullptr;
    }
    item->parent = nullptr;
    return item;
}

}  // namespace xui::editor
