// The built plug-in module, loaded with dlopen into a Qt Widgets test host with an install-like
// root: the start-up menu at scene start-up, the cursor and buttons over a real (offscreen) view
// widget, whole action runs with completions, and the menus through the host's project data.
//
// The module has its own copy of the platform layer, so a desktop installed in this program is
// not the module's. The module's initialisation installs its Qt desktop instead: the view's
// window handle is a real QWidget of this program's QApplication, and the cursor is moved with
// QCursor::setPos, which the offscreen platform keeps and QCursor::pos reports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "composer/CAutoWidthImage.h"
#include "menudata/CMenuData.h"
#include "menudata/MenuFile.h"
#include "tests/support/FakeHost.h"
#include "tests/support/PluginModule.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

namespace fs = std::filesystem;
namespace code = zkv3d::code;

// Where the view window's frame is put; its client area lies at view_.geometry().
constexpr int kViewLeft = 100;
constexpr int kViewTop = 50;

std::string BuildDir() {
    const char* dir = std::getenv("XUI_BUILD_DIR");
    return dir == nullptr ? std::string() : std::string(dir);
}

// A menu document without its item numbers, which the model rewrites and which identify nothing.
std::string WithoutItemNumbers(const std::vector<uint8_t>& document) {
    const std::string text(document.begin(), document.end());
    const std::string open = "<ID>";
    const std::string close = "</ID>";
    std::string out;
    std::size_t done = 0;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        std::size_t end = at + open.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end > at + open.size() && text.compare(end, close.size(), close) == 0) {
            out.append(text, done, at - done).append("<ID/>");
            done = end + close.size();
        }
    }
    return out.append(text, done);
}

std::unique_ptr<CMenuItemData> Item(const std::string& name, int x, int y, int hAlign, int vAlign) {
    auto item = std::make_unique<CMenuItemData>();
    item->name = name;
    item->x = x;
    item->y = y;
    item->hAlign = hAlign;
    item->vAlign = vAlign;
    item->picWidth = 96;
    return item;
}

// <root>/bin with the module, Config.ini (ShowSysUI=1, the start-up menu "演示") as the working
// folder, <root>/Data/PublishData/UI with 64 x 32 blank pictures and the menu folder "演示":
//   甲 (10, 10 from the top-left, tooltip below): fly to "东门", then roam "路线1"
//   乙 (20, 30 from the bottom-right) with children 乙1 (10, 10: back to the parent level) and
//     乙2 (200, 10: roam "路线2").
class ModuleMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(BuildDir().empty()) << "XUI_BUILD_DIR is not set";
        std::string pattern = (fs::temp_directory_path() / "xui-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const fs::path ui = root_ / "Data" / "PublishData" / "UI";
        fs::create_directories(root_ / "bin");
        fs::create_directories(ui);
        modulePath_ = (root_ / "bin" / "libZKV3DAppXUI.so").string();
        fs::copy_file(fs::path(BuildDir()) / "bin" / "libZKV3DAppXUI.so", modulePath_);
        for (int state = 1; state <= 3; ++state) {
            QImage blank(64, 32, QImage::Format_ARGB32);
            blank.fill(QColor(50 * state, 90, 140, 255));
            const std::string path = BlankButtonPath(state);
            const std::string file = path.substr(path.find_last_of("/\\") + 1);
            ASSERT_TRUE(blank.save(QString::fromStdString((ui / file).string()), "PNG"));
        }
        CMenuData menu;
        menu.root->name = "演示";
        CMenuItemData* a = menu.root->children.emplace_back(Item("甲", 10, 10, 1, 1)).get();
        a->parent = menu.root.get();
        a->tipText = "甲提示";
        a->tipPos = kTipBelow;
        a->AddAction("移动到视点", "东门");
        a->AddAction("路径漫游", "路线1");
        auto b = Item("乙", 20, 30, 3, 3);
        b->AddChild(Item("乙1", 10, 10, 1, 1));
        b->children.back()->AddAction("返回上级菜单", "无需参数");
        b->AddChild(Item("乙2", 200, 10, 1, 1));
        b->children.back()->AddAction("路径漫游", "路线2");
        menu.root->AddChild(std::move(b));
        ASSERT_TRUE(SaveToFolder(menu, ui.string(), true)) << menu.errorText;
        std::ofstream(root_ / "bin" / "Config.ini", std::ios::binary)
            << "\xEF\xBB\xBF[UI]\r\nShowSysUI=1\r\nDefaultUIMenuFolder=演示\r\n";
        oldFolder_ = fs::current_path();
        fs::current_path(root_ / "bin");

        view_.resize(1000, 800);
        view_.move(kViewLeft, kViewTop);
        view_.show();
        host_.View().SetSize(1000, 800);
        host_.View().SetWindow(&view_);
        CZK3DViewCommandManager::GetInstance()->Clear();
        ASSERT_TRUE(module_.Load(modulePath_)) << module_.Error();
        record_ = host_.Record();
        ASSERT_TRUE(module_.Initialise(&record_));
    }
    void TearDown() override {
        module_.Teardown();
        module_.Unload();
        fs::current_path(oldFolder_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The group's elements in creation order.
    std::vector<const FakeOverlay::Element*> Elements() const {
        return host_.Overlay().ElementsOf("VexaMen");
    }
    // The numbers ("#n") of the elements shown right now.
    std::vector<int> Shown() const {
        std::vector<int> numbers;
        for (const FakeOverlay::Element* e : Elements()) {
            if (!e->hidden)
                numbers.push_back(e->number);
        }
        return numbers;
    }
    // Puts the cursor at a point of the view (view pixels) without telling the plug-in.
    void PutCursor(int viewX, int viewY) {
        const QPoint client = view_.geometry().topLeft();
        QCursor::setPos(client.x() + viewX, client.y() + viewY);
    }
    void Cursor(int viewX, int viewY) {
        PutCursor(viewX, viewY);
        host_.SendEvent(code::kCursorMove);
    }
    void Click(int viewX, int viewY) {
        Cursor(viewX, viewY);
        host_.SendEvent(code::kLeftButtonDown);
        host_.SendEvent(code::kLeftButtonUp);
    }
    std::vector<std::string> Sent(uint32_t messageCode) const {
        return host_.Messages().SentTexts(messageCode);
    }

    fs::path root_;
    fs::path oldFolder_;
    std::string modulePath_;
    QWidget view_;
    mutable FakeHost host_;
    PluginModule module_;
    zkv3d::HostServiceRecord record_;
};

// Element numbers of the menu above: the images of the top level's buttons in item order, then
// their tooltips, so that a tip lies above every button; 乙's level is made when it is opened.
constexpr int kA = 1;     // 甲: 1, 2, 3
constexpr int kB = 4;     // 乙: 4, 5, 6
constexpr int kATip = 7;  // 甲's tooltip
constexpr int kB1 = 8;    // 乙1: 8, 9, 10
constexpr int kB2 = 11;   // 乙2: 11, 12, 13

TEST_F(ModuleMenuTest, SceneStartUpShowsTheStartupMenuPlacedOnTheView) {
    ASSERT_TRUE(host_.SendEvent(code::kSceneStarted));
    EXPECT_TRUE(host_.Log().Contains("CreateGroup VexaMen 1 2"));
    const auto elements = Elements();
    ASSERT_EQ(elements.size(), 7u) << host_.Log().Text();
    EXPECT_EQ(Shown(), (std::vector<int>{kA, kB}));

    // 甲: 96 x 32 at (10, 10), top-left anchored.
    for (int i = 0; i < 3; ++i) {
        const zkv3d::ImageElementRecord& image = elements[kA - 1 + i]->image;
        EXPECT_EQ(image.width, 96u);
        EXPECT_EQ(image.height, 32u);
        EXPECT_DOUBLE_EQ(image.x, 0.01);
        EXPECT_DOUBLE_EQ(image.y, 0.0125);
        EXPECT_DOUBLE_EQ(image.relWidth, 0.096);
        EXPECT_DOUBLE_EQ(image.relHeight, 0.04);
        EXPECT_EQ(image.anchor, 0);
    }
    // Its tooltip below the button's centre (58, 26): (58, 46), top-centre anchored.
    const FakeOverlay::Element* tip = elements[kATip - 1];
    EXPECT_FALSE(tip->isImage);
    EXPECT_EQ(tip->text.text, "甲提示");
    EXPECT_DOUBLE_EQ(tip->text.x, 0.058);
    EXPECT_DOUBLE_EQ(tip->text.y, 0.0575);
    EXPECT_EQ(tip->text.anchor, 1);
    // 乙: bottom-right anchored at (980, 770).
    EXPECT_DOUBLE_EQ(elements[kB - 1]->image.x, 0.98);
    EXPECT_DOUBLE_EQ(elements[kB - 1]->image.y, 0.9625);
    EXPECT_EQ(elements[kB - 1]->image.anchor, 8);

    // A smaller view moves 乙 with its corner.
    host_.View().SetSize(500, 400);
    host_.SendEvent(code::kViewChanged);
    EXPECT_DOUBLE_EQ(Elements()[kB - 1]->image.x, 480.0 / 500);
    EXPECT_DOUBLE_EQ(Elements()[kB - 1]->image.relWidth, 96.0 / 500);
}

TEST_F(ModuleMenuTest, TheCursorAndTheButtonDriveStatesLevelsAndWholeActionRuns) {
    ASSERT_TRUE(host_.SendEvent(code::kSceneStarted));
    ASSERT_EQ(Elements().size(), 7u);

    Cursor(20, 20);
    EXPECT_EQ(Shown(), (std::vector<int>{kA + 1, kB, kATip}));  // hover picture and tooltip
    host_.SendEvent(code::kLeftButtonDown);
    EXPECT_EQ(Shown(), (std::vector<int>{kA + 2, kB, kATip}));  // pressed picture and tooltip
    EXPECT_TRUE(Sent(code::kCommandText).empty());
    host_.SendEvent(code::kLeftButtonUp);
    EXPECT_EQ(Shown(), (std::vector<int>{kA + 1, kB, kATip}));
    // The flight waits for the host; its "ZKCusMenuReturn" sends the next action, which completes.
    EXPECT_EQ(Sent(code::kCommandText), std::vector<std::string>{"XUI_ViewPoint,东门"});
    EXPECT_EQ(Sent(code::kFlyToViewpoint), std::vector<std::string>{"东门"});
    EXPECT_TRUE(host_.RunCommand("ZKCusMenuReturn"));
    EXPECT_EQ(Sent(code::kCommandText),
              (std::vector<std::string>{"XUI_ViewPoint,东门", "XUI_PathView,路线1",
                                        "XUI_AppCmdDone,XUI_PathView,路线1"}));
    EXPECT_EQ(Sent(code::kFlyThrough), std::vector<std::string>{"路线1"});

    // Outside every button: the normal picture again.
    Cursor(500, 400);
    EXPECT_EQ(Shown(), (std::vector<int>{kA, kB}));

    // Press on 甲, release on 乙: nothing runs.
    host_.Messages().ClearRecords();
    Cursor(20, 20);
    host_.SendEvent(code::kLeftButtonDown);
    PutCursor(900, 750);
    host_.SendEvent(code::kLeftButtonUp);
    EXPECT_EQ(Shown(), (std::vector<int>{kA, kB + 1}));
    EXPECT_TRUE(Sent(code::kCommandText).empty());

    // 乙 opens its level; 乙1 returns to the top through the menu-return action.
    Click(900, 750);
    EXPECT_EQ(Shown(), (std::vector<int>{kB1, kB2}));
    EXPECT_TRUE(Sent(code::kCommandText).empty());
    Click(20, 20);
    EXPECT_EQ(Sent(code::kCommandText),
              (std::vector<std::string>{"XUI_MenuReturn,无需参数",
                                        "XUI_AppCmdDone,XUI_MenuReturn,无需参数"}));
    // Back on the top level, with 甲 under the cursor.
    EXPECT_EQ(Shown(), (std::vector<int>{kA + 1, kB, kATip}));

    // Outside the view nothing reacts.
    host_.Messages().ClearRecords();
    PutCursor(-5, 20);
    host_.SendEvent(code::kCursorMove);
    host_.SendEvent(code::kLeftButtonDown);
    host_.SendEvent(code::kLeftButtonUp);
    EXPECT_TRUE(Sent(code::kCommandText).empty());
}

TEST_F(ModuleMenuTest, AMovedViewWindowIsFollowed) {
    ASSERT_TRUE(host_.SendEvent(code::kSceneStarted));
    view_.move(kViewLeft + 300, kViewTop + 200);
    host_.SendEvent(code::kViewMoved);
    QCursor::setPos(view_.geometry().left() - 300 + 20, view_.geometry().top() - 200 + 20);
    host_.SendEvent(code::kCursorMove);  // the old place of 甲
    EXPECT_EQ(Shown(), (std::vector<int>{kA, kB}));
    Cursor(20, 20);
    EXPECT_EQ(Shown(), (std::vector<int>{kA + 1, kB, kATip}));
}

TEST_F(ModuleMenuTest, MenusGoThroughProjectDataIntoAFreshPlugInInstance) {
    ASSERT_TRUE(host_.SendEvent(code::kSceneStarted));
    ASSERT_TRUE(host_.SendEvent(code::kProjectSave));
    ASSERT_EQ(host_.ProjectData().Written().size(), 1u);
    const zkv3d::ProjectDataRecord saved = host_.ProjectData().Written()[0];
    EXPECT_EQ(saved.name, "界面菜单数据");
    ASSERT_EQ(saved.children.size(), 1u);
    EXPECT_EQ(saved.children[0].name, "演示");

    // A fresh instance: teardown, a new start, the project loaded, then saved again.
    ASSERT_TRUE(module_.Teardown());
    EXPECT_TRUE(host_.Overlay().Elements().empty());
    ASSERT_TRUE(module_.Initialise(&record_));
    ASSERT_TRUE(host_.SendEvent(code::kProjectLoad));
    ASSERT_TRUE(host_.SendEvent(code::kProjectSave));
    ASSERT_EQ(host_.ProjectData().Written().size(), 2u);
    const zkv3d::ProjectDataRecord again = host_.ProjectData().Written()[1];
    ASSERT_EQ(again.children.size(), saved.children.size());
    for (size_t i = 0; i < saved.children.size(); ++i) {
        EXPECT_EQ(again.children[i].name, saved.children[i].name);
        ASSERT_EQ(again.children[i].buffers.size(), 1u);
        EXPECT_EQ(WithoutItemNumbers(again.children[i].buffers[0]),
                  WithoutItemNumbers(saved.children[i].buffers[0]));
    }
}

// A first run writes the keys it misses with their defaults; a later run whose settings hold
// every key leaves both settings files as they are: not rewritten, not flushed.
TEST_F(ModuleMenuTest, ARunOverSettingsThatHoldEveryKeyWritesNoSettingsFile) {
    const auto run = [this] {
        ASSERT_TRUE(host_.SendEvent(code::kSceneStarted));
        Click(58, 26);
        ASSERT_TRUE(module_.Teardown());
    };
    const fs::path files[] = {root_ / "Data" / "ZKV3DAppXUI.ini", root_ / "bin" / "Config.ini"};
    struct Seen {
        ino_t inode;
        std::string bytes;
    };
    const auto look = [](const fs::path& file) {
        struct stat st {};
        ::stat(file.c_str(), &st);
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return Seen{st.st_ino, bytes.str()};
    };
    const Seen hostBefore = look(files[1]);
    run();
    ASSERT_TRUE(fs::exists(files[0]));
    EXPECT_NE(look(files[0]).bytes.find("[MenuBtnFontCfg]"), std::string::npos);
    EXPECT_NE(look(files[1]).bytes, hostBefore.bytes);  // the keys it missed, with defaults

    const Seen plugin = look(files[0]);
    const Seen host = look(files[1]);
    ASSERT_TRUE(module_.Initialise(&record_));
    run();
    EXPECT_EQ(look(files[0]).inode, plugin.inode);
    EXPECT_EQ(look(files[0]).bytes, plugin.bytes);
    EXPECT_EQ(look(files[1]).inode, host.inode);
    EXPECT_EQ(look(files[1]).bytes, host.bytes);
    ASSERT_TRUE(module_.Initialise(&record_));  // for the fixture's teardown
}

TEST_F(ModuleMenuTest, EventsInAnyOrderNeverCrash) {
    for (uint32_t event : {code::kLeftButtonUp, code::kLeftButtonDown, code::kCursorMove,
                           code::kViewChanged, code::kViewMoved, code::kSceneClosing}) {
        EXPECT_TRUE(host_.SendEvent(event));
    }
    EXPECT_TRUE(host_.SendTextEvent(code::kLoadMenuFile, (root_ / "none.mnu").string()));
    EXPECT_TRUE(host_.Overlay().Elements().empty());
    host_.SendEvent(code::kSceneStarted);
    host_.SendEvent(code::kSceneStarted);
    EXPECT_EQ(Elements().size(), 7u);
    host_.SendEvent(code::kUiClosing);
    host_.SendEvent(code::kLeftButtonUp);
    host_.SendEvent(code::kTick);
    EXPECT_TRUE(host_.Overlay().Elements().empty());
}

}  // namespace
}  // namespace xui::testing
