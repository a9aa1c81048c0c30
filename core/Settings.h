#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NameMap.h"
#include "platform/Profile.h"

// Settings access. Every access goes to the current settings file, which callers select right
// before they read or write, since other callers select other files in between. A missing key
// read with the write flag is written with its default.
namespace xui {

// The file read by the host's settings ("..\Data\ZKV3DAppXUI.ini" relative to the working folder).
inline constexpr const char* kPluginSettingsFile = "..\\Data\\ZKV3DAppXUI.ini";
// The host's own settings file in the working folder.
inline constexpr const char* kHostSettingsFile = ".\\Config.ini";
// The default handed to the profile read so a missing key can be told from an empty value.
inline constexpr const char* kMissingKeySentinel = "<UnexistFlag!>";

// Selects the current settings file ("noname.ini" until the first call).
void SetSettingsFile(std::string_view path);
// The current settings file.
const std::string& SettingsFile();

// The stored text of the key (whole, however long); when the key is missing: `defaultText`,
// written into the file under the key when `writeIfMissing` is set.
std::string ReadSetting(std::string_view section, std::string_view key,
                        std::string_view defaultText, bool writeIfMissing);
// ReadSetting (writing a missing key), then C's atoi of the text (clamped to 32 bits).
int32_t ReadSettingInt(std::string_view section, std::string_view key,
                       std::string_view defaultText);
// ReadSetting, then true unless the text is exactly "0" (so "" and "00" are true).
bool ReadSettingFlag(std::string_view section, std::string_view key, std::string_view defaultText,
                     bool writeIfMissing);

// The keys of one section of the current settings file, read with one pass over the file, for
// callers that look up many keys of one section at once.
class SettingsSection {
public:
    // The value of `key` as ReadSetting gives it (names compared ignoring ASCII case, the first
    // of duplicate keys); false when the section has no such key. Writes nothing.
    bool Find(std::string_view key, std::string* value) const;
    // The same value where the section holds it, not copied; null when there is no such key.
    const std::string* Value(std::string_view key) const;
    // Value for keys asked for in about the file's order: `*next` (0 at first) is where the
    // search begins, and goes on past the key found (see NameMap::Find).
    const std::string* Value(std::string_view key, size_t* next) const;
    void Add(std::string_view key, std::string value);

private:
    friend SettingsSection ReadSettingSection(std::string_view section);
    // By key in ASCII upper case, in file order.
    platform::NameMap<std::string> values_;
};
// Reads `section` of the current settings file; empty when the file or the section is missing.
SettingsSection ReadSettingSection(std::string_view section);

// Writes a text; false when the file could not be written (the old file stays as it was). A key
// that holds the text already leaves the file untouched (true).
bool WriteSetting(std::string_view section, std::string_view key, std::string_view text);
// One key and its text, for writing several keys of a section at once.
using SettingsEntry = platform::ProfileEntry;
// Writes several keys of one section with one read and at most one replacement of the file:
// each as WriteSetting writes it, in order; with `onlyMissing` only the keys the file does not
// hold yet when it is written. False when the file could not be written (it stays as it was).
bool WriteSettings(std::string_view section, const std::vector<SettingsEntry>& entries,
                   bool onlyMissing = false);
// Writes "%d" of the value.
bool WriteSettingInt(std::string_view section, std::string_view key, int32_t value);
// Writes "%u" of the value.
bool WriteSettingUInt(std::string_view section, std::string_view key, uint32_t value);
// Writes "1" or "0".
bool WriteSettingBool(std::string_view section, std::string_view key, bool value);
// Why the last write failed: an errno value or another cause of platform/FileErrors.h (its
// FileErrorText names it); 0 when the last write succeeded.
int SettingsWriteError();

}  // namespace xui

namespace xui::testing {

// Settings files held in memory instead of on disk, for fuzzing: while kept, every read and write
// above goes to a text held under the file's path as SetSettingsFile named it, by the same
// profile rules, and no file is opened; a path without a text is a missing file. Turning it off
// forgets the texts.
void KeepSettingsInMemory(bool keep);
// Puts the whole text of a settings file held in memory.
void PutSettingsText(std::string_view path, std::string text);
// The text of a settings file held in memory; null for a missing one.
const std::string* SettingsText(std::string_view path);

}  // namespace xui::testing
