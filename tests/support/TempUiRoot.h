#pragma once
#include <unistd.h>

#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "composer/CAutoWidthImage.h"

namespace xui::testing {

// A throw-away install root (<root>/bin, <root>/Data/PublishData/UI) with the working folder
// in <root>/bin, as the host runs; the old working folder comes back and the root is removed
// at the end.
class TempUiRoot {
public:
    TempUiRoot() {
        char pattern[] = "/tmp/xui-test-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "bin");
        std::filesystem::create_directories(UiFolder());
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(root_ / "bin");
    }
    ~TempUiRoot() {
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempUiRoot(const TempUiRoot&) = delete;
    TempUiRoot& operator=(const TempUiRoot&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path UiFolder() const { return root_ / "Data" / "PublishData" / "UI"; }
    std::filesystem::path SettingsPath() const { return root_ / "Data" / "ZKV3DAppXUI.ini"; }
    // The working folder the test was started in.
    const std::filesystem::path& StartFolder() const { return old_; }

    // Writes the blank picture of a state (its file as the composer looks it up).
    void WriteBlank(int state, const QImage& image) const {
        const std::string name = std::filesystem::path(BlankButtonPath(state)).string();
        const std::string file = name.substr(name.find_last_of('\\') + 1);
        image.save(QString::fromStdString((UiFolder() / file).string()), "PNG");
    }

    // Writes a text file below the root.
    void WriteFile(const std::filesystem::path& relative, const std::string& content) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << content;
    }

private:
    std::filesystem::path root_;
    std::filesystem::path old_;
};

// A blank picture whose pixel (x, y) is opaque with red = x and green = y, so that tests can
// tell where every column of a composed button came from.
inline QImage ColumnCodedImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x, y, 100, 255));
    }
    return image;
}

}  // namespace xui::testing
