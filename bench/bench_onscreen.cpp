// On-screen menu figures, ratios against baselines measured in the same run:
//   - building the screen of a menu with 1,000 top-level default buttons (ShowOnScreen: three
//     composed images per button, the overlay elements, the first placing) / 1,000 bare
//     ComposeButton calls;
//   - one OnCursorMove over a level of 1,000 buttons whose hit button changes every move / a
//     bare scan of 1,000 rectangles;
//   - one OnCursorMove over a level of 10,000 overlapping buttons (the topmost under the cursor
//     is hovered), in microseconds against its goal of 10.
//   - reading the tooltip colours when the text colour's value is 2 MB and 4 MB of numbers
//     separated by "," (4 MB / 2 MB; 2.00 is linear; goal 2.3), measured in fours against a
//     plain reader of the same files (PairedRuns.h; the best of five runs of each size beside it).
//     Its growth (1.9-3.2) was the allocator's and the copies': the value went through four
//     blocks of its size (the file, its line converted from GBK, the value, its copy out of the
//     section), each freshly faulted in whenever glibc had handed the last one back to the
//     kernel, which depended on what ran before. The product's code now reads an ASCII line
//     without converting it and the value where the section holds it (2 MB: 0.42 -> 0.25 ms);
//     the benchmark's: the allocator pinned and the runs interleaved (SteadyRuns.h).
//     What it still read from one run to the next (2.1-3.3) was the machine's: spells of
//     seconds at half speed that fell on one size, and the caches between a value of 2 and of
//     4 MB, through which a plain reader of the same file grows 2.4-2.8. Both runs of a pair
//     fall in one spell, and the plain reader's growth takes out the caches'.
// The overlay and view are minimal stand-ins that only hand out identifiers and a size, so the
// figures are the plug-in's own work.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/CountingHost.h"
#include "bench/Figures.h"
#include "bench/Offscreen.h"
#include "bench/OnScreenBenchHost.h"
#include "bench/PairedRuns.h"
#include "bench/RatioReporter.h"
#include "bench/SteadyRuns.h"
#include "composer/CAutoWidthImage.h"
#include "core/HostServices.h"
#include "menudata/CMenuData.h"
#include "onscreen/CVexaMenu.h"
#include "onscreen/TipColors.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempUiRoot.h"
#include "zkv3d/overlay.h"
#include "zkv3d/view.h"

namespace {

using namespace xui;

constexpr int kButtons = 1000;
constexpr int kColumns = 25;
constexpr int kSpacing = 40;
constexpr int kViewSize = 2000;
zkv3d::WindowHandle const kWindow = reinterpret_cast<zkv3d::WindowHandle>(0x77);

// 1,000 top-level default buttons 32 wide, in a grid of 25 columns with 40 pixels between them.
std::unique_ptr<CMenuData> GridMenu() {
    auto menu = std::make_unique<CMenuData>();
    menu->root->name = "网格";
    for (int i = 0; i < kButtons; ++i) {
        auto item = std::make_unique<CMenuItemData>();
        item->name = "按钮" + std::to_string(i);
        item->x = (i % kColumns) * kSpacing;
        item->y = (i / kColumns) * kSpacing;
        item->picWidth = 32;
        item->AddAction("移动到视点", "视点" + std::to_string(i));
        menu->root->AddChild(std::move(item));
    }
    return menu;
}

void BM_BareComposeButton1000(benchmark::State& state) {
    CAutoWidthImage* composer = GetButtonComposer();
    composer->SetRequestedWidth(32);
    std::vector<std::string> names;
    for (int i = 0; i < kButtons; ++i)
        names.push_back("按钮" + std::to_string(i));
    for (auto _ : state) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(composer->ComposeButton(name, kButtonNormal));
        state.PauseTiming();
        composer->ClearCache();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareComposeButton1000)->Unit(benchmark::kMillisecond);

void BM_BuildScreen1000(benchmark::State& state) {
    std::unique_ptr<CMenuData> menu = GridMenu();
    CVexaMenu* shown = GetOnScreenMenu();
    for (auto _ : state) {
        shown->ShowOnScreen(menu.get());
        // The next show's clearing of this screen and of the composer's images is not timed.
        state.PauseTiming();
        shown->ClearScreen();
        GetButtonComposer()->ClearCache();
        state.ResumeTiming();
    }
    GetOnScreenMenu(true);
}
BENCHMARK(BM_BuildScreen1000)->Unit(benchmark::kMillisecond);

void BM_BareRectScan1000(benchmark::State& state) {
    std::vector<ViewRect> rects;
    for (int i = 0; i < kButtons; ++i) {
        const int x = (i % kColumns) * kSpacing;
        const int y = (i / kColumns) * kSpacing;
        rects.push_back({x, y, x + 32, y + 32});
    }
    int turn = 0;
    for (auto _ : state) {
        const int y = (turn++ % 2 == 0) ? 39 * kSpacing + 5 : kViewSize - 5;
        const ViewRect* hit = nullptr;
        for (const ViewRect& rect : rects) {
            if (rect.Contains(24 * kSpacing + 5, y)) {
                hit = &rect;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_BareRectScan1000)->Unit(benchmark::kNanosecond);

void BM_CursorMove1000(benchmark::State& state, testing::ScriptedDesktop* desktop) {
    std::unique_ptr<CMenuData> menu = GridMenu();
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu.get());
    int turn = 0;
    for (auto _ : state) {
        // In turn over the last button and over an empty place below the grid.
        const int y = (turn++ % 2 == 0) ? 39 * kSpacing + 5 : kViewSize - 5;
        desktop->SetCursor(24 * kSpacing + 5, y);
        shown->OnCursorMove();
    }
    benchmark::DoNotOptimize(shown->Hot());
    GetOnScreenMenu(true);
}

// 10,000 top-level default buttons 32 x 32 in a grid of 100 x 100, 19 pixels apart, so each
// overlaps its neighbours; an empty band lies below the grid.
constexpr int kManyButtons = 10000;
constexpr int kManyColumns = 100;
constexpr int kManySpacing = 19;
std::unique_ptr<CMenuData> OverlappingMenu() {
    auto menu = std::make_unique<CMenuData>();
    menu->root->name = "重叠";
    for (int i = 0; i < kManyButtons; ++i) {
        auto item = std::make_unique<CMenuItemData>();
        item->name = "按钮" + std::to_string(i);
        item->x = (i % kManyColumns) * kManySpacing;
        item->y = (i / kManyColumns) * kManySpacing;
        item->picWidth = 32;
        item->tipText = "提示";
        menu->root->AddChild(std::move(item));
    }
    return menu;
}

void BM_CursorMove10000(benchmark::State& state, testing::ScriptedDesktop* desktop) {
    std::unique_ptr<CMenuData> menu = OverlappingMenu();
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu.get());
    int turn = 0;
    for (auto _ : state) {
        // In turn over a point four buttons overlap, a different one each time, and over the
        // empty band below the grid.
        const int k = turn++;
        const int column = 1 + (k * 37) % (kManyColumns - 2);
        const int row = 1 + (k * 53) % (kManyColumns - 2);
        const int y = (k % 2 == 0) ? row * kManySpacing + 5 : kViewSize - 5;
        desktop->SetCursor(column * kManySpacing + 5, y);
        shown->OnCursorMove();
    }
    benchmark::DoNotOptimize(shown->Hot());
    GetOnScreenMenu(true);
}

// The plug-in's settings with a tooltip text colour of about `bytes` bytes.
void WriteLongTipColor(size_t bytes) {
    std::string value;
    value.reserve(bytes + 8);
    while (value.size() < bytes)
        value += "12, ";
    const std::string text =
        "[TextTipColorCfg]\r\nTextColor=" + value + "\r\nBackgroundColor=0,0,0,0\r\n";
    std::FILE* file = std::fopen("../Data/ZKV3DAppXUI.ini", "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// The same job done by a plain reader of settings files: the file read whole, the lines of
// the section kept as strings in a map by key, and the four numbers read off the start of the
// text colour's value.
void BareLoadTipColors() {
    std::string text;
    if (std::FILE* file = std::fopen("../Data/ZKV3DAppXUI.ini", "rb")) {
        char block[1 << 16];
        for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
            text.append(block, n);
        std::fclose(file);
    }
    std::map<std::string, std::string> section;
    bool inSection = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            inSection = line == "[TextTipColorCfg]";
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string_view::npos)
            section[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    int numbers[4] = {};
    const std::string& value = section["TextColor"];
    const char* at = value.data();
    for (int& number : numbers) {
        while (at < value.data() + value.size() && (*at == ' ' || *at == ','))
            ++at;
        at = std::from_chars(at, value.data() + value.size(), number).ptr;
    }
    benchmark::DoNotOptimize(numbers);
}

void BM_LoadTipColors(benchmark::State& state) {
    WriteLongTipColor(size_t(state.range(0)));
    for (auto _ : state) {
        LoadTipColors();
        benchmark::DoNotOptimize(TipColors().text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    std::remove("../Data/ZKV3DAppXUI.ini");
}
BENCHMARK(BM_LoadTipColors)
    ->Arg(2 << 20)
    ->Arg(4 << 20)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// The growth figure of the tooltip colours, measured in fours (PairedRuns.h); the two sizes take
// turns at the one settings file.
void RegisterGrowths() {
    using bench::GrowthCase;
    using bench::PairedSide;
    bench::RegisterGrowth("LoadTipColors", [] {
        const auto side = [](size_t bytes, bool bare) {
            const auto write = [bytes] { WriteLongTipColor(bytes); };
            if (bare)
                return PairedSide{[] { BareLoadTipColors(); }, write, {}};
            return PairedSide{[] {
                                  LoadTipColors();
                                  benchmark::DoNotOptimize(TipColors().text);
                              },
                              write,
                              {}};
        };
        return GrowthCase{side(2 << 20, false), side(4 << 20, false), side(2 << 20, true),
                          side(4 << 20, true)};
    });
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    xui::bench::InitializeSteadyRuns(&argc, argv);
    RegisterGrowths();
    bool complete = false;
    {
        xui::bench::OnScreenBenchHost host(kViewSize, kWindow);
        benchmark::RegisterBenchmark("BM_CursorMove1000", BM_CursorMove1000, &host.desktop())
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark("BM_CursorMove10000", BM_CursorMove10000, &host.desktop())
            ->Unit(benchmark::kNanosecond);

        xui::bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        xui::bench::Figures figures;
        figures.Info("BuildScreen of 1,000 default buttons / 1,000 bare ComposeButton",
                     reporter.Ratio("BM_BuildScreen1000", "BM_BareComposeButton1000"));
        figures.Info("OnCursorMove over 1,000 buttons / bare scan of 1,000 rectangles",
                     reporter.Ratio("BM_CursorMove1000", "BM_BareRectScan1000"));
        const std::string tips = "tooltip colours of a 4 MB / 2 MB text colour value";
        figures.Info(tips + ", best of 5 each",
                     reporter.Ratio("BM_LoadTipColors/" + std::to_string(4 << 20),
                                    "BM_LoadTipColors/" + std::to_string(2 << 20)));
        figures.Info(tips + ", in pairs", reporter.Counter("BM_Growth/LoadTipColors", "run"));
        figures.Info(tips + ", a plain reader, in pairs",
                     reporter.Counter("BM_Growth/LoadTipColors", "bare"));
        figures.AtMost(tips + ", against a plain reader",
                       reporter.Counter("BM_Growth/LoadTipColors", "growth"), 2.3,
                       "linear gives 2; in fours");
        figures.AtMost("OnCursorMove over 10,000 overlapping buttons (us)",
                       reporter.Seconds("BM_CursorMove10000") * 1e6, 10.0);
        figures.Print();
        complete = reporter.Complete();
    }
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
