// Layout figures of the menu editor's layout mode, measured in the same run:
//   - one field (the name) of one item changed through the document while the mode shows a level
//     of 100 default buttons (the step, the signal, the button made again and placed: the other
//     99 stay as they are) / the three images of one default button composed for a new name,
//     measured in pairs (PairedRuns.h: one run of each then beside it read 1.40-2.04 against its
//     goal of 2 from one run of the program to the next, as spells of half speed on this shared
//     machine fell on one of them); the figure of one run of each is printed beside it.
// The overlay and view are minimal stand-ins that only hand out identifiers and a size, so the
// figures are the plug-in's own work.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <memory>
#include <string>

#include "bench/CountingHost.h"
#include "bench/Figures.h"
#include "bench/Offscreen.h"
#include "bench/OnScreenBenchHost.h"
#include "bench/PairedRuns.h"
#include "bench/RatioReporter.h"
#include "composer/CAutoWidthImage.h"
#include "core/HostServices.h"
#include "editor/ItemFields.h"
#include "editor/LayoutController.h"
#include "editor/MenuDocument.h"
#include "menudata/CMenuData.h"
#include "onscreen/CVexaMenu.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempUiRoot.h"

namespace {

using namespace xui;

constexpr int kLevel = 100;
constexpr int kViewSize = 2000;
zkv3d::WindowHandle const kWindow = reinterpret_cast<zkv3d::WindowHandle>(0x78);

// A name not composed before, of the same length each time.
std::string FreshName(int* counter) {
    return "改名" + std::to_string(100000 + (*counter)++);
}

// The three images of one default button composed for a new name.
void ComposeOneButton(int* counter) {
    CAutoWidthImage* composer = GetButtonComposer();
    composer->SetRequestedWidth(96);
    const std::string name = FreshName(counter);
    for (int s : {kButtonNormal, kButtonHover, kButtonPressed})
        benchmark::DoNotOptimize(composer->ComposeButton(name, s, 1.0));
    composer->ReleaseComposedButtons();
}

// A level of 100 default buttons open in a document, shown by the layout mode; its new names
// count from `first`.
struct ShownLevel {
    explicit ShownLevel(int first) : counter(first) {
        menu.root->name = "布局";
        for (int i = 0; i < kLevel; ++i) {
            auto item = std::make_unique<CMenuItemData>();
            item->name = "按钮" + std::to_string(i);
            item->x = (i % 10) * 120;
            item->y = (i / 10) * 40;
            menu.root->AddChild(std::move(item));
        }
        document.Open(&menu);
        on = layout.SetOn(true);
    }
    ~ShownLevel() {
        layout.SetOn(false);
        GetOnScreenMenu(true);
    }
    // The name of the level's middle item changed through the document.
    void ChangeOneField() {
        CMenuItemData* item = menu.root->children[kLevel / 2].get();
        editor::ItemFields fields = editor::FieldsOf(*item);
        fields.name = FreshName(&counter);
        document.SetFields(item, fields, QStringLiteral("改名"));
    }
    CMenuData menu;
    editor::MenuDocument document;
    editor::LayoutController layout{document};
    bool on = false;
    int counter;
};

void BM_ComposeOneButton(benchmark::State& state) {
    int counter = 0;
    for (auto _ : state)
        ComposeOneButton(&counter);
}
BENCHMARK(BM_ComposeOneButton)->Unit(benchmark::kMicrosecond);

void BM_FieldChangeShownIn100(benchmark::State& state) {
    ShownLevel level(50000);
    if (!level.on) {
        state.SkipWithError("the layout mode did not come on");
        return;
    }
    for (auto _ : state)
        level.ChangeOneField();
}
BENCHMARK(BM_FieldChangeShownIn100)->Unit(benchmark::kMicrosecond);

// The figure, measured in pairs (PairedRuns.h): the field change against the composing.
void RegisterPairs() {
    bench::RegisterPairedRatio("FieldChangeShownIn100", [] {
        // Names of seven digits, none composed by the runs above.
        const auto level = std::make_shared<ShownLevel>(2900000);
        const auto counter = std::make_shared<int>(4900000);
        return bench::PairedCase{{[level] { level->ChangeOneField(); }, {}, {}},
                                 {[counter] { ComposeOneButton(counter.get()); }, {}, {}}};
    });
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterPairs();
    bool complete = false;
    {
        xui::bench::OnScreenBenchHost host(kViewSize, kWindow);

        xui::bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        xui::bench::Figures figures;
        const std::string what =
            "one field changed in a level of 100 buttons, shown / one button composed";
        figures.Info(what + ", one run each",
                     reporter.Ratio("BM_FieldChangeShownIn100", "BM_ComposeOneButton"));
        figures.AtMost(what, reporter.Counter("BM_Paired/FieldChangeShownIn100", "ratio"), 2.0,
                       "in pairs");
        figures.Print();
        complete = reporter.Complete();
    }
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
