#include "menudata/MenuFile.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "core/StagedFolder.h"
#include "menudata/MenuXml.h"
#include "platform/Desktop.h"
#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace xui {

namespace {

// Picture paths in a saved menu file: ".\" and the file name, so a Windows reader resolves them.
constexpr const char* kRelativePrefix = ".\\";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The file name of a path; a path without any separator is a file name already.
std::string PictureFileName(std::string_view path) {
    const bool hasSeparator = path.find_first_of("/\\") != std::string_view::npos;
    return hasSeparator ? FileName(path) : std::string(path);
}

// Every picture path of the tree moved onto `folder`.
void Rebase(CMenuItemData* item, const std::string& folder) {
    for (std::string* path : {&item->normalPic, &item->hoverPic, &item->downPic}) {
        if (path->empty())
            continue;
        const std::string name = PictureFileName(*path);
        // A path ending in a separator names no file; it is left as it is.
        if (!name.empty())
            *path = folder + "/" + name;
    }
    for (auto& child : item->children) {
        if (child)
            Rebase(child.get(), folder);
    }
}

// The pictures a saved menu folder holds: each distinct source file once, under a file name
// of its own in the folder.
class PicturePlan {
public:
    struct Copy {
        std::string source;
        std::string fileName;
    };

    explicit PicturePlan(const std::string& menuFileName) { taken_.insert(Folded(menuFileName)); }

    // The file name the source gets in the folder; the same file always gets the same one.
    std::string Assign(const std::string& source) {
        const std::string identity = Identity(source);
        if (auto known = bySource_.find(identity); known != bySource_.end())
            return known->second;
        const std::string name = FreeName(PictureFileName(source));
        taken_.insert(Folded(name));
        bySource_.emplace(identity, name);
        copies_.push_back({source, name});
        return name;
    }

    const std::vector<Copy>& Copies() const { return copies_; }

private:
    // Names compare ignoring ASCII case, since the folder may be read on Windows too.
    static std::string Folded(std::string_view name) { return platform::ToUpperAscii(name); }

    // Two spellings of one file ("a/b.png", "a\b.png", "a/../a/b.png") are the same picture.
    static std::string Identity(const std::string& source) {
        std::error_code error;
        const std::filesystem::path canonical =
            std::filesystem::weakly_canonical(platform::NativePath(source), error);
        return error ? platform::NativePath(source) : canonical.string();
    }

    // `name`, or a numbered one when another picture has it already.
    std::string FreeName(const std::string& name) const {
        return FreeFileName(name,
                            [&](const std::string& n) { return taken_.count(Folded(n)) > 0; });
    }

    std::map<std::string, std::string> bySource_;
    std::set<std::string> taken_;
    std::vector<Copy> copies_;
};

// Points every picture path of the tree at its copy in the menu folder.
void PlanPictures(CMenuItemData* item, PicturePlan* plan) {
    std::string source;
    if (item->FirstPicture(&source)) {
        const std::string normal = kRelativePrefix + plan->Assign(source);
        // A hover or pressed picture of its own is copied too; otherwise the state shows the
        // normal picture.
        for (std::string* path : {&item->hoverPic, &item->downPic}) {
            const bool own = *path != source && !path->empty() && FileExists(*path);
            *path = own ? kRelativePrefix + plan->Assign(*path) : normal;
        }
        item->normalPic = normal;
    } else {
        item->normalPic.clear();
        item->hoverPic.clear();
        item->downPic.clear();
    }
    for (auto& child : item->children) {
        if (child)
            PlanPictures(child.get(), plan);
    }
}

// The parent folder without separators at its end (a leading "/" of an absolute path stays).
std::string TrimmedParent(std::string_view parent) {
    size_t end = parent.size();
    while (end > 1 && IsSeparator(parent[end - 1]))
        --end;
    return std::string(parent.substr(0, end));
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (IsSeparator(folder.back()))
        return folder + name;
    return folder + "/" + name;
}

// The folder holding the menu folder of a menu file ("UI" for "UI/A/A.mnu"); empty when the
// path does not tell.
std::string MenuFolderParent(std::string_view file) {
    const auto hasSeparator = [](std::string_view path) {
        return path.find_first_of("/\\") != std::string_view::npos;
    };
    if (!hasSeparator(file))
        return {};
    const std::string folder = FolderOf(file);
    return hasSeparator(folder) ? FolderOf(folder) : std::string(".");
}

bool Fail(CMenuData& menu, std::string text) {
    menu.errorText = std::move(text);
    return false;
}

// A failure text followed by its cause in words, as " (permission denied)".
std::string WithCause(const char* text, int error) {
    return std::string(text) + " (" + platform::FileErrorText(error) + ")";
}

void ShowError(bool quiet, const char* text) {
    if (quiet)
        return;
    platform::Desktop().ShowMessage(HostMainWindow(), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, platform::MessageIcon::kError,
                                    platform::MessageAnswer::kOk);
}

}  // namespace

bool IsMenuName(std::string_view name) {
    constexpr std::size_t kLongestName = 255;
    const std::string file = std::string(name) + ".mnu";
    // UTF-16 units: one for each character, two for those beyond U+FFFF (a four-byte lead).
    std::size_t units = 0;
    for (const char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return IsFolderName(name) && file.size() <= kLongestName && units <= kLongestName;
}

std::string FreeFileName(const std::string& name,
                         const std::function<bool(const std::string&)>& taken) {
    if (!taken(name))
        return name;
    const size_t dot = name.rfind('.');
    const std::string title = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    for (int number = 2;; ++number) {
        std::string candidate = title + "-" + std::to_string(number) + extension;
        if (!taken(candidate))
            return candidate;
    }
}

bool LoadFile(CMenuData& menu, std::string_view path, bool rebase) {
    if (menu.root) {
        menu.root->Clear();
    } else {
        menu.root = std::make_unique<CMenuItemData>();
    }
    // A save of this menu folder that ended half-way may have left its old folder aside.
    ClearStagedFolders(MenuFolderParent(path));
    CDataFile file;
    if (!file.OpenRead(path))
        return false;
    const size_t length = file.Length();
    // A zero byte after the content: an empty file reaches the parser as an empty document.
    std::string content(length + 1, '\0');
    if (!file.ReadExact(content.data(), length))
        return Fail(menu, kErrReadFailed);
    file.Close();
    if (!ReadXmlTaking(std::move(content), menu, menu.root.get()))
        return false;
    if (rebase) {
        const bool hasSeparator = path.find_first_of("/\\") != std::string_view::npos;
        // A bare file name lies in the working folder.
        Rebase(menu.root.get(), hasSeparator ? FolderOf(path) : std::string("."));
    }
    menu.root->name = FileTitle(path);
    return true;
}

bool SaveToFolder(CMenuData& menu, std::string_view parentFolder, bool quiet) {
    if (!menu.root || menu.root->children.empty())
        return Fail(menu, kErrEmptyMenu);
    const std::string name = menu.Name();
    // Checked before anything touches the disk: a name like "..\.." would otherwise point the
    // replacement at folders outside the chosen one.
    if (!IsFolderName(name))
        return Fail(menu, kErrBadFolderName + name);

    // Everything below works on a copy, so the menu keeps its own picture paths.
    CMenuData copy;
    copy.root->DeepCopy(menu.root.get(), false);
    const std::string menuFileName = name + ".mnu";
    PicturePlan plan(menuFileName);
    PlanPictures(copy.root.get(), &plan);
    std::string buffer;
    if (!WriteXml(&buffer, copy, copy.root.get())) {
        return Fail(menu, copy.errorText.empty() ? kErrUnknown : copy.errorText);
    }
    if (buffer.empty())
        return Fail(menu, kErrNoData);

    const std::string parent = TrimmedParent(parentFolder);
    const std::string target = JoinPath(parent, name);
    // What a save ended half-way left beside the target goes first; that may bring back the
    // old folder too.
    ClearStagedFolders(parent.empty() ? std::string(".") : parent);
    const bool exists = platform::PathExists(target);
    if (exists) {
        const bool replace =
            quiet || platform::Desktop().ShowMessage(
                         HostMainWindow(), kAskReplaceFolder, kApplicationTitle,
                         platform::MessageButtons::kYesNo, platform::MessageIcon::kQuestion,
                         platform::MessageAnswer::kNo) == platform::MessageAnswer::kYes;
        if (!replace)
            return Fail(menu, kErrFolderExists + name);
    } else if (!parent.empty()) {
        EnsureFolder(parent);
        // Made once more where it is still missing, to learn why it cannot be.
        int cause = 0;
        if (!platform::IsFolder(parent) && !platform::MakeFolder(parent, &cause))
            return Fail(menu, WithCause(kErrCannotCreate, cause));
    }

    // The new folder is built beside the target and takes its place in one step when complete.
    CStagedFolder staging;
    int cause = 0;
    if (!staging.Begin(target, &cause))
        return Fail(menu, WithCause(kErrCannotCreate, cause));
    for (const PicturePlan::Copy& picture : plan.Copies()) {
        int error = 0;
        if (!platform::CopyFileNoOverwrite(picture.source,
                                           JoinPath(staging.Path(), picture.fileName), &error))
            return Fail(menu, kErrPictureCopy + picture.source + " (" +
                                  platform::FileErrorText(error) + ")");
    }
    platform::WriteFailure failure = platform::WriteFailure::kNone;
    if (!platform::WriteNewFileDurably(JoinPath(staging.Path(), menuFileName), buffer, &failure,
                                       &cause)) {
        return Fail(menu,
                    WithCause(failure == platform::WriteFailure::kCannotCreate ? kErrCannotCreate
                                                                               : kErrWriteFailed,
                              cause));
    }
    if (staging.Commit())
        return true;
    if (!exists)
        return Fail(menu, kErrCannotCreate);
    ShowError(quiet, kDeleteFailed);
    return Fail(menu, kErrFolderExists + name);
}

}  // namespace xui
