#pragma once
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "zkv3d/view.h"

// Path, folder and text-list functions. Paths are UTF-8; "\" and "/" both separate, and joins
// use "/" except where a caller writes the ".\" form of menu files.
namespace xui {

// True only for a regular file that can be opened for reading (a folder is not a file).
bool FileExists(std::string_view path);
// The text after the last separator; empty when there is none ("C:\a\" gives "").
std::string FileName(std::string_view path);
// FileName cut before its last "."; empty when the path has no separator.
std::string FileTitle(std::string_view path);
// The text before the last separator; the path unchanged when there is none.
std::string FolderOf(std::string_view path);
// The folder of the plug-in's module file (no length limit). Computed once and kept; a failure
// returns false and keeps nothing, so the next call tries again.
bool ModuleFolder(std::string* folder);
// The menu folder: "Data/PublishData/UI" in the parent of the module's folder; false without a
// module folder.
bool MenuFolder(std::string* folder);
// 1: the folder existed; 0: it was created (with its missing parents; also when the final
// creation fails); 2: the path holds no separator and does not exist, or its parent gave 2.
int EnsureFolder(std::string_view path);
// Deletes a folder with everything in it (read-only entries included). Failures are not
// reported; callers test the folder's existence afterwards. An empty path deletes nothing.
void DeleteFolder(std::string_view path);
// Copies `file` to folder + "/" + FileName(file); false when that file exists (it is not
// overwritten) or the copy fails.
bool CopyIntoFolder(std::string_view file, std::string_view folder);
// True when `name` can name one folder here and on Windows alike, so a menu folder copies there:
// not empty; no control character and none of \ / : * ? " < > |; not ending in "." or " "
// (Windows drops those, so "." and ".." are refused too); and not a device name Windows
// reserves (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, COM or LPT with ¹ ² ³, CONIN$,
// CONOUT$) in any letter case, alone or before an extension ("nul.txt").
bool IsFolderName(std::string_view name);
// The desktop's folder chooser with the prompt "请选择目录:"; empty when cancelled.
std::string ChooseFolder(zkv3d::WindowHandle owner);

// The pieces between separators, in order, empty pieces included; the piece after the last
// separator (the whole text when there is none) only when it is not empty.
std::vector<std::string> SplitText(char separator, std::string_view text);
// The same pieces as views into `text`, nothing copied: a list of many pieces costs one vector.
std::vector<std::string_view> SplitTextViews(char separator, std::string_view text);
// Each element followed by the separator, then every trailing separator removed.
std::string JoinText(const std::vector<std::string>& list, char separator);

namespace testing {
// Makes ModuleFolder answer `folder` (empty: back to the real module folder). For tests that
// link the plug-in's code into their own program.
void OverrideModuleFolder(std::string_view folder);
}  // namespace testing

}  // namespace xui

// A binary file whose reads and writes report errors as results, never as exceptions.
class CDataFile {
public:
    CDataFile() = default;
    // Opens for reading (false when it cannot be opened).
    bool OpenRead(std::string_view path);
    // Creates or truncates for writing (false when it cannot be created).
    bool OpenWrite(std::string_view path);
    // The length of the open file in bytes (0 when none is open).
    std::size_t Length();
    // True only when exactly `count` bytes were read.
    bool ReadExact(void* buffer, std::size_t count);
    // True unless a file error occurred (the data is flushed).
    bool WriteAll(const void* buffer, std::size_t count);
    // Closes the file; false when the close (the final flush) failed.
    bool Close();

private:
    std::fstream file_;
};
