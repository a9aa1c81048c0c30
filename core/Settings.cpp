#include "core/Settings.h"

#include <cerrno>
#include <map>
#include <vector>

#include "platform/Profile.h"
#include "platform/Text.h"

namespace xui {
namespace {
struct SettingsState {
    std::string file = "noname.ini";
    int writeError = 0;  // of the last write
    bool inMemory = false;
    std::map<std::string, std::string, std::less<>> texts;  // the files held in memory, by path
};
SettingsState& State() {
    static SettingsState state;
    return state;
}
// The current file's text when settings are held in memory: null for a missing file.
const std::string* MemoryText() {
    const auto found = State().texts.find(State().file);
    return found == State().texts.end() ? nullptr : &found->second;
}

bool ReadStored(std::string_view section, std::string_view key, std::string* value) {
    if (!State().inMemory)
        return platform::ReadProfileString(SettingsFile(), section, key, value);
    const std::string* text = MemoryText();
    return text != nullptr && platform::ReadProfileText(*text, section, key, value);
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
    if (ReadStored(section, key, &value))
        return value;
    // Only while the key is still missing: another program may have written it since the read.
    if (writeIfMissing)
        WriteSettings(section, {{std::string(key), std::string(defaultText)}}, true);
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
    const std::string* found = Value(key);
    if (found == nullptr)
        return false;
    *value = *found;
    return true;
}

const std::string* SettingsSection::Value(std::string_view key) const {
    const auto* found = values_.Find(platform::ToUpperAscii(platform::TrimView(key)));
    return found != nullptr ? &found->second : nullptr;
}

const std::string* SettingsSection::Value(std::string_view key, size_t* next) const {
    const auto* found = values_.Find(platform::ToUpperAscii(platform::TrimView(key)), next);
    return found != nullptr ? &found->second : nullptr;
}

void SettingsSection::Add(std::string_view key, std::string value) {
    // The first of duplicate keys is the one a single read finds.
    values_.Add(platform::ToUpperAscii(key), std::move(value));
}

SettingsSection ReadSettingSection(std::string_view section) {
    SettingsSection result;
    std::vector<platform::ProfileEntry> entries;
    if (!State().inMemory) {
        platform::ReadProfileSection(SettingsFile(), section, &entries);
    } else if (const std::string* text = MemoryText()) {
        platform::ReadProfileSectionText(*text, section, &entries);
    }
    result.values_.Reserve(entries.size());
    for (platform::ProfileEntry& entry : entries)
        result.Add(entry.key, std::move(entry.value));
    return result;
}

bool WriteSetting(std::string_view section, std::string_view key, std::string_view text) {
    // A key that holds the text already is left alone (WriteSettings compares under the file's
    // lock): settings objects write all their values back when they end, and each write replaces
    // the file and flushes it to disk. A missing key is written, with whatever text. Each write
    // goes to the file at once, so there is no profile cache to flush afterwards.
    return WriteSettings(section, {{std::string(key), std::string(text)}});
}

bool WriteSettings(std::string_view section, const std::vector<SettingsEntry>& entries,
                   bool onlyMissing) {
    State().writeError = 0;
    if (!State().inMemory) {
        return platform::WriteProfileStrings(SettingsFile(), section, entries, onlyMissing,
                                             &State().writeError);
    }
    const std::string* old = MemoryText();
    std::string edited;
    if (!platform::TryEditProfileEntries(old != nullptr ? *old : std::string(), section, entries,
                                         onlyMissing, &edited)) {
        State().writeError = EINVAL;
        return false;
    }
    if (old == nullptr || edited != *old)
        State().texts[State().file] = std::move(edited);
    return true;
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

namespace xui::testing {

void KeepSettingsInMemory(bool keep) {
    State().inMemory = keep;
    State().texts.clear();
}

void PutSettingsText(std::string_view path, std::string text) {
    State().texts.insert_or_assign(std::string(path), std::move(text));
}

const std::string* SettingsText(std::string_view path) {
    const auto found = State().texts.find(path);
    return found == State().texts.end() ? nullptr : &found->second;
}

}  // namespace xui::testing
