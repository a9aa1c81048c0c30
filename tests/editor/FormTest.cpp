// The editor's form: every control and menu entry has a readable name, and editor/README.md lists
// each of them, since scripts find controls by those names.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <set>

#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

std::string ReadmeText() {
    const char* source = std::getenv("XUI_SOURCE_DIR");
    EXPECT_NE(source, nullptr) << "XUI_SOURCE_DIR is not set";
    if (source == nullptr)
        return {};
    std::ifstream in(std::filesystem::path(source) / "editor" / "README.md", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(EditorTest, EveryControlAndMenuEntryHasANameTheReadmeLists) {
    std::set<std::string> names;
    for (QWidget* control : Form().editorPanels->findChildren<QWidget*>()) {
        // The form's controls lie in plain containers; what lies inside a control (viewports,
        // scroll bars, headers, a drop-down's list) is Qt's.
        bool inForm = true;
        for (QWidget* up = control->parentWidget(); up != Form().editorPanels;
             up = up->parentWidget()) {
            const std::string kind = up->metaObject()->className();
            if (kind != "QGroupBox" && kind != "QFrame")
                inForm = false;
        }
        if (!inForm)
            continue;
        EXPECT_FALSE(control->objectName().isEmpty())
            << control->metaObject()->className() << " without a name";
        names.insert(control->objectName().toStdString());
    }
    for (QAction* action : Editor().findChildren<QAction*>()) {
        if (action->isSeparator() || action->objectName().isEmpty() ||
            action->objectName().startsWith("qt_") || action->menu() != nullptr)
            continue;
        names.insert(action->objectName().toStdString());
    }
    for (QMenu* menu : {Form().menuFile, Form().menuEdit, Form().menuTools})
        names.insert(menu->objectName().toStdString());
    names.insert(Editor().objectName().toStdString());
    ASSERT_GT(names.size(), 60u);
    const std::string readme = ReadmeText();
    for (const std::string& name : names)
        EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name << " is not listed";
    // Every field's label is its buddy, so scripts find a field by its label.
    for (QLabel* label : Form().editorPanels->findChildren<QLabel*>()) {
        if (label->objectName().endsWith("Label")) {
            EXPECT_NE(label->buddy(), nullptr) << label->objectName().toStdString();
        }
    }
}

TEST_F(EditorTest, AtTheFirstSizeEverythingShowsAsItIs) {
    Editor().show();
    QApplication::processEvents();
    // All the action types without scrolling.
    QListWidget* types = Form().actionTypeList;
    ASSERT_GE(types->count(), 11);
    EXPECT_GE(types->viewport()->height(), types->sizeHintForRow(0) * types->count());
    EXPECT_FALSE(types->verticalScrollBar()->isVisible());
    // The empty report does not scroll sideways.
    Editor().ActionColumn().FillActionReport(nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(Form().actionReport->horizontalScrollBar()->isVisible());
    // A long picture path shows from its start.
    CMenuItemData* item = Editor().FindCurrentItem();
    ASSERT_NE(item, nullptr);
    item->normalPic = "/a/long/folder/of/pictures/that/does/not/fit/the/field/normal.png";
    Editor().ShowItem();
    EXPECT_EQ(Form().normalPic->cursorPosition(), 0);
    // A read-only field looks unlike one that can be typed into.
    EXPECT_NE(Form().picHeight->palette().color(QPalette::Base),
              Form().itemName->palette().color(QPalette::Base));
}

TEST_F(EditorTest, AFixedWidthTooNarrowForTheCaptionShowsANote) {
    Editor().show();
    auto* note = Editor().findChild<QLabel*>("picWidthNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isHidden());
    Form().widthFixed->click();
    Form().picWidth->setText("10");
    Editor().Panel().RefreshWidth();
    Editor().Panel().CommitItem(editor::CommitGroup::kWidth);
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("文字放不下,需 ")))
        << note->text().toStdString();
    Form().picWidth->setText("400");
    Editor().Panel().RefreshWidth();
    Editor().Panel().CommitItem(editor::CommitGroup::kWidth);
    EXPECT_TRUE(note->isHidden());
}

}  // namespace
}  // namespace xui::testing
