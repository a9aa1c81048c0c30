// Reads every #include of every source folder of a tree and reports each one that breaks the
// floors: the plug-in's folders, lowest first, are platform, core, composer, menudata, actions,
// onscreen, editor, shell, plugin, and an include never climbs to a higher one; the plug-in never
// includes the viewer or the tests; the viewer includes only itself and the host SDK (zkv3d/);
// the model (core, composer, menudata, actions, onscreen) never includes Qt Widgets. The viewer's
// parts are floors of their own, lowest first: scene, services, script, window, runner, and the
// program's files at viewer/ itself (main.cpp) above them all.
//
//   check_floors <tree> [--qt-widgets <folder of the QtWidgets headers>] [--skip <folder>]...
//
// Prints "<file>:<line>: <include>: <rule>" for each fault and exits 1; exits 0 when there is none.
// Folders that hold a CMakeCache.txt (build trees), hidden folders and build/ are not read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFloors = {"platform", "core",   "composer", "menudata", "actions",
                                          "onscreen", "editor", "shell",    "plugin"};
// The viewer's folders, lowest first; the files directly in viewer/ are above them all.
const std::vector<std::string> kViewerFloors = {"scene", "services", "script", "window", "runner"};
const std::set<std::string> kModel = {"core", "composer", "menudata", "actions", "onscreen"};
// Folders whose code may include any other: they test, measure or build the rest.
const std::set<std::string> kFree = {"tests", "bench", "fuzz", "tools", "examples"};
// Where the host SDK's headers are included from ("zkv3d/entry.h").
const std::string kSdk = "zkv3d";

const std::set<std::string> kSourceExtensions = {".h", ".hpp", ".hh",  ".inl", ".ipp",
                                                 ".c", ".cc",  ".cpp", ".cxx"};

bool IsSource(const fs::path& file) {
    return kSourceExtensions.count(file.extension().string()) != 0;
}

int FloorOf(const std::string& folder) {
    auto found = std::find(kFloors.begin(), kFloors.end(), folder);
    return found == kFloors.end() ? -1 : static_cast<int>(found - kFloors.begin());
}

// The floor of a part of the viewer: its place in kViewerFloors, kViewerFloors.size() for the
// files directly in viewer/ (an empty part), -1 for a folder that has none.
int ViewerFloorOf(const std::string& part) {
    if (part.empty())
        return static_cast<int>(kViewerFloors.size());
    auto found = std::find(kViewerFloors.begin(), kViewerFloors.end(), part);
    return found == kViewerFloors.end() ? -1 : static_cast<int>(found - kViewerFloors.begin());
}

// The part of the viewer a path below viewer/ lies in: its first folder, "" for a file directly
// in viewer/.
std::string ViewerPartOf(const std::string& below) {
    const auto slash = below.find('/');
    return slash == std::string::npos ? "" : below.substr(0, slash);
}

std::string ViewerFolderName(const std::string& part) {
    return part.empty() ? "viewer/" : "viewer/" + part;
}

// A first path part that names a folder of this tree (or the SDK), as opposed to a library's.
bool IsOurs(const std::string& top) {
    return FloorOf(top) >= 0 || kFree.count(top) != 0 || top == "viewer" || top == "host" ||
           top == kSdk;
}

struct Include {
    int line = 0;
    bool angled = false;
    std::string name;
};

// Reads `#include "name"` or `#include <name>` (blanks allowed around the '#') from one line.
bool ParseInclude(const std::string& text, Include* include) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos || text[at] != '#')
        return false;
    at = text.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || text.compare(at, 7, "include") != 0)
        return false;
    at = text.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (text[at] != '"' && text[at] != '<'))
        return false;
    include->angled = text[at] == '<';
    const std::size_t end = text.find(include->angled ? '>' : '"', at + 1);
    if (end == std::string::npos)
        return false;
    include->name = text.substr(at + 1, end - at - 1);
    return true;
}

std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> found;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    Include include;
    for (int line = 1; std::getline(in, text); ++line) {
        if (ParseInclude(text, &include)) {
            include.line = line;
            found.push_back(include);
        }
    }
    return found;
}

// The header names only Qt Widgets has (QWidget, qdialog.h, ...): those of its folder that
// QtGui and QtCore do not have too (Qt 6 keeps forwarding headers such as qaction.h there).
std::set<std::string> WidgetsHeaders(const fs::path& widgets) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(widgets, error))
        names.insert(entry.path().filename().string());
    for (const char* other : {"QtGui", "QtCore"}) {
        for (const auto& entry : fs::directory_iterator(widgets.parent_path() / other, error))
            names.erase(entry.path().filename().string());
    }
    return names;
}

class Checker {
public:
    explicit Checker(std::set<std::string> widgets) : widgets_(std::move(widgets)) {}

    // The fault of one include of a file in `folder` (and, in viewer/, in its part `part`), or ""
    // when it keeps the floors.
    std::string Fault(const std::string& folder, const std::string& part,
                      const Include& include) const {
        if (kFree.count(folder) != 0)
            return "";
        if (include.name.find("..") != std::string::npos)
            return "an include names its file from the tree's root, never with \"..\"";
        const auto slash = include.name.find('/');
        const std::string top = slash == std::string::npos ? "" : include.name.substr(0, slash);
        const int floor = FloorOf(folder);
        if (floor >= 0) {
            if (kModel.count(folder) != 0 && IsWidgets(include.name))
                return "the model (core, composer, menudata, actions, onscreen) never includes Qt "
                       "Widgets";
            if (!IsOurs(top) || top == kSdk)
                return "";
            if (FloorOf(top) > floor)
                return "an include never climbs a floor (" + top + " is above " + folder + ")";
            if (FloorOf(top) >= 0)
                return "";
            if (top == "viewer")
                return "the plug-in never includes the viewer";
            if (top == "tests")
                return "the plug-in never includes the tests";
            return "the plug-in includes only its floors and the host SDK (zkv3d/)";
        }
        if (folder == "viewer" && IsOurs(top) && top != "viewer" && top != kSdk)
            return "the viewer includes only viewer/ and the host SDK (zkv3d/)";
        if (folder == "viewer" && top == "viewer") {
            const std::string to = ViewerPartOf(include.name.substr(slash + 1));
            if (ViewerFloorOf(to) < 0)
                return "the viewer's folders are " + ViewerFolders() + " and viewer/ itself";
            if (ViewerFloorOf(to) > ViewerFloorOf(part))
                return "an include never climbs a floor (" + ViewerFolderName(to) + " is above " +
                       ViewerFolderName(part) + ")";
        }
        if (folder == "host" && IsOurs(top) && top != kSdk)
            return "the host SDK includes only itself (zkv3d/)";
        return "";
    }

private:
    static std::string ViewerFolders() {
        std::string names;
        for (const std::string& part : kViewerFloors)
            names += (names.empty() ? "" : ", ") + ViewerFolderName(part);
        return names;
    }

    bool IsWidgets(const std::string& name) const {
        return name == "QtWidgets" || name.rfind("QtWidgets/", 0) == 0 || widgets_.count(name) != 0;
    }

    std::set<std::string> widgets_;
};

bool HasRule(const std::string& folder) {
    return FloorOf(folder) >= 0 || kFree.count(folder) != 0 || folder == "viewer" ||
           folder == "host";
}

// The source files below `folder`, in a stable order, leaving out build trees.
std::vector<fs::path> SourcesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        if (it->is_directory() && fs::exists(it->path() / "CMakeCache.txt"))
            it.disable_recursion_pending();
        else if (it->is_regular_file() && IsSource(it->path()))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: check_floors <tree> [--qt-widgets <folder>] [--skip <folder>]...\n");
        return 2;
    }
    const fs::path root = fs::weakly_canonical(argv[1]);
    std::set<std::string> widgets;
    std::set<fs::path> skipped;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--qt-widgets") {
            widgets = WidgetsHeaders(argv[i + 1]);
        } else if (option == "--skip") {
            skipped.insert(fs::weakly_canonical(argv[i + 1]));
        } else {
            std::fprintf(stderr, "check_floors: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "check_floors: %s is no folder\n", root.c_str());
        return 2;
    }

    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name[0] != '.' && name != "build" &&
            skipped.count(entry.path()) == 0 && !fs::exists(entry.path() / "CMakeCache.txt"))
            folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());

    const Checker checker(std::move(widgets));
    int faults = 0;
    int files = 0;
    int includes = 0;
    for (const fs::path& folder : folders) {
        const std::string name = folder.filename().string();
        const std::vector<fs::path> sources = SourcesBelow(folder);
        files += static_cast<int>(sources.size());
        if (!HasRule(name) && !sources.empty()) {
            std::printf(
                "%s/: a source folder outside the floors: give it its place in "
                "tests/floors/CheckFloors.cpp\n",
                name.c_str());
            ++faults;
            continue;
        }
        std::set<std::string> unplacedParts;
        for (const fs::path& file : sources) {
            const std::string part =
                name == "viewer" ? ViewerPartOf(fs::relative(file, folder).generic_string()) : "";
            if (ViewerFloorOf(part) < 0) {
                if (unplacedParts.insert(part).second) {
                    std::printf(
                        "viewer/%s/: a viewer folder outside the floors: give it its place in "
                        "tests/floors/CheckFloors.cpp\n",
                        part.c_str());
                    ++faults;
                }
                continue;
            }
            for (const Include& include : IncludesOf(file)) {
                ++includes;
                const std::string fault = checker.Fault(name, part, include);
                if (fault.empty())
                    continue;
                const char open = include.angled ? '<' : '"';
                const char close = include.angled ? '>' : '"';
                std::printf("%s:%d: #include %c%s%c: %s\n", fs::relative(file, root).c_str(),
                            include.line, open, include.name.c_str(), close, fault.c_str());
                ++faults;
            }
        }
    }
    if (files == 0) {
        std::printf("check_floors: no source files below %s\n", root.c_str());
        return 1;
    }
    if (faults != 0) {
        std::printf("%d include(s) break the floors\n", faults);
        return 1;
    }
    std::printf("the floors hold: %d includes in %d files\n", includes, files);
    return 0;
}
