#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "actions/CCustomCmdCtrl.h"
#include "composer/CAutoWidthImage.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "onscreen/CVexaMenu.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ScriptedDesktop.h"

namespace xui::testing {

// The view window the fake view hands out and where the scripted desktop puts it on screen.
inline zkv3d::WindowHandle const kViewWindow = reinterpret_cast<zkv3d::WindowHandle>(0x5000);
inline constexpr platform::ScreenRect kViewOnScreen = {100, 50, 1100, 850};

// An install-like root (<root>/bin the working folder, the menu folder with blank button
// pictures 64 x 32), a fake host whose record the plug-in keeps, a scripted desktop with the
// 1000 x 800 view at kViewOnScreen, and every singleton destroyed at the end.
class OnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/xui-onscreen-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "bin");
        std::filesystem::create_directories(UiFolder());
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(root_ / "bin");
        OverrideModuleFolder((root_ / "bin").string());
        for (int state = 1; state <= 3; ++state)
            WriteBlank(state);
        host_.View().SetSize(1000, 800);
        host_.View().SetWindow(kViewWindow);
        desktop_.SetClientRect(kViewWindow, kViewOnScreen);
        KeepHostRecord(host_.Record());
        InstallOnScreenMenuHooks();
    }
    void TearDown() override {
        GetOnScreenMenu(true);
        GetMenuLibrary(true);
        GetButtonComposer(true);
        GetActionRegistry(true);
        KeepHostRecord({});
        OverrideModuleFolder("");
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path UiFolder() const { return root_ / "Data" / "PublishData" / "UI"; }

    void WriteBlank(int state) const {
        QImage blank(64, 32, QImage::Format_ARGB32);
        blank.fill(QColor(40 * state, 80, 120, 255));
        const std::string path = BlankButtonPath(state);
        const std::string file = path.substr(path.find_last_of("/\\") + 1);
        blank.save(QString::fromStdString((UiFolder() / file).string()), "PNG");
    }
    // A solid picture file of that size below the root; returns its path.
    std::string WritePicture(const std::string& name, int width, int height) const {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(QColor(200, 10, 10, 255));
        const std::string path = (root_ / name).string();
        image.save(QString::fromStdString(path), "PNG");
        return path;
    }
    void WriteText(const std::filesystem::path& relative, const std::string& text) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    std::string ReadText(const std::filesystem::path& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The live overlay element of an image or tip identifier (null when gone or never made).
    const FakeOverlay::Element* Element(const zkv3d::Guid& id) const {
        return host_.Overlay().Find(id);
    }
    // True when exactly the element of `state` is shown among the button's images.
    // A button without elements shows nothing.
    bool Shows(const CVexaButton& button, int state) const {
        if (button.composed == nullptr)
            return state < 0 || state > 2;
        for (int s = 0; s < 3; ++s) {
            const FakeOverlay::Element* e = Element(button.composed->images[s].id);
            if (e == nullptr || e->hidden != (s != state))
                return false;
        }
        return true;
    }
    bool TipShown(const CVexaButton& button) const {
        if (button.composed == nullptr)
            return false;
        const FakeOverlay::Element* e = Element(button.composed->tipId);
        return e != nullptr && !e->hidden;
    }
    // Puts the cursor at a point of the view (view pixels).
    void CursorAt(int x, int y) {
        desktop_.SetCursor(kViewOnScreen.left + x, kViewOnScreen.top + y);
    }
    // A click at a point of the view: move, press, release.
    void ClickAt(CVexaMenu& shown, int x, int y) {
        CursorAt(x, y);
        shown.OnCursorMove();
        shown.OnButtonDown();
        shown.OnButtonUp();
    }

    std::filesystem::path root_;
    std::filesystem::path old_;
    mutable FakeHost host_;
    ScriptedDesktop desktop_;
    ScopedDesktop scoped_{&desktop_};
};

// An item at (x, y) with the given alignment, a picture and actions.
inline std::unique_ptr<CMenuItemData> MakeItem(const std::string& name, int x, int y,
                                               int hAlign = 1, int vAlign = 1,
                                               const std::string& picture = "") {
    auto item = std::make_unique<CMenuItemData>();
    item->name = name;
    item->x = x;
    item->y = y;
    item->hAlign = hAlign;
    item->vAlign = vAlign;
    item->normalPic = picture;
    return item;
}

// Appends a child and returns it.
inline CMenuItemData* Add(CMenuItemData* parent, std::unique_ptr<CMenuItemData> child) {
    CMenuItemData* raw = child.get();
    parent->AddChild(std::move(child));
    return raw;
}

}  // namespace xui::testing
