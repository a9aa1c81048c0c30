// The choose-menu dialog: the list it starts with, its confirm caption, and what each way of
// ending it leaves as the chosen name.
#include <QListWidget>
#include <QPushButton>

#include "editor/CDlgChooseMenu.h"
#include "menudata/CMenuDataListCtrl.h"
#include "tests/editor_dialogs/DialogFixture.h"

namespace xui::testing {
namespace {

using ChooseMenuTest = DialogTest;

// Collects the texts row by row from the top, so comparing the result with an expected vector
// checks the order of the entries as well as their names.
std::vector<std::string> ListTexts(const QListWidget& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(S(list.item(i)->text()));
    return texts;
}

// Each case gets its own library and dialog, while the fixture's desktop is shared by them all.
TEST_F(ChooseMenuTest, StartsWithTheLibrarysNamesAndThePurposesCaption) {
    struct Case {
        const char* what;
        std::vector<std::string> created;
        std::vector<std::string> removed;  // leaves empty slots in the library
        bool noLibrary;
        int purpose;
        std::vector<std::string> listed;
        // -1 is Qt's value for no current row; the loop also derives the expected number of
        // selected entries from it.
        int currentRow;
        const char* caption;
    };
    // Rows count listed menus, not library slots: with A, B and C created and A and C removed, B
    // sits in the middle slot but must appear as row 0.
    const Case cases[] = {
        {"three menus in library order, the first selected",
         {"乙菜单", "甲菜单", "Menu C"},
         {},
         false,
         1,
         {"乙菜单", "甲菜单", "Menu C"},
         0,
         "确定"},
        {"an empty library", {}, {}, false, 1, {}, -1, "确定"},
        {"no library at all", {}, {}, true, 1, {}, -1, "确定"},
        {"removed menus leave no entry", {"A", "B", "C"}, {"A", "C"}, false, 1, {"B"}, 0, "确定"},
        {"loading", {"A"}, {}, false, CDlgChooseMenu::kPurposeLoad, {"A"}, 0, "加载"},
        {"any other purpose", {"A"}, {}, false, 7, {"A"}, 0, "确定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMenuDataListCtrl library;
        for (const std::string& name : c.created)
            ASSERT_NE(library.CreateMenu(name), nullptr);
        for (const std::string& name : c.removed)
            ASSERT_TRUE(library.RemoveMenu(name));

        // Declared after the library, so it is destroyed first and the library outlives the dialog
        // that was given its address.
        CDlgChooseMenu dialog;
        dialog.SetLibrary(c.noLibrary ? nullptr : &library);
        dialog.SetPurpose(c.purpose);
        dialog.show();

        EXPECT_EQ(S(dialog.windowTitle()), "选择菜单");
        EXPECT_EQ(dialog.objectName(), "chooseMenu");
        auto* list = dialog.findChild<QListWidget*>("menuList");
        // An assertion rather than an expectation, because the next lines dereference the list.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ListTexts(*list), c.listed);
        EXPECT_EQ(list->currentRow(), c.currentRow);
        // Qt keeps the current row and the selection apart, so a matching current row alone would
        // not show that the entry is selected.
        EXPECT_EQ(list->selectedItems().size(), c.currentRow >= 0 ? 1 : 0);
        auto* confirm = dialog.findChild<QPushButton*>("confirmButton");
        EXPECT_EQ(S(confirm->text()), c.caption);
        EXPECT_TRUE(confirm->isDefault());
        EXPECT_EQ(S(dialog.findChild<QPushButton*>("cancelButton")->text()), "取消");

        // Confirming at once returns the first name, or nothing from an empty list.
        EndDialog(dialog, Ending::kConfirmButton);
        EXPECT_EQ(OutcomeOf(dialog), Outcome::kAccepted);
        // The empty check has to come first: front() on an empty vector is undefined.
        EXPECT_EQ(dialog.ResultName(), c.listed.empty() ? "" : c.listed.front());
    }
    // Checked once after the loop, since the desktop gathers the questions of all the cases.
    EXPECT_TRUE(desktop.Questions().empty());
}

TEST_F(ChooseMenuTest, EachEndingLeavesItsName) {
    struct Case {
        int row;  // the entry the user selects; -1 clears the selection
        Ending ending;
        Outcome outcome;
        const char* name;
    };
    const Case cases[] = {
        {1, Ending::kConfirmButton, Outcome::kAccepted, "第二"},
        {2, Ending::kEnter, Outcome::kAccepted, "第三"},
        {-1, Ending::kConfirmButton, Outcome::kAccepted, ""},
        {1, Ending::kCancelButton, Outcome::kRejected, ""},
        {1, Ending::kEscape, Outcome::kRejected, ""},
        {1, Ending::kCloseBox, Outcome::kRejected, ""},
    };
    CMenuDataListCtrl library;
    for (const char* name : {"第一", "第二", "第三"})
        ASSERT_NE(library.CreateMenu(name), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EndingName(c.ending)) + " with row " + std::to_string(c.row));
        CDlgChooseMenu dialog;
        dialog.SetLibrary(&library);
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>("menuList");
        // EndDialog sends Enter and Escape to the focus widget, so this makes the keys arrive at
        // the list, as they do after a user picks an entry.
        list->setFocus();
        // clearSelection() leaves the current row where it was. The -1 case therefore expects an
        // empty name although a current entry may remain: the result has to follow the selection.
        if (c.row >= 0)
            list->setCurrentRow(c.row);
        else
            list->clearSelection();
        EndDialog(dialog, c.ending);
        EXPECT_EQ(OutcomeOf(dialog), c.outcome);
        // The rejected cases select row 1 first, so their empty name shows that the selection is
        // dropped and not merely absent.
        EXPECT_EQ(dialog.ResultName(), c.name);
    }
    // The dialog only reads the library.
    EXPECT_EQ(library.MenuCount(), 3);
}

}  // namespace
}  // namespace xui::testing
