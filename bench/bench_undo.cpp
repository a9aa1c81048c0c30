// Undo figures of the menu editor on the 10,000-item menu (bench/BenchMenu.h), ratios against
// opening that menu in the editor (filling the tree with every node), measured in the same run:
//   - one undoable step that changes one item (the menu recorded before and after: two
//     comparisons and one copy of the tree, the entry pushed, the oldest dropped at the limit);
//   - a step that changes nothing (two comparisons, no copy, no entry);
//   - undo and redo of a step, each putting the whole menu back (a copy of the kept tree and
//     the tree filled again) / two openings;
//   - the parts: a copy of the tree, a comparison of two trees, reading every node's expansion;
//   - the heap one kept tree takes / the heap of the menu it was copied from (the history keeps
//     about one tree an entry, 20 entries of a menu this size).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>

#include <cstdio>

#include "bench/BenchMenu.h"
#include "bench/Offscreen.h"
#include "bench/RatioReporter.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/EditStep.h"
#include "editor/MenuTree.h"
#include "editor/UndoState.h"
#include "menudata/CMenuDataListCtrl.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace xui;

// The editor over a library holding the benchmark menu, opened.
struct Fixture {
    Fixture() {
        menu = GetMenuLibrary()->CreateMenu("基准菜单");
        bench::MakeBenchMenu(menu, bench::kMenuItems);
        editor = std::make_unique<editor::CDlgMenuEditor>();
        editor->OpenMenu(menu);
        item = menu->root->children.front()->children.front().get();
    }
    ~Fixture() {
        editor.reset();
        GetMenuLibrary(true);
    }
    CMenuData* menu = nullptr;
    CMenuItemData* item = nullptr;
    std::unique_ptr<editor::CDlgMenuEditor> editor;
};

Fixture* data = nullptr;

void BM_OpenMenu(benchmark::State& state) {
    for (auto _ : state)
        data->editor->OpenMenu(data->menu);
}
BENCHMARK(BM_OpenMenu)->Unit(benchmark::kMillisecond);

void BM_StepThatChanges(benchmark::State& state) {
    data->editor->OpenMenu(data->menu);
    data->item = data->menu->root->children.front()->children.front().get();
    for (auto _ : state) {
        editor::EditStep step(*data->editor, "修改菜单项");
        data->item->x ^= 1;
    }
}
BENCHMARK(BM_StepThatChanges)->Unit(benchmark::kMillisecond);

void BM_StepThatChangesNothing(benchmark::State& state) {
    data->editor->OpenMenu(data->menu);
    for (auto _ : state)
        editor::EditStep step(*data->editor, "无变化");
}
BENCHMARK(BM_StepThatChangesNothing)->Unit(benchmark::kMillisecond);

void BM_UndoRedo(benchmark::State& state) {
    data->editor->OpenMenu(data->menu);
    {
        editor::EditStep step(*data->editor, "修改菜单项");
        data->menu->root->children.front()->x += 1;
    }
    for (auto _ : state) {
        data->editor->Undo();
        data->editor->Redo();
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);

// The parts of a step and of putting a state back.
void BM_CopyTree(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(editor::CopyTree(*data->menu->root));
}
BENCHMARK(BM_CopyTree)->Unit(benchmark::kMillisecond);

void BM_SameTree(benchmark::State& state) {
    const std::shared_ptr<const CMenuItemData> kept = editor::CopyTree(*data->menu->root);
    for (auto _ : state)
        benchmark::DoNotOptimize(editor::SameTree(*data->menu->root, *kept));
}
BENCHMARK(BM_SameTree)->Unit(benchmark::kMillisecond);

void BM_ReadExpansion(benchmark::State& state) {
    data->editor->OpenMenu(data->menu);
    for (auto _ : state)
        benchmark::DoNotOptimize(editor::ExpansionOf(data->editor->ui.menuTree));
}
BENCHMARK(BM_ReadExpansion)->Unit(benchmark::kMillisecond);

// The bytes in use on the heap.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Nothing the editor asks may wait for a person.
    testing::ScriptedDesktop desktop;
    testing::ScopedDesktop scoped(&desktop);

    const size_t beforeMenu = HeapInUse();
    CMenuData measured;
    bench::MakeBenchMenu(&measured, bench::kMenuItems);
    const size_t menuBytes = HeapInUse() - beforeMenu;
    const size_t beforeCopy = HeapInUse();
    std::shared_ptr<const CMenuItemData> kept = editor::CopyTree(*measured.root);
    const size_t keptBytes = HeapInUse() - beforeCopy;

    bool complete = false;
    {
        Fixture fixture;
        data = &fixture;
        xui::bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\nmenu of %d items; figures against opening it in the editor\n",
                    bench::kMenuItems);
        std::printf("a step that changes one item / opening the menu:   %.3f\n",
                    reporter.Ratio("BM_StepThatChanges", "BM_OpenMenu"));
        std::printf("a step that changes nothing / opening the menu:    %.3f\n",
                    reporter.Ratio("BM_StepThatChangesNothing", "BM_OpenMenu"));
        std::printf("undo and redo / opening the menu twice:            %.3f\n",
                    reporter.Ratio("BM_UndoRedo", "BM_OpenMenu") / 2);
        std::printf("  its parts: a copy of the tree / opening:         %.3f\n",
                    reporter.Ratio("BM_CopyTree", "BM_OpenMenu"));
        std::printf("  a comparison of two trees / opening:             %.3f\n",
                    reporter.Ratio("BM_SameTree", "BM_OpenMenu"));
        std::printf("  reading every node's expansion / opening:        %.3f\n",
                    reporter.Ratio("BM_ReadExpansion", "BM_OpenMenu"));
        std::printf("heap of one kept tree / heap of the menu:          %.2f (%zu of %zu bytes)\n",
                    double(keptBytes) / double(menuBytes), keptBytes, menuBytes);
        complete = reporter.Complete();
        data = nullptr;
    }
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
