#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menudata/CMenuData.h"
#include "zkv3d/project_data.h"

namespace xui {

// The process-wide library of menus: an ordered list of owned menus with unique names
// (compared exactly). A removed menu leaves an empty slot until the library is cleared;
// indexes count the menus only.
class CMenuDataListCtrl {
public:
    CMenuDataListCtrl() = default;
    CMenuDataListCtrl(const CMenuDataListCtrl&) = delete;
    CMenuDataListCtrl& operator=(const CMenuDataListCtrl&) = delete;
    ~CMenuDataListCtrl();

    // A new menu of that name, appended; null when the name is taken.
    CMenuData* CreateMenu(std::string_view name);
    // Appends the menu and owns it from then on; false (the caller keeps it) for a null menu
    // or a taken name.
    bool AddMenu(std::unique_ptr<CMenuData>& menu);
    // True when a menu of exactly that name is in the library.
    bool HasMenu(std::string_view name) const;
    // The menu of that name, or null.
    CMenuData* FindMenu(std::string_view name) const;
    // The menu at `index` among the menus, or null when the index is out of range.
    CMenuData* MenuAt(int index) const;
    // The number of menus.
    int MenuCount() const;
    // Destroys the menu of that name; false when there is none. Callers drop their references
    // first.
    bool RemoveMenu(std::string_view name);
    // Destroys every menu and empties the list; the unread records go too.
    void Clear();

    // Stores every menu as one child record of `project` (a new identifier, the menu's name and
    // its document as the one buffer), in library order, then every unread record as it was
    // read. A menu whose document cannot be written (too deep to be read back) gets no record,
    // never an empty one: it goes into `notStored`, when given, with the reason in its
    // errorText. A library without menus and unread records leaves the record untouched. True:
    // the record holds what could be stored.
    bool SaveToProject(zkv3d::ProjectDataRecord* project,
                       std::vector<const CMenuData*>* notStored = nullptr) const;
    // Adds the menus stored in the child records of `project`, and a taken name gets the suffix
    // "-从项目中加载<n>". A record that holds no menu this program can read (damaged, nested
    // too deep, written by a newer version, without a document) is kept as it is, so that the
    // next save writes it back unchanged.
    bool LoadFromProject(const zkv3d::ProjectDataRecord& project);
    // The records LoadFromProject kept because it could not read them, in the order it met them.
    const std::vector<zkv3d::ProjectDataRecord>& UnreadRecords() const { return unread_; }

private:
    std::vector<std::unique_ptr<CMenuData>> slots_;
    std::vector<zkv3d::ProjectDataRecord> unread_;
};

// Told of each menu right before a library destroys it (RemoveMenu, Clear), so that a holder of
// references to library menus (the on-screen menu, the editor) drops them.
using MenuDestroyingNotice = std::function<void(const CMenuData* menu)>;
// Adds the notice of `owner`, the object holding the references; adding again for the same owner
// replaces its notice. Notices are told in the order their owners were first added.
void AddMenuDestroyingObserver(const void* owner, MenuDestroyingNotice notice);
// Ends the notice of `owner` (nothing when it has none). A notice removed while the library is
// telling the others, its own included, is not told again.
void RemoveMenuDestroyingObserver(const void* owner);

// The suffix format of menus loaded from a project under a name already taken.
inline constexpr const char* kProjectNameSuffix = "-从项目中加载";

// The process-wide library. peek: the object or null, nothing made; destroy: every menu is
// destroyed, then the library, and null returned; neither: made empty when absent.
CMenuDataListCtrl* GetMenuLibrary(bool destroy = false, bool peek = false);

}  // namespace xui
