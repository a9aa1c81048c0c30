// The named flash definitions on arbitrary host settings: the bytes are ".\Config.ini" at a
// scene start-up, held in memory (a missing "ItemList" is written, which on disk would replace
// the file and flush it for most inputs). No crash; every definition read is named in "ItemList"
// and holds the first piece of its own setting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "actions/ActionEvents.h"
#include "actions/BuiltInTypes.h"
#include "core/FileFunctions.h"
#include "core/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xui::testing::KeepSettingsInMemory(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xui::testing::PutSettingsText(xui::kHostSettingsFile,
                                  std::string(reinterpret_cast<const char*>(data), size));
    xui::ReadFlashDefinitions();

    xui::SetSettingsFile(xui::kHostSettingsFile);
    const std::vector<std::string> names =
        xui::SplitText(',', xui::ReadSetting("Flash", "ItemList", "", false));
    const std::set<std::string> listed(names.begin(), names.end());
    const xui::SettingsSection section = xui::ReadSettingSection("Flash");
    for (const auto& [name, definition] : xui::BuiltInTypes().flash.Definitions()) {
        if (listed.count(name) == 0 || definition.name != name)
            std::abort();
        std::string text;
        section.Find(name, &text);
        const std::vector<std::string> pieces = xui::SplitText(',', text);
        if (pieces.size() < 2 || pieces[0] != definition.first)
            std::abort();
    }
    return 0;
}
