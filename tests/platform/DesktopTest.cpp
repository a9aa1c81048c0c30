// The desktop of a process without a window system: every question gets the answer that
// changes nothing, and nothing is shown.
#include "platform/Desktop.h"

#include <gtest/gtest.h>

namespace xui::platform {
namespace {

TEST(HeadlessDesktop, MessageBoxesGetTheSafeButtonWhateverTheDefault) {
    struct Case {
        MessageButtons buttons;
        MessageAnswer safe;
    };
    const Case cases[] = {
        {MessageButtons::kOk, MessageAnswer::kOk},
        {MessageButtons::kYesNo, MessageAnswer::kNo},
        {MessageButtons::kOkCancel, MessageAnswer::kCancel},
        {MessageButtons::kYesNoCancel, MessageAnswer::kCancel},
    };
    ASSERT_FALSE(DesktopInstalled());
    for (const Case& c : cases) {
        EXPECT_EQ(SafeAnswer(c.buttons), c.safe);
        for (const MessageAnswer def : {MessageAnswer::kOk, MessageAnswer::kYes, MessageAnswer::kNo,
                                        MessageAnswer::kCancel}) {
            EXPECT_EQ(Desktop().ShowMessage(nullptr, "text", "caption", c.buttons,
                                            MessageIcon::kQuestion, def),
                      c.safe)
                << static_cast<int>(c.buttons) << " default " << static_cast<int>(def);
        }
    }
}

TEST(HeadlessDesktop, ChoosersAreCancelledPopupsCloseAndDialogsAreRejectedUnseen) {
    int window = 0;
    EXPECT_EQ(Desktop().ChooseOpenFile(&window, "打开", "菜单文件 (*.mnu);;所有文件 (*)", "/tmp"),
              "");
    EXPECT_EQ(Desktop().ChooseFolder(&window, "请选择目录:", ""), "");
    FontChoice font;
    font.face = "SimSun";
    font.weight = 700;
    EXPECT_FALSE(Desktop().ChooseFont(&window, &font));
    EXPECT_EQ(font.face, "SimSun");
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(Desktop().PopupMenu(&window, {{"a"}, {"b"}}, {10, 20}), -1);
    // The handle is never looked at: it names no dialog here.
    EXPECT_EQ(Desktop().RunModal(&window), 0);
}

}  // namespace
}  // namespace xui::platform
