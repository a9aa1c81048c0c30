#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "menudata/CMenuData.h"

// Menu files and menu folders on disk.
namespace xui {

// Failure texts of saving, left in the menu's errorText; where the disk said why, its cause
// follows in brackets (" (permission denied)", see platform/FileErrors.h).
inline constexpr const char* kErrEmptyMenu = "数据为空";
inline constexpr const char* kErrFolderExists = "此路径下已经存在和菜单同名的文件夹:";
inline constexpr const char* kErrUnknown = "未知错误";
inline constexpr const char* kErrNoData = "无数据.";
inline constexpr const char* kErrCannotCreate = "无法创建文件.";
inline constexpr const char* kErrWriteFailed = "写入过程中出现未知错误.";
// A menu name that cannot name one folder here and on Windows (IsFolderName).
inline constexpr const char* kErrBadFolderName = "菜单名称不能用作文件夹名:";
// A picture of the menu that could not be copied into the new folder, followed by its path and
// the cause in brackets.
inline constexpr const char* kErrPictureCopy = "复制图片文件失败:";

// Questions and messages of an interactive save.
inline constexpr const char* kAskReplaceFolder =
    "此路径下已经存在和菜单同名的文件夹,是否删除原文件夹?";
inline constexpr const char* kDeleteFailed = "删除失败";

// True when `name` can name a menu folder and its menu file here and on Windows alike:
// IsFolderName, and the menu file's name (the name and ".mnu") fits in one name of either file
// system (255 bytes of UTF-8 here, 255 UTF-16 units there). The editor asks it before a menu
// takes a name, so every menu it names can be saved.
bool IsMenuName(std::string_view name);

// `name`, or "title-2.ext", "title-3.ext", ...: the first file name that `taken` lets be, so that
// pictures of one name from different folders lie apart in one folder.
std::string FreeFileName(const std::string& name,
                         const std::function<bool(const std::string&)>& taken);

// Reads the menu file at `path` into the menu's root (cleared first, made when missing). On
// success, with `rebase` every picture path is moved onto the file's folder, and the root is
// named after the file's title. False with the reason in errorText (an unopenable file leaves
// errorText unchanged). What a save ended half-way left beside the file's folder is cleared
// first, so that a menu folder whose save was killed reads as it was.
bool LoadFile(CMenuData& menu, std::string_view path, bool rebase);

// Writes the menu folder parentFolder/<name>: the menu file <name>.mnu and a copy of every
// picture the menu uses, referred to as ".\<file name>". The folder is built beside the target,
// flushed to disk and exchanged with an existing one in one step, so a failure or a kill at any
// moment leaves the old folder or the new one, complete. An existing folder is replaced after
// the user agrees (always when `quiet`). What an earlier save ended half-way left beside the
// target is cleared first. False with the reason in errorText.
bool SaveToFolder(CMenuData& menu, std::string_view parentFolder, bool quiet);

}  // namespace xui
