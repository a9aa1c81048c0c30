// Undo figures of the menu editor's document, on the menus of bench/BenchMenu.h at 1,000 and at
// 100,000 items, each opened in the editor window (whose tree, panel and action column follow
// the document), measured in the same run:
//   - one-field edit as a step (the offset of a leaf), a move of one item among its siblings as a
//     step, undo of each, redo of each: time at 100,000 items / at 1,000 items (a step holds only
//     what it changes, so its cost should not grow with the menu);
//   - each of those at 100,000 items / the same change made without a history (the item changed
//     and the same signal sent, so the panes do the same work);
//   - the heap that 100 kept one-field entries take on the 100,000-item menu.
// The tree view lays its rows out again lazily, at its next paint; no event is processed while
// the timed calls run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>

#include <memory>
#include <string>
#include <utility>

#include "bench/BenchMenu.h"
#include "bench/Figures.h"
#include "bench/Offscreen.h"
#include "bench/RatioReporter.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/MenuDocument.h"
#include "menudata/CMenuDataListCtrl.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace xui;
using editor::MenuDocument;

constexpr int kSmall = 1000;
constexpr int kLarge = 100000;

// The editor over a library holding the two menus.
struct Fixture {
    Fixture() {
        for (int items : {kSmall, kLarge}) {
            CMenuData* menu = GetMenuLibrary()->CreateMenu("基准菜单" + std::to_string(items));
            bench::MakeBenchMenu(menu, items);
            menus[items] = menu;
        }
        window = std::make_unique<editor::CDlgMenuEditor>();
        window->show();
    }
    ~Fixture() {
        window.reset();
        GetMenuLibrary(true);
    }
    // Opens the menu of `items` items; the leaf measured, a child of a parent of the deepest
    // level with siblings to move among.
    CMenuItemData* Open(int items) {
        window->OpenMenu(menus[items]);
        CMenuItemData* item = menus[items]->root.get();
        while (!item->children.empty())
            item = item->children[item->children.size() / 2].get();
        return item;
    }
    MenuDocument& Document() { return window->Document(); }
    std::map<int, CMenuData*> menus;
    std::unique_ptr<editor::CDlgMenuEditor> window;
};

Fixture* data = nullptr;

int Items(const benchmark::State& state) {
    return int(state.range(0));
}

// --- one field ------------------------------------------------------------------------------

void BM_FieldStep(benchmark::State& state) {
    CMenuItemData* item = data->Open(Items(state));
    MenuDocument& document = data->Document();
    for (auto _ : state)
        document.SetFields(
            item,
            [&] {
                editor::ItemFields fields = editor::FieldsOf(*item);
                fields.x ^= 1;
                return fields;
            }(),
            "修改菜单项");
}

void BM_FieldBare(benchmark::State& state) {
    CMenuItemData* item = data->Open(Items(state));
    MenuDocument& document = data->Document();
    for (auto _ : state) {
        item->x ^= 1;
        emit document.itemChanged(item, editor::kFieldX);
    }
}

// Fills the history with steps made by `make`, for undo and redo to run through.
template <typename Make>
void Fill(MenuDocument& document, Make make) {
    document.Fresh();
    for (int i = 0; i < MenuDocument::kMostSteps; ++i)
        make();
}

template <typename Make>
void UndoAll(benchmark::State& state, Make make) {
    MenuDocument& document = data->Document();
    Fill(document, make);
    for (auto _ : state) {
        if (!document.Stack().canUndo()) {
            state.PauseTiming();
            while (document.Stack().canRedo())
                document.Redo();
            state.ResumeTiming();
        }
        document.Undo();
    }
}

template <typename Make>
void RedoAll(benchmark::State& state, Make make) {
    MenuDocument& document = data->Document();
    Fill(document, make);
    while (document.Stack().canUndo())
        document.Undo();
    for (auto _ : state) {
        if (!document.Stack().canRedo()) {
            state.PauseTiming();
            while (document.Stack().canUndo())
                document.Undo();
            state.ResumeTiming();
        }
        document.Redo();
    }
}

auto FieldEdit(CMenuItemData* item) {
    return [item] {
        editor::ItemFields fields = editor::FieldsOf(*item);
        fields.x += 1;
        data->Document().SetFields(item, fields, "修改菜单项");
    };
}

void BM_FieldUndo(benchmark::State& state) {
    UndoAll(state, FieldEdit(data->Open(Items(state))));
}

void BM_FieldRedo(benchmark::State& state) {
    RedoAll(state, FieldEdit(data->Open(Items(state))));
}

// --- one move -------------------------------------------------------------------------------

auto ItemMove(CMenuItemData* item) {
    return [item] {
        CMenuItemData* parent = item->parent;
        data->Document().MoveItem(item, parent, item->IndexInParent() == 0 ? 1 : 0, "移动菜单项");
    };
}

void BM_MoveStep(benchmark::State& state) {
    auto move = ItemMove(data->Open(Items(state)));
    for (auto _ : state)
        move();
}

void BM_MoveBare(benchmark::State& state) {
    CMenuItemData* item = data->Open(Items(state));
    MenuDocument& document = data->Document();
    for (auto _ : state) {
        CMenuItemData* parent = item->parent;
        const int from = item->IndexInParent();
        const int to = from == 0 ? 1 : 0;
        auto slot = parent->children.begin() + from;
        std::unique_ptr<CMenuItemData> taken = std::move(*slot);
        parent->children.erase(slot);
        parent->children.insert(parent->children.begin() + to, std::move(taken));
        emit document.itemMoved(item, parent, from, parent, to);
    }
}

void BM_MoveUndo(benchmark::State& state) {
    UndoAll(state, ItemMove(data->Open(Items(state))));
}

void BM_MoveRedo(benchmark::State& state) {
    RedoAll(state, ItemMove(data->Open(Items(state))));
}

// The bytes in use on the heap.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// The heap 100 kept one-field entries take on the large menu.
double KeptEntriesMegabytes() {
    CMenuItemData* item = data->Open(kLarge);
    MenuDocument& document = data->Document();
    const size_t before = HeapInUse();
    for (int i = 0; i < MenuDocument::kMostSteps; ++i) {
        editor::ItemFields fields = editor::FieldsOf(*item);
        fields.x = i + 1;
        document.SetFields(item, fields, "修改菜单项");
    }
    const size_t after = HeapInUse();
    return double(after > before ? after - before : 0) / (1024.0 * 1024.0);
}

std::string Name(const char* base, int items) {
    return std::string(base) + "/" + std::to_string(items);
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Nothing the editor asks may wait for a person.
    testing::ScriptedDesktop desktop;
    testing::ScopedDesktop scoped(&desktop);

    bool complete = false;
    {
        Fixture fixture;
        data = &fixture;
        for (auto [name, run] :
             std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
                 {"BM_FieldStep", BM_FieldStep},
                 {"BM_FieldUndo", BM_FieldUndo},
                 {"BM_FieldRedo", BM_FieldRedo},
                 {"BM_FieldBare", BM_FieldBare},
                 {"BM_MoveStep", BM_MoveStep},
                 {"BM_MoveUndo", BM_MoveUndo},
                 {"BM_MoveRedo", BM_MoveRedo},
                 {"BM_MoveBare", BM_MoveBare}})
            benchmark::RegisterBenchmark(name, run)->Arg(kSmall)->Arg(kLarge)->Unit(
                benchmark::kMicrosecond);
        const double keptMegabytes = KeptEntriesMegabytes();

        xui::bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        xui::bench::Figures figures;
        const struct {
            const char* run;
            const char* bare;
            const char* label;
        } changes[] = {
            {"BM_FieldStep", "BM_FieldBare", "one-field edit step"},
            {"BM_FieldUndo", "BM_FieldBare", "undo of a one-field edit"},
            {"BM_FieldRedo", "BM_FieldBare", "redo of a one-field edit"},
            {"BM_MoveStep", "BM_MoveBare", "one-item move step"},
            {"BM_MoveUndo", "BM_MoveBare", "undo of a one-item move"},
            {"BM_MoveRedo", "BM_MoveBare", "redo of a one-item move"},
        };
        for (const auto& c : changes)
            figures.AtMost(std::string(c.label) + ": at 100,000 items / at 1,000",
                           reporter.Ratio(Name(c.run, kLarge), Name(c.run, kSmall)), 1.5);
        for (const auto& c : changes)
            figures.AtMost(std::string(c.label) + " / the same change without history (100,000)",
                           reporter.Ratio(Name(c.run, kLarge), Name(c.bare, kLarge)), 2);
        figures.AtMost("heap of 100 kept one-field entries on 100,000 items (MB)", keptMegabytes,
                       1);
        figures.Print();
        complete = reporter.Complete();
        data = nullptr;
    }
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
