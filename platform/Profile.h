#pragma once
#include <string>
#include <string_view>
#include <vector>

// Profile (INI) files with the semantics of the Windows profile functions, written so that a
// write changes only the line of its key:
// - section and key names compare ignoring ASCII case; names and values are trimmed, and one
//   pair of surrounding quotes ("..." or '...') is stripped from a value;
// - the first of duplicate sections and of duplicate keys wins;
// - lines it does not understand (no "=", text before the first section) are kept untouched;
// - the file is GBK, or UTF-8 when it starts with the byte-order mark; a value GBK cannot hold
//   turns the file into UTF-8 with the byte-order mark;
// - every write replaces the file atomically (temporary file in the same folder, flush, rename);
//   a writable file in a folder that takes no temporary file is written in place instead;
// - programs share a file through an advisory lock (flock) on the folder that holds it (links
//   resolved): a read holds it shared, a write (the read, the change and the replacement) holds
//   it exclusive, so that two programs changing one file keep each other's changes. The folder
//   is locked rather than the file, since a replacement puts a new file in the old one's place.
//   A write that has not had the lock within kProfileLockWaitMs fails with EWOULDBLOCK (another
//   program holds it); a read goes on without it then.
namespace xui::platform {

inline constexpr int kProfileLockWaitMs = 3000;

// Reads `key` of `section` from the file at `path` (UTF-8 path, "\" or "/" separators).
// False when the file, the section or the key is missing; `value` is then untouched.
bool ReadProfileString(std::string_view path, std::string_view section, std::string_view key,
                       std::string* value);

// Writes `key` = `value` into `section`: the key's line is replaced; a missing key is appended
// at the end of its section, a missing section at the end of the file, a missing file is
// created. Every other byte of the file stays as it was. False (old file untouched) when the
// file cannot be read or the new file cannot be written, with the cause in `error` when given
// (an errno value, EINVAL for an entry that cannot be a profile line; see FileErrors.h).
bool WriteProfileString(std::string_view path, std::string_view section, std::string_view key,
                        std::string_view value, int* error = nullptr);

// One key line of a section as read: the key's name and its value, both as ReadProfileString
// gives them (trimmed, the value unquoted).
struct ProfileEntry {
    std::string key;
    std::string value;
};

// Writes several keys of one section with one read and at most one replacement of the file,
// under one lock: each entry in order as WriteProfileString writes it; with `onlyMissing` only
// the keys the section lacks when the lock is had (a key another program wrote in the meantime
// keeps its value). A key that holds its value already is left alone, and a file that would not
// change is not replaced. False (old file untouched) as for WriteProfileString.
bool WriteProfileStrings(std::string_view path, std::string_view section,
                         const std::vector<ProfileEntry>& entries, bool onlyMissing,
                         int* error = nullptr);
// The same edits on file content in memory: false (and `out` unspecified) when an entry cannot
// be a profile line (see TryEditProfileText).
bool TryEditProfileEntries(std::string_view content, std::string_view section,
                           const std::vector<ProfileEntry>& entries, bool onlyMissing,
                           std::string* out);

// Every key line of `section` in file order (duplicates included, so the first of a name is the
// one ReadProfileString gives), read with one pass over the file. False when the file or the
// section is missing; `entries` is then empty.
bool ReadProfileSection(std::string_view path, std::string_view section,
                        std::vector<ProfileEntry>* entries);
// The same on file content in memory.
bool ReadProfileSectionText(std::string_view content, std::string_view section,
                            std::vector<ProfileEntry>* entries);

// The same two operations on file content in memory, for tests and fuzzing: `ReadProfileText`
// looks the key up in `content`; `EditProfileText` returns the content with the key written.
bool ReadProfileText(std::string_view content, std::string_view section, std::string_view key,
                     std::string* value);
std::string EditProfileText(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value);
// The checked form of EditProfileText: false (and `out` unspecified) when the entry cannot be
// a profile line: an empty section or key, a line break anywhere, a key holding "=" or
// starting with "[". EditProfileText returns the content unchanged then, and
// WriteProfileString fails. A value with blanks at its ends or surrounding quotes is written
// in quotes, so that it reads back exactly.
bool TryEditProfileText(std::string_view content, std::string_view section, std::string_view key,
                        std::string_view value, std::string* out);

}  // namespace xui::platform
