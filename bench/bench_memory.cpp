// Memory and time of showing a menu, each case in a process of its own (the program runs itself
// once per case), measured as the host would see it: the on-screen menu over the viewer's
// overlay, whose elements share the images of equal pixels. Figures:
//   - peak memory (the process's maximum resident set, from wait4) of 1,000 and 10,000
//     top-level default buttons, less the peak of the same program showing no button; their
//     ratio and the bytes one button costs against the bytes of its three pictures. On the
//     2,000 x 2,000 view all 1,000 lie in the view but only 2,000 of the 10,000 (50 rows of 40),
//     and only those get pictures: the ratio is about 2, not 10, and a button of the 10,000
//     costs about a fifth of its pictures;
//   - the time to show them, 10,000 / 1,000 (about 2 for the same reason);
//   - peak memory of 20 buttons showing a 5,600 x 5,600 PNG (refused: default buttons) and
//     20 buttons showing a 4,096 x 4,096 PNG (the largest shown), against the program with none;
//   - the start of a menu file of 100,000 items (a tip and two actions each) on a 1280 x 800
//     view, from reading the file to the first level on screen: in 20 groups of 5,000, and flat
//     on one level; time and peak memory, beside reading the same files alone. Only the buttons
//     in the view get pictures, so these stay far below the menu's size in pictures;
//   - 40 buttons each showing a 4,096 x 4,096 PNG of its own: the decoded pictures shown stay
//     within kShownPictureBudget, the rest are default buttons;
//   - a menu file with one item whose name is 1 MB and 50 MB long, started, against the same
//     file read alone: the caption lays out only what can show on the widest button.
#include <sys/resource.h>
#include <sys/stat.h>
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
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "bench/Offscreen.h"
#include "composer/CAutoWidthImage.h"
#include "core/HostServices.h"
#include "menudata/CMenuData.h"
#include "menudata/MenuFile.h"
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
// The large menus: 100,000 items, in 20 groups or on one level, on a 1280 x 800 view.
constexpr int kLargeItems = 100000;
constexpr int kGroups = 20;
constexpr int kLargeViewWidth = 1280;
constexpr int kLargeViewHeight = 800;

class FixedView : public zkv3d::IViewService {
public:
    FixedView(int width, int height) : width_(width), height_(height) {}
    void ViewSize(int* width, int* height) override {
        *width = width_;
        *height = height_;
    }
    bool ViewWindow(zkv3d::WindowHandle*) override { return false; }

private:
    int width_;
    int height_;
};

// Item `i` of a level laid out as a grid of 12 columns, 100 pixels apart, rows 40 apart below
// a first row for the way back.
std::unique_ptr<CMenuItemData> LargeItem(const std::string& name, int i) {
    auto item = std::make_unique<CMenuItemData>();
    item->name = name;
    item->x = (i % 12) * 100;
    item->y = 40 + (i / 12) * 40;
    item->tipText = "提示：" + name;
    item->AddAction("视点定位", "东门视点" + std::to_string(i));
    item->AddAction(kReturnActionType, kNoParameter);
    return item;
}

// A blank picture for each state, each in its own colour, so the three states differ.
void WriteBlankPictures(const testing::TempUiRoot& root) {
    for (int state : {kButtonNormal, kButtonHover, kButtonPressed}) {
        QImage blank(64, kButtonHeight, QImage::Format_ARGB32);
        blank.fill(QColor(40 * state, 90, 150, 255));
        root.WriteBlank(state, blank);
    }
}

// A picture of that size with some structure (a gradient and a frame), written as PNG; `shade`
// makes pictures of different pixels.
void WritePicture(const std::string& path, int side, int shade = 0) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(30, 60, 90 + shade, 255));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(250, 250, 250), 8));
    painter.drawRect(8, 8, side - 16, side - 16);
    painter.drawLine(0, 0, side, side);
    painter.end();
    image.save(QString::fromStdString(path), "PNG");
}

// The case a child process runs: `buttons` top-level items, default buttons of distinct names,
// or, with a picture, items showing it (with `own`, item i shows `picture` + i + ".png"). Prints
// the seconds the show took.
int RunCase(int buttons, const std::string& picture, bool own = false) {
    int argc = 1;
    char name[] = "bench_memory";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    testing::TempUiRoot root;
    WriteBlankPictures(root);
    viewer::HostLog log;
    viewer::OverlayService overlay(&log, [](int* w, int* h) { *w = *h = kViewSize; }, {});
    FixedView view(kViewSize, kViewSize);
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
        item->normalPic = own ? picture + std::to_string(i) + ".png" : picture;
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

// Writes the large menu file into `parent` (grouped: 20 groups of 5,000 items, else all on one
// level); prints its path and size.
int WriteLargeMenu(bool grouped, const std::string& parent) {
    int argc = 1;
    char name[] = "bench_memory";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    CMenuData menu;
    menu.root->name = grouped ? "分组大菜单" : "平铺大菜单";
    if (grouped) {
        for (int g = 0; g < kGroups; ++g) {
            auto group = LargeItem("第" + std::to_string(g + 1) + "组", g);
            for (int i = 0; i < kLargeItems / kGroups; ++i)
                group->AddChild(
                    LargeItem("组" + std::to_string(g + 1) + "项" + std::to_string(i), i));
            menu.root->AddChild(std::move(group));
        }
    } else {
        for (int i = 0; i < kLargeItems; ++i)
            menu.root->AddChild(LargeItem("菜单项第" + std::to_string(i) + "号", i));
    }
    if (!SaveToFolder(menu, parent, true)) {
        std::fprintf(stderr, "%s\n", menu.errorText.c_str());
        return 1;
    }
    const std::string file = parent + "/" + menu.root->name + "/" + menu.root->name + ".mnu";
    // The same document without the printer's line breaks and indentation, as a generator writes
    // one: the form the figures' goals were set on (a 33 MB file).
    std::string bytes;
    {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (in == nullptr)
            return 1;
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            bytes.append(buffer, n);
        std::fclose(in);
    }
    std::string compact;
    compact.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            while (i + 1 < bytes.size() && bytes[i + 1] == ' ')
                ++i;
            continue;
        }
        compact += bytes[i];
    }
    const std::string compactFile = parent + "/" + menu.root->name + "-紧凑.mnu";
    std::FILE* out = std::fopen(compactFile.c_str(), "wb");
    if (out == nullptr || std::fwrite(compact.data(), 1, compact.size(), out) != compact.size())
        return 1;
    std::fclose(out);
    std::printf("%s\n%s\n", file.c_str(), compactFile.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

// Reads a menu file (`show` false) or starts it as the start-up menu on the 1280 x 800 view
// over the viewer's overlay; prints the seconds it took and the overlay's element count.
int RunFile(const std::string& file, bool show) {
    int argc = 1;
    char name[] = "bench_memory";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    testing::TempUiRoot root;
    WriteBlankPictures(root);
    viewer::HostLog log;
    viewer::OverlayService overlay(&log,
                                   [](int* w, int* h) {
                                       *w = kLargeViewWidth;
                                       *h = kLargeViewHeight;
                                   },
                                   {});
    FixedView view(kLargeViewWidth, kLargeViewHeight);
    zkv3d::HostServiceRecord record;
    record.overlay = &overlay;
    record.view = &view;
    KeepHostRecord(record);
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    if (show) {
        ok = GetOnScreenMenu()->LoadStartupMenu(file);
    } else {
        CMenuData menu;
        ok = LoadFile(menu, file, true);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok)
        return 1;
    std::printf("%.6f %zu\n", seconds, overlay.ElementCount());
    std::fflush(stdout);
    std::_Exit(0);
}

struct Measured {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// Runs the program with `args` in a child process: what it printed, and its peak resident set
// (kB); false when it failed.
bool RunChild(const char* self, const std::vector<std::string>& args, std::string* text,
              long* peakKb) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        std::vector<char*> argv = {const_cast<char*>(self)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(self, argv.data());
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text->append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return false;
    }
    *peakKb = usage.ru_maxrss;
    return true;
}

// Runs one case in a child process: its peak resident set and the time its show took.
Measured MeasureArgs(const char* self, const std::vector<std::string>& args) {
    Measured out;
    std::string text;
    if (!RunChild(self, args, &text, &out.peakKb))
        return out;
    size_t elements = 0;
    out.ok = std::sscanf(text.c_str(), "%lf %zu", &out.seconds, &elements) == 2;
    return out;
}

Measured Measure(const char* self, int buttons, const std::string& picture) {
    return MeasureArgs(self, {"--case", std::to_string(buttons), picture});
}

// Writes a large menu file in a child process (this process stays small, so the children it
// forks start small): the paths of the file as the editor writes it and of the same without
// indentation, or empty ones.
struct LargeFiles {
    std::string indented;
    std::string compact;
};
LargeFiles WriteLarge(const char* self, bool grouped, const std::string& folder) {
    std::string text;
    long peak = 0;
    if (!RunChild(self, {"--write", grouped ? "grouped" : "flat", folder}, &text, &peak))
        return {};
    const size_t newline = text.find('\n');
    if (newline == std::string::npos)
        return {};
    LargeFiles files{text.substr(0, newline), text.substr(newline + 1)};
    while (!files.compact.empty() && files.compact.back() == '\n')
        files.compact.pop_back();
    return files;
}

// A menu folder in `parent` whose menu holds one item named with `bytes` bytes of a caption;
// the path of its menu file.
std::string WriteLongNameMenu(const std::string& parent, const std::string& title, size_t bytes) {
    CMenuData menu;
    menu.root->name = title;
    auto item = std::make_unique<CMenuItemData>();
    const std::string piece = "很长的菜单按钮名称 Menu ";
    item->name.reserve(bytes + piece.size());
    while (item->name.size() < bytes)
        item->name += piece;
    menu.root->AddChild(std::move(item));
    if (!SaveToFolder(menu, parent, true))
        return {};
    return parent + "/" + title + "/" + title + ".mnu";
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0)
        return RunCase(std::atoi(argv[2]), argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--own") == 0)
        return RunCase(std::atoi(argv[2]), argv[3], true);
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0)
        return WriteLargeMenu(std::strcmp(argv[2], "grouped") == 0, argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return RunFile(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0)
        return RunFile(argv[2], true);

    char folder[] = "/tmp/xui-bench-memory-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return 1;
    const std::string huge = std::string(folder) + "/huge-5600.png";
    const std::string largest = std::string(folder) + "/largest-4096.png";
    const std::string own = std::string(folder) + "/own-";
    constexpr int kOwnPictures = 40;
    WritePicture(huge, 5600);
    WritePicture(largest, kMaxPictureSide);
    for (int i = 0; i < kOwnPictures; ++i)
        WritePicture(own + std::to_string(i) + ".png", kMaxPictureSide, i + 1);
    const std::string oneMb = WriteLongNameMenu(folder, "一兆", size_t(1) << 20);
    const std::string fiftyMb = WriteLongNameMenu(folder, "五十兆", size_t(50) << 20);

    const char* self = "/proc/self/exe";
    std::vector<Measured> runs;
    const Measured none = Measure(self, 0, "");
    const Measured thousand = Measure(self, 1000, "");
    const Measured tenThousand = Measure(self, 10000, "");
    const Measured hugeRuns = Measure(self, 20, huge);
    const Measured largestRuns = Measure(self, 20, largest);
    const Measured ownRuns = MeasureArgs(self, {"--own", std::to_string(kOwnPictures), own});
    const Measured oneMbRead = MeasureArgs(self, {"--read", oneMb});
    const Measured oneMbShown = MeasureArgs(self, {"--start", oneMb});
    const Measured fiftyMbRead = MeasureArgs(self, {"--read", fiftyMb});
    const Measured fiftyMbShown = MeasureArgs(self, {"--start", fiftyMb});
    std::remove(huge.c_str());
    std::remove(largest.c_str());
    const LargeFiles grouped = WriteLarge(self, true, folder);
    const LargeFiles flat = WriteLarge(self, false, folder);
    const auto sizeOf = [](const std::string& file) {
        struct stat st {};
        return file.empty() || ::stat(file.c_str(), &st) != 0 ? 0.0 : double(st.st_size);
    };
    const double groupedBytes = sizeOf(grouped.compact);
    const double flatBytes = sizeOf(flat.compact);
    const double indentedBytes = sizeOf(grouped.indented);
    const Measured groupedRead = MeasureArgs(self, {"--read", grouped.compact});
    const Measured groupedStart = MeasureArgs(self, {"--start", grouped.compact});
    const Measured flatRead = MeasureArgs(self, {"--read", flat.compact});
    const Measured flatStart = MeasureArgs(self, {"--start", flat.compact});
    const Measured indentedRead = MeasureArgs(self, {"--read", grouped.indented});
    const Measured indentedStart = MeasureArgs(self, {"--start", grouped.indented});
    std::filesystem::remove_all(folder);
    for (const Measured* m : {&none, &thousand, &tenThousand, &hugeRuns, &largestRuns, &groupedRead,
                              &groupedStart, &flatRead, &flatStart, &indentedRead, &indentedStart,
                              &ownRuns, &oneMbRead, &oneMbShown, &fiftyMbRead, &fiftyMbShown}) {
        if (!m->ok) {
            std::printf("a case failed: nan\n");
            return 1;
        }
    }

    const auto mb = [](long kb) { return double(kb) / 1024.0; };
    const double pictureBytes = 3.0 * kButtonWidth * kButtonHeight * 4;
    xui::bench::Figures figures;
    figures.Info("peak memory, no button (MB)", mb(none.peakKb));
    figures.Info("peak memory above none, 1,000 default buttons (MB)",
                 mb(thousand.peakKb - none.peakKb));
    figures.Info("peak memory above none, 10,000 default buttons (MB)",
                 mb(tenThousand.peakKb - none.peakKb));
    figures.AtMost("memory of 10,000 / 1,000 buttons",
                   double(tenThousand.peakKb - none.peakKb) / double(thousand.peakKb - none.peakKb),
                   11.5, "linear gives 10");
    figures.AtMost("bytes of one button (10,000) / bytes of its three pictures",
                   double(tenThousand.peakKb - none.peakKb) * 1024.0 / 10000 / pictureBytes, 1.15,
                   "its pictures once");
    figures.AtMost("time to show 10,000 / 1,000 buttons", tenThousand.seconds / thousand.seconds,
                   11.5, "linear gives 10");
    figures.Info("peak memory above none, 20 buttons of a 5,600 x 5,600 PNG (MB)",
                 mb(hugeRuns.peakKb - none.peakKb));
    figures.Info(
        "peak memory above none, 20 buttons of a 4,096 x 4,096 PNG (MB)",
        mb(largestRuns.peakKb - none.peakKb),
        "one picture is " +
            std::to_string(int(double(kMaxPictureSide) * kMaxPictureSide * 4 / 1048576.0)) + " MB");
    figures.Info("grouped 100,000 items: menu file (MB)", groupedBytes / 1048576.0);
    figures.Info("grouped 100,000 items: reading the file alone (s)", groupedRead.seconds);
    figures.Info("grouped 100,000 items: reading the file alone, peak (MB)",
                 mb(groupedRead.peakKb));
    figures.AtMost("grouped 100,000 items: start to the first level (s)", groupedStart.seconds,
                   2.0);
    figures.AtMost("grouped 100,000 items: start, peak (MB)", mb(groupedStart.peakKb), 300.0);
    figures.Info("flat 100,000 items: menu file (MB)", flatBytes / 1048576.0);
    figures.Info("flat 100,000 items: reading the file alone (s)", flatRead.seconds);
    figures.Info("flat 100,000 items: reading the file alone, peak (MB)", mb(flatRead.peakKb));
    figures.AtMost("flat 100,000 items at 1280 x 800: start (s)", flatStart.seconds, 5.0);
    figures.AtMost("flat 100,000 items at 1280 x 800: start, peak (MB)", mb(flatStart.peakKb),
                   600.0);
    figures.Info("grouped, as the editor writes it (indented): menu file (MB)",
                 indentedBytes / 1048576.0);
    figures.Info("grouped, indented: reading the file alone, peak (MB)", mb(indentedRead.peakKb));
    figures.Info("grouped, indented: start (s)", indentedStart.seconds);
    figures.Info("grouped, indented: start, peak (MB)", mb(indentedStart.peakKb));
    const double pictureMb = double(kMaxPictureSide) * kMaxPictureSide * 4 / 1048576.0;
    const double budgetMb = double(kShownPictureBudget) / 1048576.0;
    figures.AtMost("40 buttons of their own 4,096 x 4,096 PNG: peak above none (MB)",
                   mb(ownRuns.peakKb - none.peakKb), 1024,
                   "budget " + std::to_string(int(budgetMb)) + " MB, one picture " +
                       std::to_string(int(pictureMb)) + " MB");
    // The decoded pictures within the budget, and their pixels once more in the overlay.
    figures.AtMost("40 buttons of their own PNG: peak above none / shown-picture budget",
                   mb(ownRuns.peakKb - none.peakKb) / budgetMb, 2.5);
    figures.AtMost("40 buttons of their own PNG: show (s)", ownRuns.seconds, 5.0);
    figures.Info("a 1 MB name: start (s)", oneMbShown.seconds);
    figures.AtMost("a 1 MB name: start, peak above reading the file (MB)",
                   mb(oneMbShown.peakKb - oneMbRead.peakKb), 300);
    figures.AtMost("a 50 MB name: start (s)", fiftyMbShown.seconds, 1.0);
    figures.AtMost("a 50 MB name: start, peak above reading the file (MB)",
                   mb(fiftyMbShown.peakKb - fiftyMbRead.peakKb), 300);
    figures.Info("a 50 MB name: reading the file alone, peak (MB)", mb(fiftyMbRead.peakKb));
    figures.Print();
    return 0;
}
