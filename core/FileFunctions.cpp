#include "core/FileFunctions.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace xui {
namespace {

struct ModuleFolderState {
    std::optional<std::string> kept;      // the module folder once it was found
    std::optional<std::string> override;  // a test's folder
};
ModuleFolderState& ModuleState() {
    static ModuleFolderState state;
    return state;
}

size_t LastSeparator(std::string_view path) {
    return path.find_last_of("\\/");
}

// Windows opens a device, not a file, for these names, whatever follows them after a ".".
bool IsReservedDeviceName(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    // "NUL .txt" is the device too: blanks before the extension are dropped.
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    static constexpr std::string_view kDevices[] = {"CON", "PRN",    "AUX",
                                                    "NUL", "CONIN$", "CONOUT$"};
    for (const std::string_view device : kDevices) {
        if (platform::EqualsNoCase(stem, device))
            return true;
    }
    if (stem.size() < 4)
        return false;
    const std::string_view prefix = stem.substr(0, 3);
    if (!platform::EqualsNoCase(prefix, "COM") && !platform::EqualsNoCase(prefix, "LPT"))
        return false;
    const std::string_view number = stem.substr(3);
    static constexpr std::string_view kSuperscripts[] = {"\u00B9", "\u00B2", "\u00B3"};
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
           std::find(std::begin(kSuperscripts), std::end(kSuperscripts), number) !=
               std::end(kSuperscripts);
}

}  // namespace

bool FileExists(std::string_view path) {
    return platform::IsReadableFile(path);
}

std::string FileName(std::string_view path) {
    const size_t sep = LastSeparator(path);
    if (sep == std::string_view::npos)
        return {};
    return std::string(path.substr(sep + 1));
}

std::string FileTitle(std::string_view path) {
    const std::string name = FileName(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name;
    return name.substr(0, dot);
}

std::string FolderOf(std::string_view path) {
    const size_t sep = LastSeparator(path);
    if (sep == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(0, sep));
}

bool ModuleFolder(std::string* folder) {
    ModuleFolderState& state = ModuleState();
    if (state.override) {
        *folder = *state.override;
        return true;
    }
    if (!state.kept) {
        // An address inside this code: the module's own file when it is loaded as the plug-in,
        // the program's file when the code is linked into a program.
        const std::string file =
            platform::ModulePathOf(reinterpret_cast<const void*>(&ModuleFolder));
        if (file.empty() || LastSeparator(file) == std::string::npos)
            return false;
        state.kept = FolderOf(file);
    }
    *folder = *state.kept;
    return true;
}

bool MenuFolder(std::string* folder) {
    std::string moduleFolder;
    if (!ModuleFolder(&moduleFolder))
        return false;
    *folder = FolderOf(moduleFolder) + "/Data/PublishData/UI";
    return true;
}

int EnsureFolder(std::string_view path) {
    if (platform::IsFolder(path))
        return 1;
    const size_t sep = LastSeparator(path);
    if (sep == std::string_view::npos)
        return 2;
    const std::string_view parent = path.substr(0, sep);
    // An empty parent is the root of an absolute path, which always exists.
    if (!parent.empty() && !platform::IsFolder(parent) && EnsureFolder(parent) == 2)
        return 2;
    platform::MakeFolder(path);
    return 0;
}

void DeleteFolder(std::string_view path) {
    if (path.empty())
        return;
    const std::string folder(path);
    std::vector<std::string> names;
    if (platform::ListFolder(folder, &names)) {
        for (const std::string& name : names) {
            const std::string entry = folder + "/" + name;
            platform::MakeWritable(entry);
            // IsFolder follows links; a link to a folder is removed as a link, never entered.
            if (platform::IsFolder(entry) && !platform::RemoveFile(entry)) {
                DeleteFolder(entry);
            } else {
                platform::RemoveFile(entry);
            }
        }
    }
    platform::RemoveEmptyFolder(folder);
}

bool CopyIntoFolder(std::string_view file, std::string_view folder) {
    return platform::CopyFileNoOverwrite(file, std::string(folder) + "/" + FileName(file));
}

bool IsFolderName(std::string_view name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ')
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    }
    return !IsReservedDeviceName(name);
}

std::string ChooseFolder(zkv3d::WindowHandle owner) {
    return platform::Desktop().ChooseFolder(owner, "请选择目录:", std::string());
}

std::vector<std::string_view> SplitTextViews(char separator, std::string_view text) {
    // Not counted first: std::count reads a byte at a time, which for a text of megabytes
    // with few separators cost more than the vector's growth (its views are small to move).
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t sep = text.find(separator); sep != std::string_view::npos;
         sep = text.find(separator, start)) {
        pieces.push_back(text.substr(start, sep - start));
        start = sep + 1;
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> SplitText(char separator, std::string_view text) {
    const std::vector<std::string_view> views = SplitTextViews(separator, text);
    return {views.begin(), views.end()};
}

std::string JoinText(const std::vector<std::string>& list, char separator) {
    std::string text;
    for (const std::string& element : list) {
        text += element;
        text += separator;
    }
    while (!text.empty() && text.back() == separator)
        text.pop_back();
    return text;
}

namespace testing {
void OverrideModuleFolder(std::string_view folder) {
    ModuleFolderState& state = ModuleState();
    if (folder.empty()) {
        state.override.reset();
    } else {
        state.override = std::string(folder);
    }
}
}  // namespace testing

}  // namespace xui

bool CDataFile::OpenRead(std::string_view path) {
    if (file_.is_open())
        file_.close();
    file_.clear();
    // A folder opens for reading too on Linux; only a regular file is a data file.
    if (!xui::platform::IsReadableFile(path))
        return false;
    file_.open(xui::platform::NativePath(path), std::ios::in | std::ios::binary);
    return file_.is_open();
}

bool CDataFile::OpenWrite(std::string_view path) {
    if (file_.is_open())
        file_.close();
    file_.clear();
    if (xui::platform::IsFolder(path))
        return false;
    file_.open(xui::platform::NativePath(path), std::ios::out | std::ios::trunc | std::ios::binary);
    return file_.is_open();
}

std::size_t CDataFile::Length() {
    if (!file_.is_open())
        return 0;
    file_.clear();
    const auto here = file_.tellg();
    file_.seekg(0, std::ios::end);
    const auto end = file_.tellg();
    file_.seekg(here);
    if (end < 0 || !file_) {
        file_.clear();
        return 0;
    }
    return std::size_t(end);
}

bool CDataFile::ReadExact(void* buffer, std::size_t count) {
    if (!file_.is_open())
        return false;
    if (count == 0)
        return true;
    file_.read(static_cast<char*>(buffer), std::streamsize(count));
    const bool exact = std::size_t(file_.gcount()) == count;
    // A short read leaves the stream failed; later calls start from a clean state.
    file_.clear();
    return exact;
}

bool CDataFile::WriteAll(const void* buffer, std::size_t count) {
    if (!file_.is_open())
        return false;
    file_.write(static_cast<const char*>(buffer), std::streamsize(count));
    file_.flush();
    const bool ok = bool(file_);
    file_.clear();
    return ok;
}

bool CDataFile::Close() {
    if (!file_.is_open())
        return true;
    file_.close();
    const bool ok = bool(file_);
    file_.clear();
    return ok;
}
