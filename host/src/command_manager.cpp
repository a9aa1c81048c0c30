/*
 * Keeps named callbacks in the order of their first registration and runs them by exact name.
 */
#include "zkv3d/command_manager.h"

CZK3DViewCommandManager* CZK3DViewCommandManager::GetInstance() {
    static CZK3DViewCommandManager instance;
    return &instance;
}

bool CZK3DViewCommandManager::RegisterCommand(const std::string& name, Callback callback) {
    if (name.empty() || callback == nullptr)
        return false;
    // A taken name gets the new callback in place, so names stay unique and keep their position in
    // Commands().
    for (Entry& e : entries_) {
        if (e.name == name) {
            e.callback = callback;
            return true;
        }
    }
    entries_.push_back({name, callback});
    return true;
}

bool CZK3DViewCommandManager::RunCommand(const std::string& name, const Arguments* arguments) {
    for (const Entry& e : entries_) {
        if (e.name == name) {
            // Copy first: the callback may register or clear commands.
            Callback cb = e.callback;
            cb(arguments);
            // Leave at once: the callback may have changed entries_, and the loop's iterator would
            // no longer be valid.
            return true;
        }
    }
    return false;
}

std::vector<std::string> CZK3DViewCommandManager::Commands() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        names.push_back(e.name);
    return names;
}

void CZK3DViewCommandManager::Clear() {
    entries_.clear();
}
