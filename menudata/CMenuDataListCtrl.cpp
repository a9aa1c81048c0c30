#include "menudata/CMenuDataListCtrl.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "core/Singleton.h"
#include "menudata/MenuXml.h"
#include "platform/Guid.h"

namespace xui {

namespace {

constinit SingletonHolder<CMenuDataListCtrl> libraryHolder;

struct MenuDestroyingObserver {
    const void* owner;
    uint64_t serial;  // tells a notice removed (or replaced) during an announcement from a live one
    MenuDestroyingNotice notice;
};
std::vector<MenuDestroyingObserver> observers;
uint64_t lastSerial = 0;

void AnnounceDestroying(const CMenuData* menu) {
    if (menu == nullptr || observers.empty())
        return;
    // A notice may add or remove observers, itself included: each one of the observers of the
    // moment is looked up again before it is told, and told through a copy of its notice.
    std::vector<uint64_t> serials;
    serials.reserve(observers.size());
    for (const MenuDestroyingObserver& observer : observers)
        serials.push_back(observer.serial);
    for (const uint64_t serial : serials) {
        const auto found = std::find_if(observers.begin(), observers.end(),
                                        [serial](const auto& o) { return o.serial == serial; });
        if (found == observers.end())
            continue;
        const MenuDestroyingNotice notice = found->notice;
        notice(menu);
    }
}

}  // namespace

void AddMenuDestroyingObserver(const void* owner, MenuDestroyingNotice notice) {
    if (!notice) {
        RemoveMenuDestroyingObserver(owner);
        return;
    }
    const auto found = std::find_if(observers.begin(), observers.end(),
                                    [owner](const auto& o) { return o.owner == owner; });
    if (found != observers.end()) {
        *found = {owner, ++lastSerial, std::move(notice)};
        return;
    }
    observers.push_back({owner, ++lastSerial, std::move(notice)});
}

void RemoveMenuDestroyingObserver(const void* owner) {
    std::erase_if(observers, [owner](const auto& o) { return o.owner == owner; });
}

CMenuDataListCtrl* GetMenuLibrary(bool destroy, bool peek) {
    return libraryHolder.Access(destroy, peek, [](CMenuDataListCtrl& library) { library.Clear(); });
}

CMenuDataListCtrl::~CMenuDataListCtrl() {
    Clear();
}

CMenuData* CMenuDataListCtrl::CreateMenu(std::string_view name) {
    if (HasMenu(name))
        return nullptr;
    auto menu = std::make_unique<CMenuData>();
    menu->root->name = name;
    slots_.push_back(std::move(menu));
    return slots_.back().get();
}

bool CMenuDataListCtrl::AddMenu(std::unique_ptr<CMenuData>& menu) {
    if (!menu || HasMenu(menu->Name()))
        return false;
    slots_.push_back(std::move(menu));
    return true;
}

bool CMenuDataListCtrl::HasMenu(std::string_view name) const {
    return FindMenu(name) != nullptr;
}

CMenuData* CMenuDataListCtrl::FindMenu(std::string_view name) const {
    for (const auto& menu : slots_) {
        if (menu && menu->root && menu->root->name == name)
            return menu.get();
    }
    return nullptr;
}

CMenuData* CMenuDataListCtrl::MenuAt(int index) const {
    if (index < 0)
        return nullptr;
    for (const auto& menu : slots_) {
        if (menu && index-- == 0)
            return menu.get();
    }
    return nullptr;
}

int CMenuDataListCtrl::MenuCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const auto& menu) { return menu != nullptr; }));
}

bool CMenuDataListCtrl::RemoveMenu(std::string_view name) {
    for (auto& menu : slots_) {
        if (menu && menu->Name() == name) {
            AnnounceDestroying(menu.get());
            menu.reset();
            return true;
        }
    }
    return false;
}

void CMenuDataListCtrl::Clear() {
    for (const auto& menu : slots_)
        AnnounceDestroying(menu.get());
    slots_.clear();
    unread_.clear();
}

bool CMenuDataListCtrl::SaveToProject(zkv3d::ProjectDataRecord* project,
                                      std::vector<const CMenuData*>* notStored) const {
    if (MenuCount() == 0 && unread_.empty())
        return true;
    // Child records are filled in order and keep what the host put into them; those left over
    // once everything was stored go.
    size_t stored = 0;
    for (const auto& menu : slots_) {
        if (!menu || !menu->root)
            continue;
        std::string document;
        if (!WriteXml(&document, *menu, menu->root.get())) {
            if (notStored != nullptr)
                notStored->push_back(menu.get());
            continue;
        }
        if (project->children.size() <= stored)
            project->children.resize(stored + 1);
        zkv3d::ProjectDataRecord& record = project->children[stored++];
        // The caption is the menu's name (set, not appended, so saving into the same record
        // again gives the same caption).
        record.name = menu->Name();
        record.id = platform::NewGuid();
        record.buffers.resize(1);
        record.buffers[0].assign(document.begin(), document.end());
    }
    project->children.resize(stored);
    // What an older program cannot read goes back as it came: a newer program reads it again.
    project->children.insert(project->children.end(), unread_.begin(), unread_.end());
    return true;
}

bool CMenuDataListCtrl::LoadFromProject(const zkv3d::ProjectDataRecord& project) {
    // The names taken, and per read name the last number its suffix took: a project of many
    // menus of one name would otherwise search the library for every number of every menu.
    // Nothing leaves the library while loading, so numbers below the last one stay taken.
    std::unordered_set<std::string> taken;
    for (const auto& menu : slots_) {
        if (menu && menu->root)
            taken.insert(menu->root->name);
    }
    std::unordered_map<std::string, int> lastNumber;
    for (const zkv3d::ProjectDataRecord& record : project.children) {
        if (record.buffers.empty() || record.buffers[0].empty()) {
            unread_.push_back(record);
            continue;
        }
        auto menu = std::make_unique<CMenuData>();
        const auto& buffer = record.buffers[0];
        const std::string_view bytes(reinterpret_cast<const char*>(buffer.data()), buffer.size());
        if (!ReadXml(bytes, *menu, menu->root.get())) {
            unread_.push_back(record);
            continue;
        }
        const std::string read = menu->Name();
        if (taken.count(read)) {
            int& number = lastNumber[read];
            do {
                menu->root->name = read + kProjectNameSuffix + std::to_string(++number);
            } while (taken.count(menu->root->name));
        }
        taken.insert(menu->root->name);
        slots_.push_back(std::move(menu));
    }
    return true;
}

}  // namespace xui
