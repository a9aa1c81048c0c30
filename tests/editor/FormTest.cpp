// The editor's form: every control and menu entry has a readable name, and editor/README.md lists
// each of them, since scripts find controls by those names.
#include <QAction>
#include <QLabel>
#include <QMenuBar>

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

}  // namespace
}  // namespace xui::testing
