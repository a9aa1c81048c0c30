// Layout figures of the menu editor's layout mode, measured in the same run:
//   - one field (the name) of one item changed through the document while the mode shows a level
//     of 100 default buttons (the step, the signal, the button made again and placed: the other
//     99 stay as they are) / the three images of one default button composed for a new name.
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

void BM_ComposeOneButton(benchmark::State& state) {
    CAutoWidthImage* composer = GetButtonComposer();
    int counter = 0;
    for (auto _ : state) {
        composer->SetRequestedWidth(96);
        const std::string name = FreshName(&counter);
        for (int s : {kButtonNormal, kButtonHover, kButtonPressed})
            benchmark::DoNotOptimize(composer->ComposeButton(name, s, 1.0));
        composer->ReleaseComposedButtons();
    }
}
BENCHMARK(BM_ComposeOneButton)->Unit(benchmark::kMicrosecond);

void BM_FieldChangeShownIn100(benchmark::State& state) {
    CMenuData menu;
    menu.root->name = "布局";
    for (int i = 0; i < kLevel; ++i) {
        auto item = std::make_unique<CMenuItemData>();
        item->name = "按钮" + std::to_string(i);
        item->x = (i % 10) * 120;
        item->y = (i / 10) * 40;
        menu.root->AddChild(std::move(item));
    }
    editor::MenuDocument document;
    document.Open(&menu);
    editor::LayoutController layout(document);
    if (!layout.SetOn(true)) {
        state.SkipWithError("the layout mode did not come on");
        return;
    }
    CMenuItemData* item = menu.root->children[kLevel / 2].get();
    int counter = 50000;
    for (auto _ : state) {
        editor::ItemFields fields = editor::FieldsOf(*item);
        fields.name = FreshName(&counter);
        document.SetFields(item, fields, QStringLiteral("改名"));
    }
    layout.SetOn(false);
    GetOnScreenMenu(true);
}
BENCHMARK(BM_FieldChangeShownIn100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bool complete = false;
    {
        xui::bench::OnScreenBenchHost host(kViewSize, kWindow);

        xui::bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        xui::bench::Figures figures;
        figures.AtMost("one field changed in a level of 100 buttons, shown / one button composed",
                       reporter.Ratio("BM_FieldChangeShownIn100", "BM_ComposeOneButton"), 2.0);
        figures.Print();
        complete = reporter.Complete();
    }
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
