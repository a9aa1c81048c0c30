/*
 * Turns the editor's state into one string, so that two states can be compared by plain equality
 * and a difference read as text. It walks the menu data first, then the tree widget, and ends with
 * the current item, the line edits and the chosen options. Data and widgets are read separately,
 * so a tree or panel that no longer follows the menu shows up in the text.
 */
#pragma once
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>
#include <string>

#include "editor/CDlgMenuEditor.h"
#include "menudata/CMenuData.h"

namespace xui::testing {

// Everything undo puts back, as text: every item with its level, fields and actions, every node
// with its expansion, the selected node and what the panel shows.
inline std::string Describe(editor::CDlgMenuEditor& editor) {
    std::string text;
    const CMenuData* menu = editor.CurrentMenu();
    // With no menu open the text is fixed and no widget is read.
    if (menu == nullptr)
        return "no menu";
    // A std::function rather than auto, because the lambda calls itself by name. Two spaces of
    // indent per level keep the nesting visible, so an item moved to another depth changes the
    // text.
    std::function<void(const CMenuItemData&, int)> item = [&](const CMenuItemData& i, int depth) {
        text += std::string(std::size_t(depth) * 2, ' ') + i.name + " L" + std::to_string(i.level) +
                " x" + std::to_string(i.x) + " y" + std::to_string(i.y) + " h" +
                std::to_string(i.hAlign) + " v" + std::to_string(i.vAlign) + " w" +
                std::to_string(i.picWidth) + " [" + i.normalPic + "|" + i.hoverPic + "|" +
                i.downPic + "] tip " + i.tipText + "@" + std::to_string(i.tipPos);
        for (const ActionPair& a : i.actions)
            text += " {" + a.type + "," + a.parameter + "}";
        text += "\n";
        for (const auto& child : i.children)
            item(*child, depth + 1);
    };
    item(*menu->root, 0);
    // The marks for open and selected appear just when they hold, so a node that loses either
    // gives a different line.
    std::function<void(QTreeWidgetItem*, int)> node = [&](QTreeWidgetItem* n, int depth) {
        text += std::string(std::size_t(depth) * 2, ' ') + "node " + n->text(0).toStdString() +
                (n->isExpanded() ? " open" : "") + (n->isSelected() ? " selected" : "") + "\n";
        for (int i = 0; i < n->childCount(); ++i)
            node(n->child(i), depth + 1);
    };
    QTreeWidget* tree = editor.ui.menuTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        node(tree->topLevelItem(i), 0);
    const CMenuItemData* current = editor.FindCurrentItem();
    text += "current " + (current != nullptr ? current->name : std::string("-")) + "\n";
    const Ui::CDlgMenuEditor& f = editor.ui;
    // Each value stands under its widget's object name, which tells in a mismatch which field
    // differs.
    for (const QLineEdit* field : {f.menuName, f.itemName, f.offsetX, f.offsetY, f.normalPic,
                                   f.hoverPic, f.downPic, f.picWidth, f.tipText})
        text += field->objectName().toStdString() + "=" + field->text().toStdString() + " ";
    text += "tipPos=" + std::to_string(f.tipPos->currentIndex());
    for (const QRadioButton* radio : {f.hAlignLeft, f.hAlignCentre, f.hAlignRight, f.vAlignTop,
                                      f.vAlignMiddle, f.vAlignBottom, f.widthAuto, f.widthFixed})
        text += radio->isChecked() ? " " + radio->objectName().toStdString() : "";
    return text + "\n";
}

}  // namespace xui::testing
