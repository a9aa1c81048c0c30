// Menu editor figures, ratios against baselines measured in the same run:
//   - showing a menu of 10,260 items on five levels (ShowMenu: the panel cleared, every node made
//     with its item and the tree expanded) / a bare fill of a QTreeWidget with the same names,
//     expanded the same way;
//   - one change of the tree's selection in that menu, from a leaf to its neighbour (the checks,
//     the commit of the item left, the new item shown with its two actions) / a bare fill of the
//     same panel widgets with the values of the item shown, and against that fill together with a
//     bare tree of the same nodes selecting the same two (the tree's own part of the change);
//   - the same selection change in the menus of bench/BenchMenu.h at 100,000 and at 10,000 items:
//     a change costs nothing in proportion to the menu.
// Both trees are shown, both panels hold the same kinds of widgets; the offscreen platform draws
// nothing while the timed calls run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actions/CCustomCmdCtrl.h"
#include "bench/BenchMenu.h"
#include "bench/Figures.h"
#include "bench/Offscreen.h"
#include "bench/RatioReporter.h"
#include "composer/CAutoWidthImage.h"
#include "core/HostServices.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/MenuEditor.h"
#include "editor/MenuTree.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "onscreen/CVexaMenu.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempUiRoot.h"

namespace {

using namespace xui;

// Children per item on each of the five levels: 10 + 50 + 200 + 1,000 + 9,000 items.
constexpr int kFanOut[] = {10, 5, 4, 5, 9};
constexpr int kLevels = 5;

void AddLevel(CMenuItemData& parent, int level, const std::string& prefix) {
    if (level == kLevels)
        return;
    for (int i = 0; i < kFanOut[level]; ++i) {
        auto item = std::make_unique<CMenuItemData>();
        item->name = prefix + "项" + std::to_string(i);
        item->AddAction("移动到视点", "视点" + std::to_string(i));
        item->AddAction("路径漫游", "路线" + std::to_string(i));
        CMenuItemData* raw = item.get();
        parent.AddChild(std::move(item));
        AddLevel(*raw, level + 1, prefix + std::to_string(i) + "-");
    }
}

int CountItems(const CMenuItemData& item) {
    int count = 0;
    for (const auto& child : item.children)
        count += 1 + CountItems(*child);
    return count;
}

// --- the bare baselines ---------------------------------------------------------------------

void BareNodes(QTreeWidgetItem* node, const CMenuItemData& item) {
    QList<QTreeWidgetItem*> children;
    for (const auto& child : item.children) {
        auto* childNode = new QTreeWidgetItem(QStringList(QString::fromStdString(child->name)));
        BareNodes(childNode, *child);
        children.append(childNode);
    }
    node->addChildren(children);
}

void BM_BareTreeFill(benchmark::State& state, const CMenuData* menu) {
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.show();
    for (auto _ : state) {
        tree.clear();
        QList<QTreeWidgetItem*> topLevel;
        for (const auto& child : menu->root->children) {
            auto* node = new QTreeWidgetItem(QStringList(QString::fromStdString(child->name)));
            BareNodes(node, *child);
            topLevel.append(node);
        }
        tree.addTopLevelItems(topLevel);
        tree.expandAll();
    }
    benchmark::DoNotOptimize(tree.topLevelItemCount());
}

void BM_ShowMenu(benchmark::State& state, const CMenuData*) {
    editor::CDlgMenuEditor* window = editor::GetMenuEditor();
    for (auto _ : state)
        window->ShowMenu();
    benchmark::DoNotOptimize(window->ui.menuTree->topLevelItemCount());
}

// The widgets ShowItem writes, as bare widgets in a shown window.
struct BarePanel {
    QWidget window;
    QLineEdit* fields[9];
    QRadioButton* radios[8];
    QComboBox* tipPos = new QComboBox;
    QTreeWidget* report = new QTreeWidget;

    BarePanel() {
        auto* layout = new QVBoxLayout(&window);
        for (QLineEdit*& field : fields) {
            field = new QLineEdit;
            layout->addWidget(field);
        }
        QButtonGroup* groups[] = {new QButtonGroup(&window), new QButtonGroup(&window),
                                  new QButtonGroup(&window)};
        for (int i = 0; i < 8; ++i) {
            radios[i] = new QRadioButton(QString::number(i));
            groups[i < 3 ? 0 : i < 6 ? 1 : 2]->addButton(radios[i]);
            layout->addWidget(radios[i]);
        }
        tipPos->addItems({"左", "右", "上", "下"});
        layout->addWidget(tipPos);
        report->setColumnCount(3);
        layout->addWidget(report);
        window.show();
    }

    void Fill(const CMenuItemData& item) {
        const auto text = [](const std::string& t) { return QString::fromStdString(t); };
        const auto picture = [&](const std::string& p) { return p.empty() ? "默认" : text(p); };
        report->clear();
        QList<QTreeWidgetItem*> rows;
        int number = 0;
        for (const ActionPair& action : item.actions)
            rows.append(new QTreeWidgetItem(
                QStringList{QString::number(++number), text(action.type), text(action.parameter)}));
        report->addTopLevelItems(rows);
        fields[0]->setText(text(item.name));
        fields[1]->setText(QString::number(item.x));
        fields[2]->setText(QString::number(item.y));
        fields[3]->setText(picture(item.normalPic));
        fields[4]->setText(picture(item.hoverPic));
        fields[5]->setText(picture(item.downPic));
        fields[6]->setText(QString::number(item.picHeight));
        fields[7]->setText(QString::number(item.picWidth));
        fields[8]->setText(text(item.tipText));
        radios[item.hAlign == 2 ? 1 : item.hAlign == 3 ? 2 : 0]->setChecked(true);
        radios[3 + (item.vAlign == 2 ? 1 : item.vAlign == 3 ? 2 : 0)]->setChecked(true);
        radios[item.picWidth != 0 ? 7 : 6]->setChecked(true);
        tipPos->setCurrentIndex(item.tipPos);
    }
};

// Two neighbouring leaves in the middle of the tree, as a person clicks from one to the next.
std::pair<CMenuItemData*, CMenuItemData*> TwoItems(CMenuData* menu) {
    CMenuItemData* parent = menu->root->children[kFanOut[0] / 2].get();
    while (!parent->children.front()->children.empty())
        parent = parent->children.front().get();
    return {parent->children[3].get(), parent->children[4].get()};
}

void BM_BarePanelFill(benchmark::State& state, CMenuData* menu) {
    BarePanel panel;
    const auto [first, last] = TwoItems(menu);
    bool turn = false;
    for (auto _ : state) {
        panel.Fill(turn ? *first : *last);
        turn = !turn;
    }
}

// The tree's own part of a selection change: a bare tree of the same nodes selecting the same two.
void BM_BareTreeSelect(benchmark::State& state, CMenuData* menu) {
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.show();
    editor::FillTree(&tree, *menu->root);
    const auto [first, next] = TwoItems(menu);
    QTreeWidgetItem* nodes[] = {editor::FindNode(&tree, menu->root.get(), first),
                                editor::FindNode(&tree, menu->root.get(), next)};
    bool turn = false;
    for (auto _ : state) {
        tree.setCurrentItem(nodes[turn ? 0 : 1]);
        turn = !turn;
    }
}

void BM_SelectionChange(benchmark::State& state, CMenuData* menu) {
    editor::CDlgMenuEditor* window = editor::GetMenuEditor();
    const auto [first, last] = TwoItems(menu);
    QTreeWidgetItem* nodes[] = {window->SelectItem(first), window->SelectItem(last)};
    if (nodes[0] == nullptr || nodes[1] == nullptr) {
        state.SkipWithError("the nodes of the two items were not found");
        return;
    }
    bool turn = false;
    for (auto _ : state) {
        if (!window->SelectNode(nodes[turn ? 0 : 1])) {
            state.SkipWithError("the selection change was refused");
            break;
        }
        turn = !turn;
    }
}

// The selection change in a menu of BenchMenu.h of `state.range(0)` items, between two leaves
// side by side in its middle.
std::map<int, CMenuData*> benchMenus;

void BM_SelectionChangeAt(benchmark::State& state) {
    editor::CDlgMenuEditor* window = editor::GetMenuEditor();
    CMenuData* menu = benchMenus[int(state.range(0))];
    window->OpenMenu(menu);
    CMenuItemData* parent = menu->root.get();
    while (parent->children.size() < 2 || !parent->children.front()->children.empty())
        parent = parent->children[parent->children.size() / 2].get();
    QTreeWidgetItem* nodes[] = {window->SelectItem(parent->children[0].get()),
                                window->SelectItem(parent->children[1].get())};
    if (nodes[0] == nullptr || nodes[1] == nullptr) {
        state.SkipWithError("the nodes of the two items were not found");
        return;
    }
    bool turn = false;
    for (auto _ : state) {
        if (!window->SelectNode(nodes[turn ? 0 : 1])) {
            state.SkipWithError("the selection change was refused");
            break;
        }
        turn = !turn;
    }
}

}  // namespace

int main(int argc, char** argv) {
    xui::bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bool complete = false;
    {
        testing::TempUiRoot root;
        QImage blank(64, 32, QImage::Format_ARGB32);
        blank.fill(0xff336699);
        for (int state : {kButtonNormal, kButtonHover, kButtonPressed})
            root.WriteBlank(state, blank);
        testing::ScriptedDesktop desktop;
        testing::ScopedDesktop scoped(&desktop);

        CMenuData* menu = GetMenuLibrary()->CreateMenu("大菜单");
        AddLevel(*menu->root, 0, "");
        const int items = CountItems(*menu->root);
        editor::CDlgMenuEditor* window = editor::GetMenuEditor();
        window->OpenMenu(menu);
        window->show();

        benchmark::RegisterBenchmark("BM_BareTreeFill", BM_BareTreeFill, menu)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ShowMenu", BM_ShowMenu, menu)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_BarePanelFill", BM_BarePanelFill, menu)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_BareTreeSelect", BM_BareTreeSelect, menu)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_SelectionChange", BM_SelectionChange, menu)
            ->Unit(benchmark::kMicrosecond);
        for (int size : {10000, 100000}) {
            benchMenus[size] = GetMenuLibrary()->CreateMenu("基准菜单" + std::to_string(size));
            xui::bench::MakeBenchMenu(benchMenus[size], size);
        }
        // Best of five runs of each size: a single run of microseconds swung from 0.97 to 1.56
        // between two runs of the program on a quiet machine. (Not taking turns at random: the
        // other cases here measure the window as the cases before them left it.)
        benchmark::RegisterBenchmark("BM_SelectionChangeAt", BM_SelectionChangeAt)
            ->Arg(10000)
            ->Arg(100000)
            ->Repetitions(5)
            ->Unit(benchmark::kMicrosecond);

        xui::bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        xui::bench::Figures figures;
        figures.AtMost("opening a menu of " + std::to_string(items) +
                           " items (ShowMenu) / bare QTreeWidget fill",
                       reporter.Ratio("BM_ShowMenu", "BM_BareTreeFill"), 1.5);
        // The change against what any editor pays for it: the bare panel fill and a bare tree
        // moving its selection between the same two nodes.
        figures.AtMost(
            "selection change / bare panel fill + bare tree selection",
            reporter.Seconds("BM_SelectionChange") /
                (reporter.Seconds("BM_BarePanelFill") + reporter.Seconds("BM_BareTreeSelect")),
            1.5);
        figures.Info("selection change / bare panel fill",
                     reporter.Ratio("BM_SelectionChange", "BM_BarePanelFill"));
        figures.AtMost("selection change at 100,000 items / at 10,000",
                       reporter.Ratio("BM_SelectionChangeAt/100000", "BM_SelectionChangeAt/10000"),
                       1.3);
        figures.Print();
        complete = reporter.Complete();
        editor::DestroyEditor();
        GetOnScreenMenu(true);
        GetMenuLibrary(true);
        GetButtonComposer(true);
        GetActionRegistry(true);
    }
    benchmark::Shutdown();
    return complete ? 0 : 1;
}
