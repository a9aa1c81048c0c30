// The composer in a program that runs no Qt application: it makes none itself, asks the
// registered maker for one, and without any refuses to draw instead of failing inside Qt.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

#include <memory>

#include "composer/CAutoWidthImage.h"
#include "composer/ImagingStartup.h"
#include "tests/support/TempUiRoot.h"

namespace xui {
namespace {

int makerCalls = 0;
int appArgc = 1;
char appName[] = "test";
char* appArgv[] = {appName, nullptr};
std::unique_ptr<QCoreApplication> made;

void MakeGuiApplication() {
    ++makerCalls;
    made = std::make_unique<QGuiApplication>(appArgc, appArgv);
}
void MakeCoreApplication() {
    ++makerCalls;
    made = std::make_unique<QCoreApplication>(appArgc, appArgv);
}

TEST(ComposerWithoutApplication, DrawsOnlyUnderAGuiApplicationAndMakesNoneItself) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::TempUiRoot root;
    for (int state : {kButtonNormal, kButtonHover, kButtonPressed})
        root.WriteBlank(state, testing::ColumnCodedImage(64, 32));
    const std::string picture = (root.UiFolder() / "picture.png").string();
    ASSERT_TRUE(testing::ColumnCodedImage(20, 10).save(QString::fromStdString(picture)));

    struct Case {
        const char* what;
        QtApplicationMaker maker;
        bool draws;
        int makerCalls;  // over the composer's life
    };
    const Case cases[] = {
        {"no maker", nullptr, false, 0},
        {"a maker of a plain QCoreApplication", &MakeCoreApplication, false, 1},
        {"a maker of a QGuiApplication", &MakeGuiApplication, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makerCalls = 0;
        RegisterQtApplicationMaker(c.maker);
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        CAutoWidthImage* composer = GetButtonComposer();
        ASSERT_NE(composer, nullptr);
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_EQ(composer->ComposeButton("菜单", kButtonNormal) != nullptr, c.draws);
        EXPECT_EQ(composer->ComposedSize("菜单", &width, &height), c.draws);
        EXPECT_EQ(composer->ComposeButton("", kButtonHover) != nullptr, c.draws);
        // Pictures need no fonts.
        ASSERT_TRUE(composer->PictureSize(picture, &width, &height));
        EXPECT_EQ(width, 20);
        EXPECT_EQ(composer->OwnedImageCount(), c.draws ? 3u : 1u);
        EXPECT_EQ(GetButtonComposer(true), nullptr);
        EXPECT_EQ(makerCalls, c.makerCalls);
        // The composer made no application of its own and ends none.
        EXPECT_EQ(QCoreApplication::instance(), made.get());
        made.reset();
    }
    RegisterQtApplicationMaker(nullptr);
}

}  // namespace
}  // namespace xui
