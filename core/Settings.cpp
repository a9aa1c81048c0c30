#include "core/Settings.h"

#include <vector>

#include "platform/Profile.h"
#include "platform/Text.h"

namespace xui {
namespace {
struct SettingsState {
    std::string file = "noname.ini";
    int writeError = 0;  // of the last write
};
SettingsState& State() {
    static SettingsState state;
    return state;
}
}  // namespace

void SetSettingsFile(std::string_view path) {
    State().file = std::string(path);
}

const std::string& SettingsFile() {
    return State().file;
}

std::string ReadSetting(std::string_view section, std::string_view key,
                        std::string_view defaultText, bool writeIfMissing) {
    // The profile reader tells a missing key apart by its result, so no sentinel text and no
    // buffer limit are needed: a stored "<UnexistFlag!>" or a long value reads as it stands.
    std::string value;
    if (platform::ReadProfileString(SettingsFile(), section, key, &value))
        return value;
    if (writeIfMissing)
        WriteSetting(section, key, defaultText);
    return std::string(defaultText);
}

int32_t ReadSettingInt(std::string_view section, std::string_view key,
                       std::string_view defaultText) {
    return platform::ParseInt(ReadSetting(section, key, defaultText, true));
}

bool ReadSettingFlag(std::string_view section, std::string_view key, std::string_view defaultText,
                     bool writeIfMissing) {
    return ReadSetting(section, key, defaultText, writeIfMissing) != "0";
}

bool SettingsSection::Find(std::string_view key, std::string* value) const {
    const auto found = values_.find(platform::ToUpperAscii(platform::Trim(key)));
    if (found == values_.end())
        return false;
    *value = found->second;
    return true;
}

void SettingsSection::Add(std::string_view key, std::string value) {
    // The first of duplicate keys is the one a single read finds.
    values_.try_emplace(platform::ToUpperAscii(key), std::move(value));
}

SettingsSection ReadSettingSection(std::string_view section) {
    SettingsSection result;
    std::vector<platform::ProfileEntry> entries;
    platform::ReadProfileSection(SettingsFile(), section, &entries);
    result.values_.reserve(entries.size());
    for (platform::ProfileEntry& entry : entries)
        result.Add(entry.key, std::move(entry.value));
    return result;
}

bool WriteSetting(std::string_view section, std::string_view key, std::string_view text) {
    // A key that holds the text already is left alone: settings objects write all their values
    // back when they end, and each write replaces the file and flushes it to disk. A missing
    // key is written, with whatever text.
    std::string stored;
    State().writeError = 0;
    if (platform::ReadProfileString(SettingsFile(), section, key, &stored) && stored == text)
        return true;
    // Each write goes to the file at once, so there is no profile cache to flush afterwards.
    return platform::WriteProfileString(SettingsFile(), section, key, text, &State().writeError);
}

int SettingsWriteError() {
    return State().writeError;
}

bool WriteSettingInt(std::string_view section, std::string_view key, int32_t value) {
    return WriteSetting(section, key, std::to_string(value));
}

bool WriteSettingUInt(std::string_view section, std::string_view key, uint32_t value) {
    return WriteSetting(section, key, std::to_string(value));
}

bool WriteSettingBool(std::string_view section, std::string_view key, bool value) {
    return WriteSetting(section, key, value ? "1" : "0");
}

}  // namespace xui
