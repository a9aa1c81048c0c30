// A menu item on the clipboard, without a window: the item with its subtree, fields, actions and
// pictures written as a menu document and read back from the editor's MIME data and from plain
// text alike; what is no menu item is refused; pictures made full paths and kept in a stash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "editor/ItemClipboard.h"
#include "menudata/CMenuData.h"
#include "menudata/MenuXml.h"
#include "platform/CodePage.h"
#include "tests/menudata/MenuTestTools.h"

namespace xui::testing {
namespace {

namespace fs = std::filesystem;

// Every item's fields and actions, in pre-order (no numbers: a read item is numbered anew).
std::string Describe(const CMenuItemData& root) {
    std::string text;
    std::function<void(const CMenuItemData&, int)> walk = [&](const CMenuItemData& i, int depth) {
        text += std::string(std::size_t(depth) * 2, ' ') + i.name + " " + std::to_string(i.x) +
                "," + std::to_string(i.y) + " " + std::to_string(i.hAlign) +
                std::to_string(i.vAlign) + " w" + std::to_string(i.picWidth) + " [" + i.normalPic +
                "|" + i.hoverPic + "|" + i.downPic + "] tip " + i.tipText + " " +
                std::to_string(i.tipPos);
        for (const ActionPair& a : i.actions)
            text += " {" + a.type + "," + a.parameter + "}";
        text += "\n";
        for (const auto& child : i.children)
            walk(*child, depth + 1);
    };
    walk(root, 0);
    return text;
}

class ItemClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("xui_item_clipboard_" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        menu_.root->name = "演示";
        item_ = Add(menu_.root.get(), "东门 <&> \"入口\"");
        item_->x = -12;
        item_->y = 40;
        item_->hAlign = kAlignRight;
        item_->vAlign = kAlignBottom;
        item_->picWidth = 0;
        item_->tipText = "去东门\n看看";
        item_->tipPos = kTipBelow;
        item_->AddAction("视点定位", "东门");
        item_->AddAction("图层开关", "道路,建筑");
        CMenuItemData* sub = Add(item_, "子项 😀");
        sub->AddAction("视点定位", "北门");
        Add(sub, "深处");
        item_->EnsureReturnChild();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A file of a few bytes in a folder below the test's own.
    std::string Picture(const std::string& folder, const std::string& name,
                        const std::string& bytes) {
        fs::create_directories(folder_ / folder);
        const fs::path path = folder_ / folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path folder_;
    CMenuData menu_;
    CMenuItemData* item_ = nullptr;
};

TEST_F(ItemClipboardTest, TheItemComesBackWithItsSubtreeFromTheDocumentAndFromTheText) {
    editor::ClipboardItem clip;
    ASSERT_TRUE(editor::ToClipboard(*item_, "", "", &clip));
    // The document is what a menu file holds; the text is the same, readable.
    EXPECT_TRUE(platform::IsValidUtf8(clip.text));
    EXPECT_NE(clip.text.find("<VexaMenu>"), std::string::npos);
    EXPECT_NE(clip.text.find("东门"), std::string::npos);
    EXPECT_EQ(platform::GbkToUtf8(clip.document), clip.text);

    for (const bool fromText : {false, true}) {
        SCOPED_TRACE(fromText ? "text" : "document");
        std::string error = "unset";
        auto read =
            editor::FromClipboard(fromText ? std::string() : clip.document, clip.text, &error);
        ASSERT_NE(read, nullptr) << error;
        EXPECT_EQ(Describe(*read), Describe(*item_));
        EXPECT_EQ(read->parent, nullptr);
        for (const auto& child : read->children)
            EXPECT_EQ(child->parent, read.get());
    }
}

TEST_F(ItemClipboardTest, WhatIsNoMenuItemIsRefusedWithTheReadersReason) {
    editor::ClipboardItem clip;
    ASSERT_TRUE(editor::ToClipboard(*item_, "", "", &clip));
    struct Case {
        std::string document;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "", kErrReadFailed},
        {"", "东门", kErrParseFailed},
        {"", "<a>东门</a>", kErrUnknownVersion},
        {"", "<VexaMenu><Version>100</Version></VexaMenu>", kErrNoMenuData},
        {"", "<VexaMenu><Version>101</Version></VexaMenu>", kErrNewerVersion},
        {"", "<?xml version=\"1.0\"?>", kErrNotMenuFile},
        // The editor's own document counts first, even beside a good text.
        {"<VexaMenu>", clip.text, kErrParseFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(editor::FromClipboard(c.document, c.text, &error), nullptr);
        EXPECT_EQ(error, c.reason);
    }
}

TEST_F(ItemClipboardTest, PicturesBecomeFullPathsAndAreKeptInTheStash) {
    const std::string menuFolder = (folder_ / "UI" / "演示").string();
    const std::string own = Picture("UI/演示", "a.png", "menu's a");
    const std::string other = Picture("elsewhere", "a.png", "other a");
    const std::string hover = Picture("elsewhere", "b.png", "b");
    item_->normalPic = ".\\a.png";
    item_->hoverPic = hover;
    item_->downPic = (folder_ / "missing.png").string();
    item_->children[0]->normalPic = other;
    item_->children[0]->downPic = "a.png";

    // Without a stash the menu's own pictures get full paths; others stay as they are.
    editor::ClipboardItem clip;
    ASSERT_TRUE(editor::ToClipboard(*item_, menuFolder, "", &clip));
    auto read = editor::FromClipboard(clip.document, "");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->normalPic, menuFolder + "/a.png");
    EXPECT_EQ(read->hoverPic, hover);
    EXPECT_EQ(read->downPic, item_->downPic);
    EXPECT_EQ(read->children[0]->normalPic, other);
    EXPECT_EQ(read->children[0]->downPic, menuFolder + "/a.png");
    // The item copied is left as it was.
    EXPECT_EQ(item_->normalPic, ".\\a.png");

    // With a stash every picture file is copied there once, names kept apart; a missing one
    // keeps its path.
    const std::string stash = (folder_ / "stash").string();
    ASSERT_TRUE(editor::ToClipboard(*item_, menuFolder, stash, &clip));
    read = editor::FromClipboard(clip.document, "");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->normalPic, stash + "/a.png");
    EXPECT_EQ(read->hoverPic, stash + "/b.png");
    EXPECT_EQ(read->downPic, item_->downPic);
    EXPECT_EQ(read->children[0]->normalPic, stash + "/a-2.png");
    EXPECT_EQ(read->children[0]->downPic, stash + "/a.png");
    EXPECT_EQ(Slurp(stash + "/a.png"), "menu's a");
    EXPECT_EQ(Slurp(stash + "/a-2.png"), "other a");
    EXPECT_EQ(Slurp(stash + "/b.png"), "b");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(stash))
        ++files;
    EXPECT_EQ(files, 3);
    // The source's pictures may go: the clipboard's stay.
    fs::remove_all(folder_ / "UI");
    EXPECT_EQ(Slurp(read->normalPic), "menu's a");
}

}  // namespace
}  // namespace xui::testing
