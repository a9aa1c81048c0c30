// The item panel: how the selected item is shown, checked and applied, field by field.
#include "editor/ItemPanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

#include "core/HostServices.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/EditStep.h"
#include "editor/MenuTree.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "menudata/MenuFile.h"
#include "platform/Desktop.h"
#include "platform/Text.h"

namespace xui::editor {

// --- values and texts -----------------------------------------------------------------------

std::string MenuNameTakenMessage(std::string_view name) {
    return "菜单\"" + std::string(name) + "\"已经存在,请更改名称!";
}

std::string ItemNameTakenMessage(std::string_view name) {
    return "名称\"" + std::string(name) + "\"已经存在,请更改名称!";
}

std::string MenuNameUnusableMessage(std::string_view name) {
    return "菜单名称\"" + std::string(name) + "\"不能用作文件夹名,请更改名称!";
}

// Inverse of PictureApplied: no picture is stored as an empty path but shown as 默认, so "" shows as
// 默认 and is read back as "". Any other text passes through both ways unchanged.
std::string PictureShown(std::string_view path) {
    return path.empty() ? std::string(kDefaultPicture) : std::string(path);
}

std::string PictureApplied(std::string_view text) {
    return text == kDefaultPicture ? std::string() : std::string(text);
}

std::string SizeShown(int32_t size) {
    return size == 0 ? std::string(kUnknownSize) : std::to_string(size);
}

// Not a strict round trip with AlignmentOfButton. A stored 2 gives button 1 and comes back as 2,
// but a stored 0 or 7 also gives button 0, which comes back as 1, so committing the alignment
// rewrites such a value as 1.
int AlignmentButton(int32_t alignment) {
    switch (alignment) {
        case 2:
            return 1;
        case 3:
            return 2;
        default:
            return 0;
    }
}

int32_t AlignmentOfButton(int button) {
    return button + 1;
}

namespace {

// The picture file chooser.
constexpr const char* kChooserCaption = "打开";
constexpr const char* kPictureFilter = "PNG图片(*.png)";

// Does not set the checking flag itself. A check raises it around this call, because the message
// box takes the focus from the field and FieldLeft would otherwise start checking again.
void ShowError(CDlgMenuEditor& editor, const std::string& text) {
    platform::Desktop().ShowMessage(editor.Handle(), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, platform::MessageIcon::kError,
                                    platform::MessageAnswer::kOk);
}

std::string TextOf(const QLineEdit* field) {
    return field->text().toStdString();
}

// The checked button of three (0, 1, 2), or -1 when none is checked.
int CheckedOf(const QAbstractButton* first, const QAbstractButton* second,
              const QAbstractButton* third) {
    if (first->isChecked())
        return 0;
    if (second->isChecked())
        return 1;
    if (third->isChecked())
        return 2;
    // With -1 the alignment commit leaves the item's stored value alone.
    return -1;
}

}  // namespace

// --- the controls ---------------------------------------------------------------------------

void CDlgMenuEditor::ShowText(QLineEdit* field, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // setText would clear the field's undo history and move the cursor, so an unchanged text is
    // left untouched.
    if (field->text() == shown)
        return;
    // The old flag is put back rather than cleared: ShowItem calls this with loadingPanel already
    // raised, and clearing it here would make the controls it sets afterwards count as the user's
    // edits.
    const bool saved = loadingPanel;
    loadingPanel = true;
    field->setText(shown);
    loadingPanel = saved;
}

QLineEdit* CDlgMenuEditor::PictureField(CommitGroup group) {
    switch (group) {
        case CommitGroup::kHoverPicture:
            return ui.hoverPic;
        case CommitGroup::kPressedPicture:
            return ui.downPic;
        default:
            return ui.normalPic;
    }
}

void CDlgMenuEditor::ConnectControls() {
    // Fields whose values reach the item when they are left.
    for (QLineEdit* field : {ui.itemName, ui.offsetX, ui.offsetY, ui.picWidth})
        field->installEventFilter(this);
    const std::pair<QLineEdit*, CommitGroup> pictures[] = {
        {ui.normalPic, CommitGroup::kNormalPicture},
        {ui.hoverPic, CommitGroup::kHoverPicture},
        {ui.downPic, CommitGroup::kPressedPicture}};
    for (const auto& [field, group] : pictures) {
        // The structured bindings are copied by init-captures, since a lambda cannot capture them
        // by name before C++20.
        connect(field, &QLineEdit::textChanged, this, [this, field = field, group = group] {
            if (loadingPanel)
                return;
            history->Typing(field, "修改图片");
            PictureEdited(group);
        });
        field->installEventFilter(this);
    }
    connect(ui.chooseNormalPic, &QPushButton::clicked, this,
            [this] { ChoosePicture(CommitGroup::kNormalPicture); });
    connect(ui.chooseHoverPic, &QPushButton::clicked, this,
            [this] { ChoosePicture(CommitGroup::kHoverPicture); });
    connect(ui.chooseDownPic, &QPushButton::clicked, this,
            [this] { ChoosePicture(CommitGroup::kPressedPicture); });
    connect(ui.defaultPics, &QPushButton::clicked, this, &CDlgMenuEditor::UseDefaultPictures);
    // The tip has no check to pass, so it reaches the item at each change instead of waiting for
    // the field to be left.
    connect(ui.tipText, &QLineEdit::textChanged, this, [this] {
        if (loadingPanel)
            return;
        history->Typing(ui.tipText, "修改提示内容");
        CommitItem(CommitGroup::kTipText);
    });
    ui.tipText->installEventFilter(this);
    // This signal also comes when ShowItem sets the index, hence the test of loadingPanel.
    connect(ui.tipPos, &QComboBox::currentIndexChanged, this, [this] {
        if (loadingPanel)
            return;
        EditStep step(*this, "修改提示位置");
        CommitItem(CommitGroup::kTipPosition);
    });
    // Qt emits clicked only for the user's action, not for setChecked, so these two handlers need
    // no test of loadingPanel. The alignment buttons below use toggled, which setChecked does
    // emit.
    connect(ui.widthAuto, &QRadioButton::clicked, this, &CDlgMenuEditor::WidthAutoClicked);
    connect(ui.widthFixed, &QRadioButton::clicked, this, &CDlgMenuEditor::WidthFixedClicked);
    for (QRadioButton* radio : {ui.hAlignLeft, ui.hAlignCentre, ui.hAlignRight, ui.vAlignTop,
                                ui.vAlignMiddle, ui.vAlignBottom})
        connect(radio, &QRadioButton::toggled, this, &CDlgMenuEditor::AlignmentToggled);
}

void CDlgMenuEditor::FieldLeft(QObject* field) {
    // The focus moving to a check's own message box, or away from a hidden window, checks
    // nothing.
    if (checking || loadingPanel || !isVisible())
        return;
    // What was typed into a field is one step once the field is left.
    history->EndTyping();
    EditStep step(*this, "修改菜单项");
    // The picture and tip fields match no branch: their text is already in the item, and leaving
    // them only ends the typing.
    if (field == ui.itemName) {
        // A click on the tree checks the name once, as the selection is about to change.
        if (QApplication::focusWidget() != ui.menuTree)
            ValidateItemName(false);
    } else if (field == ui.offsetX) {
        // The commit reads xValue, not the field, so the text has to be parsed first. It writes
        // both offsets; yValue is then the last one shown or parsed, so a text still unparsed in
        // the other field does not get in.
        NormalizeX();
        CommitItem(CommitGroup::kPosition);
    } else if (field == ui.offsetY) {
        NormalizeY();
        CommitItem(CommitGroup::kPosition);
    } else if (field == ui.picWidth) {
        // With an automatic width the field only displays the measured size, which must not be
        // stored as a fixed one.
        if (ui.widthFixed->isChecked()) {
            RefreshWidth();
            CommitItem(CommitGroup::kWidth);
        }
    }
}

// --- showing and applying -------------------------------------------------------------------

void CDlgMenuEditor::ShowItemSize(const CMenuItemData& item) {
    int32_t width = 0;
    int32_t height = 0;
    item.ButtonSize(&width, &height);
    // The measured width is kept even when the item's width is automatic. WidthFixedClicked relies
    // on it: a button measured at 120 shows "120", and switching to fixed then stores 120.
    widthValue = width;
    ShowText(ui.picWidth, SizeShown(width));
    ShowText(ui.picHeight, SizeShown(height));
}

// Loads the current item into the panel, replacing whatever the fields held, so edits that should
// survive must be committed before. Without a current item the panel stays as it was.
void CDlgMenuEditor::ShowItem() {
    CMenuItemData* item = FindCurrentItem();
    if (item == nullptr)
        return;
    FillActionReport(item);
    {
        const bool saved = loadingPanel;
        // Without the flag the setters below would write a half-loaded panel back. Checking the
        // horizontal button, for instance, would run AlignmentToggled while the vertical buttons
        // still show the previous item, and that item's vertical alignment would land in this one.
        loadingPanel = true;
        itemNameValue = item->name;
        ShowText(ui.itemName, item->name);
        xValue = item->x;
        yValue = item->y;
        ShowText(ui.offsetX, std::to_string(xValue));
        ShowText(ui.offsetY, std::to_string(yValue));
        QRadioButton* const horizontal[] = {ui.hAlignLeft, ui.hAlignCentre, ui.hAlignRight};
        QRadioButton* const vertical[] = {ui.vAlignTop, ui.vAlignMiddle, ui.vAlignBottom};
        horizontal[AlignmentButton(item->hAlign)]->setChecked(true);
        vertical[AlignmentButton(item->vAlign)]->setChecked(true);
        widthValue = item->picWidth;
        ShowText(ui.normalPic, PictureShown(item->normalPic));
        ShowText(ui.hoverPic, PictureShown(item->hoverPic));
        ShowText(ui.downPic, PictureShown(item->downPic));
        ShowText(ui.tipText, item->tipText);
        // A position outside the list selects no entry (-1) instead of a wrong one.
        ui.tipPos->setCurrentIndex(
            item->tipPos >= 0 && item->tipPos < ui.tipPos->count() ? item->tipPos : -1);
        // A stored width of 0 means automatic; any other value is a fixed width.
        const bool fixed = item->picWidth != 0;
        (fixed ? ui.widthFixed : ui.widthAuto)->setChecked(true);
        ui.picWidth->setReadOnly(!fixed);
        ShowItemSize(*item);
        loadingPanel = saved;
    }
    UpdateActionButtons();
    // Has to follow the loading, as it reads the picture fields. With a picture shown it overrides
    // the width button chosen above.
    UpdateWidthMode();
}

// Copies one group of values from the panel to the current item without checking them. Name,
// offsets and a fixed width come from the cached itemNameValue, xValue, yValue and widthValue, so
// their check or normalizing must run first; the other groups are read straight from the controls.
void CDlgMenuEditor::CommitItem(CommitGroup group) {
    CMenuItemData* item = FindCurrentItem();
    if (item == nullptr)
        return;
    switch (group) {
        case CommitGroup::kName:
            item->name = itemNameValue;
            break;
        case CommitGroup::kPosition:
            item->x = xValue;
            item->y = yValue;
            break;
        case CommitGroup::kWidth:
            item->picWidth = ui.widthAuto->isChecked() ? 0 : widthValue;
            break;
        case CommitGroup::kNormalPicture:
            item->normalPic = PictureApplied(TextOf(ui.normalPic));
            break;
        case CommitGroup::kHoverPicture:
            item->hoverPic = PictureApplied(TextOf(ui.hoverPic));
            break;
        case CommitGroup::kPressedPicture:
            item->downPic = PictureApplied(TextOf(ui.downPic));
            break;
        case CommitGroup::kTipText:
            item->tipText = TextOf(ui.tipText);
            break;
        case CommitGroup::kTipPosition:
            item->tipPos = ui.tipPos->currentIndex();
            break;
        case CommitGroup::kAlignment: {
            const int h = CheckedOf(ui.hAlignLeft, ui.hAlignCentre, ui.hAlignRight);
            const int v = CheckedOf(ui.vAlignTop, ui.vAlignMiddle, ui.vAlignBottom);
            if (h >= 0)
                item->hAlign = AlignmentOfButton(h);
            if (v >= 0)
                item->vAlign = AlignmentOfButton(v);
            break;
        }
        case CommitGroup::kActions:
            // Rows are only ever added here, never removed.
            for (int i = 0; i < ui.actionReport->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = ui.actionReport->topLevelItem(i);
                const std::string type = row->text(1).toStdString();
                const std::string parameter = row->text(2).toStdString();
                // A row lacking its type or its parameter is skipped.
                if (!type.empty() && !parameter.empty())
                    item->AddAction(type, parameter);
            }
            break;
        case CommitGroup::kAll:
            // kAll is not in its own list, so the recursion goes one level deep.
            for (CommitGroup each :
                 {CommitGroup::kName, CommitGroup::kPosition, CommitGroup::kWidth,
                  CommitGroup::kNormalPicture, CommitGroup::kHoverPicture,
                  CommitGroup::kPressedPicture, CommitGroup::kTipText, CommitGroup::kTipPosition,
                  CommitGroup::kAlignment, CommitGroup::kActions})
                CommitItem(each);
            break;
    }
}

// --- the checks -----------------------------------------------------------------------------

bool CDlgMenuEditor::ValidateMenuName() {
    // Without a menu there is nothing to refuse, and ValidateAll can go on.
    if (currentMenu == nullptr || currentMenu->root == nullptr)
        return true;
    const std::string name = platform::Trim(TextOf(ui.menuName));
    const std::string current = currentMenu->Name();
    if (name.empty()) {
        checking = true;
        ShowError(*this, kMenuNameEmpty);
        checking = false;
        // The last typing goes; a field still empty gets the menu's name back, since an empty
        // field would be refused again at every check.
        ui.menuName->undo();
        if (platform::Trim(TextOf(ui.menuName)).empty())
            ShowText(ui.menuName, current);
        ui.menuName->setFocus();
        return false;
    }
    // Compared before the library is asked, since a menu already listed there would clash with its
    // own name. The trimmed text replaces what was typed.
    if (name == current) {
        ShowText(ui.menuName, name);
        return true;
    }
    const CMenuDataListCtrl* library = GetMenuLibrary(false, true);
    // Without a library the test for a taken name is passed over, and only the folder name rule
    // below applies.
    if (library != nullptr && library->HasMenu(name)) {
        checking = true;
        ShowError(*this, MenuNameTakenMessage(name));
        checking = false;
        ShowText(ui.menuName, current);
        ui.menuName->setFocus();
        ui.menuName->selectAll();
        return false;
    }
    // The menu's folder takes its name: one that cannot name a folder would be refused at every
    // save, or (as "..") name a folder outside the menu folder.
    if (!IsMenuName(name)) {
        checking = true;
        ShowError(*this, MenuNameUnusableMessage(name));
        checking = false;
        ShowText(ui.menuName, current);
        ui.menuName->setFocus();
        ui.menuName->selectAll();
        return false;
    }
    {
        EditStep step(*this, "修改菜单名称");
        currentMenu->root->name = name;
    }
    ShowText(ui.menuName, name);
    return true;
}

// Checks the trimmed name and stores it when it is neither empty nor used by a sibling. Quiet
// refuses without a message or a focus change. A refused text stays in itemNameValue, so kName or
// kAll may be committed only after this returned true, or after ShowItem has reloaded the value.
bool CDlgMenuEditor::ValidateItemName(bool quiet) {
    CMenuItemData* item = FindCurrentItem();
    if (item == nullptr)
        return true;
    itemNameValue = platform::Trim(TextOf(ui.itemName));
    if (itemNameValue.empty()) {
        if (!quiet) {
            checking = true;
            ShowError(*this, kItemNameEmpty);
            checking = false;
            ui.itemName->setFocus();
        }
        return false;
    }
    if (item->SiblingHasName(itemNameValue)) {
        if (!quiet) {
            checking = true;
            ShowError(*this, ItemNameTakenMessage(itemNameValue));
            checking = false;
            ui.itemName->setFocus();
            ui.itemName->selectAll();
        }
        return false;
    }
    CommitItem(CommitGroup::kName);
    ShowText(ui.itemName, itemNameValue);
    // CommitItem changes only the item, so the tree's node gets its new caption here.
    if (QTreeWidgetItem* node = ui.menuTree->currentItem())
        node->setText(0, QString::fromStdString(itemNameValue));
    return true;
}

// Shows the parsed number in place of the typed text, so the field displays exactly what a commit
// will store. It refuses nothing; the constant true lets it stand in ValidateAll's chain.
bool CDlgMenuEditor::NormalizeX() {
    if (FindCurrentItem() != nullptr) {
        xValue = platform::ParseInt(TextOf(ui.offsetX));
        ShowText(ui.offsetX, std::to_string(xValue));
    }
    return true;
}

bool CDlgMenuEditor::NormalizeY() {
    if (FindCurrentItem() != nullptr) {
        yValue = platform::ParseInt(TextOf(ui.offsetY));
        ShowText(ui.offsetY, std::to_string(yValue));
    }
    return true;
}

bool CDlgMenuEditor::RefreshWidth() {
    const CMenuItemData* item = FindCurrentItem();
    std::string picture;
    // An item with a picture takes its size from there, so widthValue keeps the width last shown.
    if (item == nullptr || item->FirstPicture(&picture))
        return true;
    if (ui.widthFixed->isChecked()) {
        widthValue = platform::ParseInt(TextOf(ui.picWidth));
        ShowText(ui.picWidth, std::to_string(widthValue));
    } else {
        int32_t width = 0;
        int32_t height = 0;
        item->ButtonSize(&width, &height);
        widthValue = width;
        ShowText(ui.picWidth, SizeShown(width));
    }
    return true;
}

bool CDlgMenuEditor::ValidateAll() {
    // Stops at the first refusal, so the user meets one message at a time. The two names are
    // stored as they pass, even if a later check refuses; offsets and width are only cached and
    // still need a commit.
    return ValidateMenuName() && ValidateItemName(false) && NormalizeX() && NormalizeY() &&
           RefreshWidth();
}

// --- width mode and pictures ----------------------------------------------------------------

void CDlgMenuEditor::UpdateWidthMode() {
    if (currentMenu == nullptr)
        return;
    // Judged by the fields, not by the item, so they must be filled first. An empty field would
    // count as a picture, which is why PictureEdited puts 默认 into it before calling here.
    const bool picture = ui.normalPic->text() != kDefaultPicture ||
                         ui.hoverPic->text() != kDefaultPicture ||
                         ui.downPic->text() != kDefaultPicture;
    const bool saved = loadingPanel;
    loadingPanel = true;
    if (picture) {
        // A picture file governs the button's size: the width is fixed by it.
        ui.widthAuto->setEnabled(false);
        ui.widthFixed->setEnabled(false);
        ui.widthFixed->setChecked(true);
        ui.picWidth->setReadOnly(true);
    } else {
        ui.widthAuto->setEnabled(true);
        ui.widthFixed->setEnabled(true);
        ui.picWidth->setReadOnly(!ui.widthFixed->isChecked());
    }
    loadingPanel = saved;
}

void CDlgMenuEditor::PictureEdited(CommitGroup group) {
    QLineEdit* field = PictureField(group);
    // Clearing "a.png" leaves "", which becomes 默认 without raising a second edit, and the commit
    // then stores an empty path.
    if (field->text().isEmpty())
        ShowText(field, kDefaultPicture);
    CommitItem(group);
    UpdateWidthMode();
}

void CDlgMenuEditor::ChoosePicture(CommitGroup group) {
    QLineEdit* field = PictureField(group);
    const std::string chosen = platform::Desktop().ChooseOpenFile(Handle(), kChooserCaption,
                                                                  kPictureFilter, TextOf(field));
    // Nothing chosen: return before a step is opened.
    if (chosen.empty())
        return;
    EditStep step(*this, "修改图片");
    ShowText(field, QFileInfo(QString::fromStdString(chosen)).absoluteFilePath().toStdString());
    // ShowText keeps the change handler quiet, so the path must be committed here. ShowItem below
    // then measures the button with its new picture.
    CommitItem(group);
    UpdateWidthMode();
    ShowItem();
}

void CDlgMenuEditor::UseDefaultPictures() {
    EditStep step(*this, "默认图片");
    for (QLineEdit* field : {ui.normalPic, ui.hoverPic, ui.downPic})
        ShowText(field, kDefaultPicture);
    UpdateWidthMode();
    // Only the pictures reach the item: the other fields may hold edits no check has passed.
    CommitItem(CommitGroup::kNormalPicture);
    CommitItem(CommitGroup::kHoverPicture);
    CommitItem(CommitGroup::kPressedPicture);
    ShowItem();
}

void CDlgMenuEditor::WidthAutoClicked() {
    EditStep step(*this, "修改图片宽度");
    ui.picWidth->setReadOnly(true);
    // ShowItem below reloads every field, so a name typed but not yet stored is saved first. An
    // unusable one is dropped without a message, and the width changes in either case.
    ValidateItemName(true);
    // The button is already checked when clicked arrives, so this stores 0.
    CommitItem(CommitGroup::kWidth);
    ShowItem();
}

void CDlgMenuEditor::WidthFixedClicked() {
    EditStep step(*this, "修改图片宽度");
    ui.picWidth->setReadOnly(false);
    // A fixed width starts at the width shown so far.
    CommitItem(CommitGroup::kWidth);
}

void CDlgMenuEditor::AlignmentToggled() {
    // ShowItem and ResetPanelDefaults check these buttons too, and that is no edit. A user's
    // change arrives twice, from the button going off and from the one going on.
    if (loadingPanel)
        return;
    EditStep step(*this, "修改按钮位置");
    CommitItem(CommitGroup::kAlignment);
}

void CDlgMenuEditor::ResetPanelDefaults() {
    const bool saved = loadingPanel;
    loadingPanel = true;
    itemNameValue.clear();
    ShowText(ui.itemName, std::string());
    xValue = 0;
    yValue = 0;
    ShowText(ui.offsetX, "0");
    ShowText(ui.offsetY, "0");
    ui.hAlignLeft->setChecked(true);
    ui.vAlignTop->setChecked(true);
    loadingPanel = saved;
    // Runs with the flag restored and before the values below: with a current item it stores empty
    // pictures in it and calls ShowItem, which would overwrite the width, height and tip defaults
    // if they were set earlier.
    UseDefaultPictures();
    loadingPanel = true;
    ui.widthFixed->setChecked(true);
    ShowText(ui.picWidth, "96");
    ShowText(ui.picHeight, "32");
    ShowText(ui.tipText, std::string());
    loadingPanel = saved;
}

}  // namespace xui::editor
