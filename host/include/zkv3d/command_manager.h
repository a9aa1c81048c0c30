#pragma once
#include <string>
#include <vector>

#include "zkv3d/export.h"

// The host's command manager (module ZK3DViewDll): plug-ins register named commands, the host
// runs them by name with their argument texts.
class ZKV3D_EXPORT CZK3DViewCommandManager {
public:
    // The argument texts of one call (UTF-8).
    using Arguments = std::vector<std::string>;
    // A command's callback; `arguments` may be null.
    using Callback = void (*)(const Arguments* arguments);

    // The process-wide manager.
    static CZK3DViewCommandManager* GetInstance();
    // Registers a command; a second registration of a name replaces its callback in place.
    bool RegisterCommand(const std::string& name, Callback callback);
    // Runs a command by name; false when no command of that name is registered.
    bool RunCommand(const std::string& name, const Arguments* arguments);
    // The registered command names, in registration order.
    std::vector<std::string> Commands() const;
    // Forgets every command (a host does this before it unloads the plug-ins).
    void Clear();

private:
    CZK3DViewCommandManager() = default;
    struct Entry {
        std::string name;
        Callback callback;
    };
    std::vector<Entry> entries_;
};
