#pragma once
#include <string>
#include <vector>

#include "tests/onscreen/OnScreenFixture.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {

// A menu "演示" in the library with three top-level picture buttons 96 x 32 (A at top-left
// (0, 0), B beside it at (200, 0), C below A at (0, 100) with two children: C1 in C's place and
// C2 in A's), A with two actions and a tooltip below it.
class ShownMenu : public OnScreenTest {
protected:
    void SetUp() override {
        OnScreenTest::SetUp();
        picture_ = WritePicture("btn.png", 96, 32);
        menu_ = GetMenuLibrary()->CreateMenu("演示");
        CMenuItemData* root = menu_->root.get();
        a_ = Add(root, MakeItem("A", 0, 0, 1, 1, picture_));
        a_->tipText = "提示A";
        a_->tipPos = kTipBelow;
        a_->AddAction("移动到视点", "东门");
        a_->AddAction("返回上级菜单", "无需参数");
        Add(root, MakeItem("B", 200, 0, 1, 1, picture_))->AddAction("移动到视点", "西门");
        c_ = Add(root, MakeItem("C", 0, 100, 1, 1, picture_));
        c_->AddAction("移动到视点", "北门");
        Add(c_, MakeItem("C1", 0, 100, 1, 1, picture_));
        Add(c_, MakeItem("C2", 0, 0, 1, 1, picture_))->AddAction("移动到视点", "南门");
        shown_ = GetOnScreenMenu();
        shown_->ShowOnScreen(menu_);
        ASSERT_TRUE(shown_->Showing());
    }
    const CVexaButton& Top(int i) const { return *shown_->Root()->children[i]; }
    std::vector<std::string> Commands() const {
        return host_.Messages().SentTexts(zkv3d::code::kCommandText);
    }

    std::string picture_;
    CMenuData* menu_ = nullptr;
    CMenuItemData* a_ = nullptr;
    CMenuItemData* c_ = nullptr;
    CVexaMenu* shown_ = nullptr;
};

}  // namespace xui::testing
