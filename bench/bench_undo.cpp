// Undo figures of the menu editor's document, on the menus of bench/BenchMenu.h at 1,000 and at
// 100,000 items, measured in the same run:
//   - one-field edit as a step (the offset of a leaf), a move of one item among its siblings as a
//     step, undo of each, redo of each, made on the document alone: time at 100,000 items / at
//     1,000 items (a step holds only what it changes, so its cost should not grow with the menu);
//   - each of those on the document of the editor window, whose tree, panel and action column
//     follow it (the leaf is the current item, so the panel shows each change), at 100,000
//     items / the same change made there without a history (the item changed and the same signal
//     sent, so the panes do the same work);
//   - for reading: the window's figures at 100,000 / at 1,000. A row moved in the tree costs the
//     tree view a walk over the persistent index it keeps of every open node, so with every node
//     open a move there grows with the number of branches, history or not;
//   - the heap that 100 kept one-field entries take on the 100,000-item menu.
// The tree view lays its rows out again lazily, at its next paint; no event is processed while
// the timed calls run. Each figure takes the best of five repetitions.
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
    // Opens the menu of `items` items in the window (the leaf made current there) or in the
    // document alone; the leaf measured, the last child of a parent in the middle of the deepest
    // level, which moves between the last two places (so the siblings moved aside are as many
    // in either menu).
    CMenuItemData* Open(int items, bool inWindow) {
        CMenuItemData* item = menus[items]->root.get();
        while (!item->children.front()->children.empty())
            item = item->children[item->children.size() / 2].get();
        item = item->children.back().get();
        document = inWindow ? &window->Document() : &alone;
        // The other one lets go of the menu, whose items the measured one moves.
        window->OpenMenu(inWindow ? menus[items] : nullptr);
        alone.Open(inWindow ? nullptr : menus[items]);
        if (inWindow)
            window->SelectItem(item);
        return item;
    }
    MenuDocument& Document() { return *document; }
    std::map<int, CMenuData*> menus;
    std::unique_ptr<editor::CDlgMenuEditor> window;
    MenuDocument alone;
    MenuDocument* document = &alone;
};

Fixture* data = nullptr;

int Items(const benchmark::State& state) {
    return int(state.range(0));
}

CMenuItemData* Open(const benchmark::State& state) {
    return data->Open(Items(state), state.range(1) != 0);
}

// --- one field ------------------------------------------------------------------------------

void BM_FieldStep(benchmark::State& state) {
    CMenuItemData* item = Open(state);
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
    CMenuItemData* item = Open(state);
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
    UndoAll(state, FieldEdit(Open(state)));
}

void BM_FieldRedo(benchmark::State& state) {
    RedoAll(state, FieldEdit(Open(state)));
}

// --- one move -------------------------------------------------------------------------------

auto ItemMove(CMenuItemData* item) {
    return [item] {
        CMenuItemData* parent = item->parent;
        const int last = int(parent->children.size()) - 1;
        data->Document().MoveItem(item, parent, item->IndexInParent() == last ? last - 1 : last,
                                  "移动菜单项");
    };
}

void BM_MoveStep(benchmark::State& state) {
    auto move = ItemMove(Open(state));
    for (auto _ : state)
        move();
}

void BM_MoveBare(benchmark::State& state) {
    CMenuItemData* item = Open(state);
    MenuDocument& document = data->Document();
    for (auto _ : state) {
        CMenuItemData* parent = item->parent;
        const int from = item->IndexInParent();
        const int last = int(parent->children.size()) - 1;
        const int to = from == last ? last - 1 : last;
        auto slot = parent->children.begin() + from;
        std::unique_ptr<CMenuItemData> taken = std::move(*slot);
        parent->children.erase(slot);
        parent->children.insert(parent->children.begin() + to, std::move(taken));
        emit document.itemMoved(item, parent, from, parent, to);
    }
}

void BM_MoveUndo(benchmark::State& state) {
    UndoAll(state, ItemMove(Open(state)));
}

void BM_MoveRedo(benchmark::State& state) {
    RedoAll(state, ItemMove(Open(state)));
}

// The bytes in use on the heap.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// The heap 100 kept one-field entries take on the large menu.
double KeptEntriesMegabytes() {
    CMenuItemData* item = data->Open(kLarge, false);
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

// The run's name: on the document alone (0) or in the window (1); the reporter keeps the best of
// its five repetitions under it, which a shared machine disturbs less than a single run.
std::string Name(const char* base, int items, int inWindow) {
    return std::string(base) + "/" + std::to_string(items) + "/" + std::to_string(inWindow);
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
            benchmark::RegisterBenchmark(name, run)
                ->ArgsProduct({{kSmall, kLarge}, {0, 1}})
                ->Repetitions(5)
                ->Unit(benchmark::kMicrosecond);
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
                           reporter.Ratio(Name(c.run, kLarge, 0), Name(c.run, kSmall, 0)), 1.5);
        for (const auto& c : changes)
            figures.AtMost(std::string(c.label) + " in the window / without history (100,000)",
                           reporter.Ratio(Name(c.run, kLarge, 1), Name(c.bare, kLarge, 1)), 2);
        for (const auto& c : changes)
            figures.Info(std::string(c.label) + " in the window: at 100,000 items / at 1,000",
                         reporter.Ratio(Name(c.run, kLarge, 1), Name(c.run, kSmall, 1)));
        figures.AtMost("heap of 100 kept one-field entries on 100,000 items (MB)", keptMegabytes,
                       1);
        figures.Print();
        complete = reporter.Complete();
        data = nullptr;
    }
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
