// The caption font settings on arbitrary settings files: the bytes are "..\Data\ZKV3DAppXUI.ini"
// when the composer reads its six keys. The settings are held in memory: the twelve writes of an
// input's two composers would otherwise each replace a file and flush it. No crash; what is read
// keeps the read rules (a size of 1 to 72, one of the four styles); written back and read again it
// is the same font; a caption composes in it at an even width of at least 32.
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "composer/CAutoWidthImage.h"
#include "core/Settings.h"
#include "fuzz/FuzzRoot.h"

namespace {

struct World {
    World() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = new QGuiApplication(argc, argv);  // never destroyed: the fuzzer ends the process
        xui::testing::KeepSettingsInMemory(true);
        // A blank picture, so that captions compose.
        const FuzzRoot::InBin inBin(root);
        QImage blank(64, 32, QImage::Format_ARGB32);
        blank.fill(Qt::darkBlue);
        blank.save(QString::fromStdString(
                       (root.Root() / "Data/PublishData/UI/空白菜单按钮-常态.png").string()),
                   "PNG");
    }
    int argc = 1;
    char name[16] = "fuzz";
    char* argv[2] = {name, nullptr};
    QGuiApplication* app = nullptr;
    FuzzRoot root;
};

World& TheWorld() {
    static World* world = new World;
    return *world;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    const FuzzRoot::InBin inBin(w.root);
    xui::testing::PutSettingsText(xui::kPluginSettingsFile,
                                  std::string(reinterpret_cast<const char*>(data), size));

    xui::CAutoWidthImage* composer = xui::GetButtonComposer();
    const xui::ButtonFontSettings read = composer->FontSettings();
    Check(read.size >= 1 && read.size <= 72 && read.style >= 0 && read.style <= 3);
    Check((read.captionColor >> 24) == 0xFF && (read.pressedCaptionColor >> 24) == 0xFF);
    int32_t width = 0;
    int32_t height = 0;
    if (composer->ComposedSize("菜单A", &width, &height))
        Check(width >= 32 && width % 2 == 0 && height == 32);
    // Destroyed, the composer writes the font back; made again, it reads the same font.
    xui::GetButtonComposer(true);
    const xui::ButtonFontSettings again = xui::GetButtonComposer()->FontSettings();
    xui::GetButtonComposer(true);
    // A face name that a settings line cannot hold (a line break) is the one thing that may not
    // come back.
    if (read.faceName.find_first_of("\r\n") == std::string::npos)
        Check(again == read);
    return 0;
}
