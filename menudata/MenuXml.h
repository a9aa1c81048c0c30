#pragma once
#include <string>
#include <string_view>

#include "menudata/CMenuData.h"
#include "menudata/CMenuItemData.h"

// The menu document ("*.mnu" files and the menu buffers of project data): reader and writer.
// Documents are GBK (code page 936) without a byte-order mark (a character GBK cannot hold is
// written as an XML character reference); a document that starts with the UTF-8 byte-order
// mark is read as UTF-8.
namespace xui {

// The format version this program writes and reads.
inline constexpr int kMenuFormatVersion = 100;

// Failure texts left in the menu's errorText.
inline constexpr const char* kErrReadFailed = "读取文件失败!";
inline constexpr const char* kErrParseFailed = "解析文件失败!";
inline constexpr const char* kErrNotMenuFile = "不是有效的菜单配置文件.";
inline constexpr const char* kErrNewerVersion = "此文件是用更高版本的程序创建的,无法解析!";
inline constexpr const char* kErrNoMenuData = "此文件中不存在菜单配置数据.";
inline constexpr const char* kErrUnknownVersion = "未知的文件版本.";
inline constexpr const char* kErrBadMenuData = "解析菜单数据失败!";
// The reader refuses documents nested deeper than tinyxml2 allows, so the writer refuses to
// write them.
inline constexpr const char* kErrTooDeep = "菜单层次太深,无法保存.";

// The deepest a written document may nest elements and still be read back by tinyxml2.
int MaxDocumentDepth();
// True when the document of `item` stays within MaxDocumentDepth (about 47 levels below it).
bool FitsDocumentDepth(const CMenuItemData& item);

// What the editor asks before it makes a menu deeper, so that every menu it builds can be
// written and read back. Levels count from the menu's root (0); the top-level items are 1.
// The deepest level an item may lie at and still hold actions: 46.
int MaxMenuLevel();
// True when `item` lies at MaxMenuLevel or above, so it may hold actions. Only a menu file made
// elsewhere brings an item one level deeper (it reads, but refuses to write with actions there).
bool CanHoldActions(const CMenuItemData& item);
// True when a child of `item` still lies within MaxMenuLevel: the test before adding a level.
bool CanAddLevelBelow(const CMenuItemData& item);
// True when `subtree`, made a child of `parent`, keeps all its items within MaxMenuLevel: the
// test before pasting or moving an item with its children.
bool FitsBelow(const CMenuItemData& parent, const CMenuItemData& subtree);

// Prints the document of `item` and its subtree into `out` (GBK, no terminating zero byte).
// False for a null item, and with kErrTooDeep in the menu's errorText for a tree too deep.
bool WriteXml(std::string* out, CMenuData& menu, const CMenuItemData* item);

// Fills `root` from the document in `bytes` (up to its end or its first zero byte) and
// creates the items below it. On failure the menu's errorText tells why; a null root fails
// without a text.
bool ReadXml(std::string_view bytes, CMenuData& menu, CMenuItemData* root);
// ReadXml that parses the document as one whatever its size (a large one is otherwise read in
// pieces, with the same result), for comparing the two ways.
bool ReadXmlWhole(std::string_view bytes, CMenuData& menu, CMenuItemData* root);
// ReadXml that takes the bytes and frees them once decoded, for a caller that keeps none of
// them (a menu file read from disk).
bool ReadXmlTaking(std::string bytes, CMenuData& menu, CMenuItemData* root);

}  // namespace xui
