#pragma once
#include <string>

namespace viewer {

// Reads a flag ("1", "0", any number) of an INI file as the Windows profile functions do:
// section and key compared ignoring ASCII case, the number read like atoi. `fallback` when the
// file, the section or the key is missing. The file is read under the shared lock of its
// folder, as the plug-in's profile functions take it (a writer holds it exclusively).
bool ReadIniFlag(const std::string& path, const std::string& section, const std::string& key,
                 bool fallback);

}  // namespace viewer
