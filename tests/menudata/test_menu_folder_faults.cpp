// The menu folder save under faults: every system call of a save fails in turn, or the save is
// killed right before it, on file systems with and without the exchange of two entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "menudata/CMenuData.h"
#include "menudata/MenuFile.h"
#include "tests/menudata/MenuTestTools.h"
#include "tests/support/PlatformCallSeam.h"
#include "tests/support/TempUiRoot.h"

namespace xui {
namespace {

using testing::Add;
using testing::Slurp;

namespace fs = std::filesystem;

// Every file below `folder` with its bytes, in name order; "(none)" when there is no folder.
std::string Snapshot(const fs::path& folder) {
    if (!fs::is_directory(fs::symlink_status(folder)))
        return "(none)";
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        lines.push_back(entry.is_directory() ? name + "/" : name + " = " + Slurp(entry.path()));
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class MenuFolderFaults : public ::testing::Test {
protected:
    void SetUp() override {
        root_.WriteFile("src/normal.png", "new normal picture");
        root_.WriteFile("src/hover.png", "new hover picture");
        menu_.root->name = "A";
        CMenuItemData* item = Add(menu_.root.get(), "新按钮");
        item->normalPic = Path("src/normal.png");
        item->hoverPic = Path("src/hover.png");
        Add(item, "子项")->normalPic = Path("src/normal.png");
        root_.WriteFile("src/old.png", "old picture");
        old_.root->name = "A";
        Add(old_.root.get(), "旧按钮")->normalPic = Path("src/old.png");
    }

    std::string Path(const std::string& relative) const {
        return (root_.Root() / relative).string();
    }
    fs::path Menus() const { return root_.Root() / "menus"; }

    // The save under test, with an old folder at the menu's name or none.
    testing::SaveUnderFaults Subject(bool replace, bool parentExists = true) {
        testing::SaveUnderFaults subject;
        subject.prepare = [this, replace, parentExists] {
            fs::remove_all(Menus());
            if (parentExists)
                fs::create_directories(Menus());
            if (replace) {
                ASSERT_TRUE(SaveToFolder(old_, Menus().string(), true)) << old_.errorText;
            }
        };
        subject.save = [this] { return SaveToFolder(menu_, Menus().string(), true); };
        // What the start-up menu's load finds: the load clears what a killed save left first.
        subject.read = [this] {
            CMenuData loaded;
            LoadFile(loaded, (Menus() / "A" / "A.mnu").string(), true);
            return Snapshot(Menus() / "A");
        };
        subject.litter = [this] {
            std::string left;
            for (const auto& entry : fs::directory_iterator(Menus())) {
                if (entry.path().filename() != "A")
                    left += entry.path().filename().string() + " ";
            }
            return left;
        };
        return subject;
    }

    testing::TempUiRoot root_;
    CMenuData menu_;  // saved under faults
    CMenuData old_;   // what lies at its name before
};

TEST_F(MenuFolderFaults, EveryStepOfEverySaveLeavesTheOldOrTheNewFolderWhole) {
    struct Case {
        const char* label;
        bool replace;              // an old folder lies at the menu's name
        bool noExchange;           // the file system cannot exchange entries
        bool kill;                 // the save is killed before the call instead of the call failing
        bool parentExists = true;  // the folder the menu folder goes into
    } cases[] = {
        {"replace, exchange, failing calls", true, false, false},
        {"replace, exchange, kills", true, false, true},
        {"replace, two renames, failing calls", true, true, false},
        {"replace, two renames, kills", true, true, true},
        {"first save, failing calls", false, false, false},
        {"first save, kills", false, false, true},
        {"first save into a folder still to be made, failing calls", false, false, false, false},
        {"first save into a folder still to be made, kills", false, false, true, false},
    };
    testing::SweepFigures total;
    for (const Case& c : cases) {
        const testing::SweepFigures figures =
            testing::SweepFaults(testing::PlatformCalls(c.noExchange),
                                 Subject(c.replace, c.parentExists), c.kill, c.label);
        std::cout << "menu folder save, " << c.label << ": " << figures.points << " fault points, "
                  << figures.lost << " lost, " << figures.litter << " left litter\n";
        total.points += figures.points;
        total.lost += figures.lost;
        total.litter += figures.litter;
    }
    std::cout << "menu folder save: " << total.points << " fault points, " << total.lost
              << " lost\n";
    EXPECT_EQ(total.lost, 0);
    EXPECT_EQ(total.litter, 0);
}

// Flushing cannot be seen by killing a process (only a power cut loses what was not flushed),
// so the order of the calls is checked: every file the save made and the new folder itself are
// flushed before the folder takes the old one's place, and the parent folder after.
TEST_F(MenuFolderFaults, EverythingIsOnDiskBeforeTheNewFolderTakesTheOldOnesPlace) {
    for (const bool noExchange : {false, true}) {
        SCOPED_TRACE(noExchange ? "two renames" : "exchange");
        Subject(true).prepare();
        platform::testing::FileCallFaults faults;
        faults.log = true;
        faults.noExchange = noExchange;
        platform::testing::SetFileCallFaults(faults);
        ASSERT_TRUE(SaveToFolder(menu_, Menus().string(), true)) << menu_.errorText;
        const std::vector<std::string> log = platform::testing::FileCallLog();
        platform::testing::ClearFileCallFaults();

        const std::string target = (Menus() / "A").string();
        const auto at = [&log](const std::string& line) {
            return std::find(log.begin(), log.end(), line) - log.begin();
        };
        // The step that puts the new folder at the menu's name.
        std::string staging;
        long placed = -1;
        for (size_t i = 0; i < log.size(); ++i) {
            const std::string& line = log[i];
            const std::string exchange = " <-> " + target;
            const std::string rename = " -> " + target;
            if (line.rfind("exchange ", 0) == 0 && line.size() > exchange.size() &&
                line.compare(line.size() - exchange.size(), exchange.size(), exchange) == 0) {
                staging = line.substr(9, line.size() - 9 - exchange.size());
                placed = long(i);
            }
            if (line.rfind("rename ", 0) == 0 && line.size() > rename.size() &&
                line.compare(line.size() - rename.size(), rename.size(), rename) == 0 &&
                line.find(".old ->") == std::string::npos) {
                staging = line.substr(7, line.size() - 7 - rename.size());
                placed = long(i);
            }
        }
        ASSERT_GE(placed, 0) << "the new folder never took the menu's name";
        int made = 0;
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].rfind("create " + staging + "/", 0) != 0)
                continue;
            ++made;
            const std::string file = log[i].substr(7);
            EXPECT_LT(at("fsync " + file), placed) << file;
        }
        EXPECT_EQ(made, 3);  // two pictures and the menu file
        EXPECT_LT(at("fsync " + staging), placed);
        const auto parentSync =
            std::find(log.begin() + placed, log.end(), "fsync " + Menus().string());
        EXPECT_NE(parentSync, log.end()) << "the parent folder is not flushed after the swap";
        if (noExchange) {
            // The note of the target's name is on disk before the old folder moves aside.
            const long aside = at("rename " + target + " -> " + staging + ".old");
            EXPECT_LT(at("fsync " + staging + ".target"), aside);
            EXPECT_LT(aside, placed);
        }
    }
}

}  // namespace
}  // namespace xui
