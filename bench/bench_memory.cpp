// Memory and time of showing a menu, each case in a process of its own (the program runs itself
// once per case), measured as the host would see it: the on-screen menu over the viewer's
// overlay, whose elements share the images of equal pixels. Figures:
//   - peak memory (the process's maximum resident set, from wait4) of 1,000 and 10,000
//     top-level default buttons, less the peak of the same program showing no button; their
//     ratio (10.00: linear) and the bytes one button costs against the bytes of its three
//     pictures (1.00: each picture once);
//   - the time to show them, 10,000 / 1,000 (10.00: linear);
//   - peak memory of 20 buttons showing a 5,600 x 5,600 PNG (refused: default buttons) and
//     20 buttons showing a 4,096 x 4,096 PNG (the largest shown), against the program with none.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Offscreen.h"
#include "composer/CAutoWidthImage.h"
#include "core/HostServices.h"
#include "menudata/CMenuData.h"
#include "onscreen/CVexaMenu.h"
#include "tests/support/TempUiRoot.h"
#include "viewer/services/HostLog.h"
#include "viewer/services/OverlayService.h"
#include "zkv3d/view.h"

namespace {

using namespace xui;

constexpr int kViewSize = 2000;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 32;

class FixedView : public zkv3d::IViewService {
public:
    void ViewSize(int* width, int* height) override {
        *width = kViewSize;
        *height = kViewSize;
    }
    bool ViewWindow(zkv3d::WindowHandle*) override { return false; }
};

// A blank picture for each state, each in its own colour, so the three states differ.
void WriteBlankPictures(const testing::TempUiRoot& root) {
    for (int state : {kButtonNormal, kButtonHover, kButtonPressed}) {
        QImage blank(64, kButtonHeight, QImage::Format_ARGB32);
        blank.fill(QColor(40 * state, 90, 150, 255));
        root.WriteBlank(state, blank);
    }
}

// A picture of that size with some structure (a gradient and a frame), written as PNG.
void WritePicture(const std::string& path, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(30, 60, 90, 255));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(250, 250, 250), 8));
    painter.drawRect(8, 8, side - 16, side - 16);
    painter.drawLine(0, 0, side, side);
    painter.end();
    image.save(QString::fromStdString(path), "PNG");
}

// The case a child process runs: `buttons` top-level items, default buttons of distinct names,
// or, with a picture, items showing it. Prints the seconds the show took.
int RunCase(int buttons, const std::string& picture) {
    int argc = 1;
    char name[] = "bench_memory";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    testing::TempUiRoot root;
    WriteBlankPictures(root);
    viewer::HostLog log;
    viewer::OverlayService overlay(&log, [](int* w, int* h) { *w = *h = kViewSize; }, {});
    FixedView view;
    zkv3d::HostServiceRecord record;
    record.overlay = &overlay;
    record.view = &view;
    KeepHostRecord(record);

    CMenuData menu;
    menu.root->name = "测量";
    for (int i = 0; i < buttons; ++i) {
        auto item = std::make_unique<CMenuItemData>();
        item->name = "按钮" + std::to_string(i);
        item->x = (i % 40) * 50;
        item->y = (i / 40) * 40;
        item->picWidth = kButtonWidth;
        item->normalPic = picture;
        menu.root->AddChild(std::move(item));
    }
    const auto start = std::chrono::steady_clock::now();
    GetOnScreenMenu()->ShowOnScreen(&menu);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %zu\n", seconds, overlay.ElementCount());
    // The process ends here, as a host would end with the menu on screen.
    std::fflush(stdout);
    std::_Exit(0);
}

struct Measured {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// Runs one case in a child process: its peak resident set and the time its show took.
Measured Measure(const char* self, int buttons, const std::string& picture) {
    Measured out;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return out;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        const std::string count = std::to_string(buttons);
        ::execl(self, self, "--case", count.c_str(), picture.c_str(), nullptr);
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return out;
    }
    size_t elements = 0;
    out.ok = std::sscanf(text.c_str(), "%lf %zu", &out.seconds, &elements) == 2;
    out.peakKb = usage.ru_maxrss;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0)
        return RunCase(std::atoi(argv[2]), argv[3]);

    char folder[] = "/tmp/xui-bench-memory-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return 1;
    const std::string huge = std::string(folder) + "/huge-5600.png";
    const std::string largest = std::string(folder) + "/largest-4096.png";
    WritePicture(huge, 5600);
    WritePicture(largest, kMaxPictureSide);

    const char* self = "/proc/self/exe";
    std::vector<Measured> runs;
    const Measured none = Measure(self, 0, "");
    const Measured thousand = Measure(self, 1000, "");
    const Measured tenThousand = Measure(self, 10000, "");
    const Measured hugeRuns = Measure(self, 20, huge);
    const Measured largestRuns = Measure(self, 20, largest);
    std::remove(huge.c_str());
    std::remove(largest.c_str());
    ::rmdir(folder);
    for (const Measured* m : {&none, &thousand, &tenThousand, &hugeRuns, &largestRuns}) {
        if (!m->ok) {
            std::printf("a case failed: nan\n");
            return 1;
        }
    }

    const auto mb = [](long kb) { return double(kb) / 1024.0; };
    const double pictureBytes = 3.0 * kButtonWidth * kButtonHeight * 4;
    std::printf("peak memory, no button: %.1f MB\n", mb(none.peakKb));
    std::printf("peak memory, 1,000 default buttons: %.1f MB (+%.1f MB)\n", mb(thousand.peakKb),
                mb(thousand.peakKb - none.peakKb));
    std::printf("peak memory, 10,000 default buttons: %.1f MB (+%.1f MB)\n", mb(tenThousand.peakKb),
                mb(tenThousand.peakKb - none.peakKb));
    std::printf("memory of 10,000 / 1,000 buttons: %.2f\n",
                double(tenThousand.peakKb - none.peakKb) / double(thousand.peakKb - none.peakKb));
    std::printf("bytes of one button (10,000) / bytes of its three pictures: %.2f\n",
                double(tenThousand.peakKb - none.peakKb) * 1024.0 / 10000 / pictureBytes);
    std::printf("time to show 10,000 / 1,000 buttons: %.2f (%.3f s / %.3f s)\n",
                tenThousand.seconds / thousand.seconds, tenThousand.seconds, thousand.seconds);
    std::printf("peak memory, 20 buttons of a 5,600 x 5,600 PNG: %.1f MB (+%.1f MB)\n",
                mb(hugeRuns.peakKb), mb(hugeRuns.peakKb - none.peakKb));
    std::printf(
        "peak memory, 20 buttons of a 4,096 x 4,096 PNG: %.1f MB (+%.1f MB; one picture "
        "is %.1f MB)\n",
        mb(largestRuns.peakKb), mb(largestRuns.peakKb - none.peakKb),
        double(kMaxPictureSide) * kMaxPictureSide * 4 / 1048576.0);
    return 0;
}
