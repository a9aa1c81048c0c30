// The item panel: how the selected item is shown, checked and applied, field by field.
#include "editor/ItemPanelPane.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTreeWidget>

#include "composer/CAutoWidthImage.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "editor/FieldRules.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "menudata/MenuFile.h"
#include "platform/Desktop.h"
#include "platform/Text.h"
#include "platform/WidgetHandle.h"
#include "ui_CDlgMenuEditor.h"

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

std::string PictureShown(std::string_view path) {
    return path.empty() ? std::string(kDefaultPicture) : std::string(path);
}

std::string PictureApplied(std::string_view text) {
    return text == kDefaultPicture ? std::string() : std::string(text);
}

std::string SizeShown(int32_t size) {
    return size == 0 ? std::string(kUnknownSize) : std::to_string(size);
}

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
    return -1;
}

// A read-only field looks it: the window's colour behind its text, as a disabled one has.
void SetReadOnly(QLineEdit* field, bool on) {
    // Unchanged, nothing is done: every selection change shows the width field again.
    if (field->isReadOnly() == on && field->property("readOnlyLook").isValid() &&
        field->property("readOnlyLook").toBool() == on)
        return;
    field->setProperty("readOnlyLook", on);
    field->setReadOnly(on);
    QPalette palette = field->palette();
    const QPalette normal = QApplication::palette(field);
    palette.setColor(QPalette::Base,
                     on ? normal.color(QPalette::Window) : normal.color(QPalette::Base));
    field->setPalette(palette);
}

// The note beside a fixed width too narrow for the caption; %1 the width it needs.
constexpr const char* kWidthNote = "文字放不下,需 %1 像素";

}  // namespace

// --- the controls ---------------------------------------------------------------------------

void ItemPanelPane::ShowText(QLineEdit* field, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (field->text() == shown)
        return;
    const bool saved = loadingPanel;
    loadingPanel = true;
    field->setText(shown);
    // A long text (a picture's path) shows from its start.
    if (!field->hasFocus())
        field->setCursorPosition(0);
    loadingPanel = saved;
}

QLineEdit* ItemPanelPane::PictureField(CommitGroup group) {
    switch (group) {
        case CommitGroup::kHoverPicture:
            return ui.hoverPic;
        case CommitGroup::kPressedPicture:
            return ui.downPic;
        default:
            return ui.normalPic;
    }
}

ItemPanelPane::ItemPanelPane(MenuDocument& document, Ui::CDlgMenuEditor& form, QWidget* window,
                             QObject* parent)
    : QObject(parent), document_(document), ui(form), window_(window) {
    {
        const bool saved = loadingPanel;
        loadingPanel = true;
        ui.tipPos->clear();
        ui.tipPos->addItems({"左", "右", "上", "下"});
        loadingPanel = saved;
    }
    // Fields whose values reach the item (the menu's name, the menu) when they are left.
    for (QLineEdit* field : {ui.menuName, ui.itemName, ui.offsetX, ui.offsetY, ui.picWidth})
        field->installEventFilter(this);
    // The number fields take only what a menu file can hold: the offsets any 32-bit number, the
    // width no negative one.
    ui.offsetX->setValidator(new IntFieldValidator(ui.offsetX));
    ui.offsetY->setValidator(new IntFieldValidator(ui.offsetY));
    ui.picWidth->setValidator(new IntFieldValidator(ui.picWidth, 0, kFileIntMax));
    SetReadOnly(ui.picHeight, true);
    // Beside the width: a fixed width too narrow for the caption says so.
    widthNote_ = new QLabel(ui.picWidth->parentWidget());
    widthNote_->setObjectName(QStringLiteral("picWidthNote"));
    widthNote_->setWordWrap(true);
    widthNote_->hide();
    ui.picWidthRow->insertWidget(ui.picWidthRow->indexOf(ui.picWidthSuffix) + 1, widthNote_);
    const std::pair<QLineEdit*, CommitGroup> pictures[] = {
        {ui.normalPic, CommitGroup::kNormalPicture},
        {ui.hoverPic, CommitGroup::kHoverPicture},
        {ui.downPic, CommitGroup::kPressedPicture}};
    for (const auto& [field, group] : pictures) {
        connect(field, &QLineEdit::textChanged, this, [this, field = field, group = group] {
            if (loadingPanel)
                return;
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
    connect(ui.defaultPics, &QPushButton::clicked, this, &ItemPanelPane::UseDefaultPictures);
    connect(ui.tipText, &QLineEdit::textChanged, this, [this] {
        if (loadingPanel)
            return;
        Typed(ui.tipText, CommitGroup::kTipText, "修改提示内容");
    });
    ui.tipText->installEventFilter(this);
    connect(ui.tipPos, &QComboBox::currentIndexChanged, this, [this] {
        if (loadingPanel)
            return;
        StepScope step(document_, "修改提示位置");
        CommitItem(CommitGroup::kTipPosition);
    });
    connect(ui.widthAuto, &QRadioButton::clicked, this, &ItemPanelPane::WidthAutoClicked);
    connect(ui.widthFixed, &QRadioButton::clicked, this, &ItemPanelPane::WidthFixedClicked);
    for (QRadioButton* radio : {ui.hAlignLeft, ui.hAlignCentre, ui.hAlignRight, ui.vAlignTop,
                                ui.vAlignMiddle, ui.vAlignBottom})
        connect(radio, &QRadioButton::toggled, this, &ItemPanelPane::AlignmentToggled);
    // Any change of a field or button counts as an edit the panel holds.
    for (QLineEdit* field : {ui.menuName, ui.itemName, ui.offsetX, ui.offsetY, ui.normalPic,
                             ui.hoverPic, ui.downPic, ui.picWidth, ui.tipText})
        connect(field, &QLineEdit::textChanged, this, &ItemPanelPane::Edited);
    for (QRadioButton* radio : {ui.hAlignLeft, ui.hAlignCentre, ui.hAlignRight, ui.vAlignTop,
                                ui.vAlignMiddle, ui.vAlignBottom, ui.widthAuto, ui.widthFixed})
        connect(radio, &QRadioButton::toggled, this, &ItemPanelPane::Edited);
    connect(ui.tipPos, &QComboBox::currentIndexChanged, this, &ItemPanelPane::Edited);

    connect(&document_, &MenuDocument::menuOpened, this, &ItemPanelPane::ShowMenu);
    connect(&document_, &MenuDocument::currentItemChanged, this, [this](CMenuItemData* item) {
        // An empty selection leaves the panel as it was; its edits then reach no item.
        if (item != nullptr)
            ShowItem();
    });
    connect(&document_, &MenuDocument::itemChanged, this,
            [this](CMenuItemData* item) { ItemChanged(item); });
    connect(&document_, &MenuDocument::menuRenamed, this,
            [this](const std::string& name) { ShowText(ui.menuName, name); });
}

void ItemPanelPane::Edited() {
    if (!loadingPanel)
        edited_ = true;
}

void ItemPanelPane::ItemChanged(CMenuItemData* item) {
    if (item != document_.Current() || item == nullptr)
        return;
    if (!applying_)
        ShowItem();
    else
        ShowWidthNote(*item);
}

void ItemPanelPane::ShowError(const std::string& text) {
    platform::Desktop().ShowMessage(platform::HandleOf(window_), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, platform::MessageIcon::kError,
                                    platform::MessageAnswer::kOk);
}

bool ItemPanelPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup (a drop-down list, a context menu) takes no focus from the field for good.
        if (reason != Qt::PopupFocusReason) {
            FieldLeft(watched);
            // A field left shows the start of its text (a picture's path its folder first).
            if (auto* field = qobject_cast<QLineEdit*>(watched);
                field != nullptr && !field->hasFocus())
                field->setCursorPosition(0);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ItemPanelPane::Enable(bool on) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui.itemName,    ui.offsetX,   ui.hAlignLeft,      ui.hAlignCentre,   ui.hAlignRight,
             ui.offsetY,     ui.vAlignTop, ui.vAlignMiddle,    ui.vAlignBottom,   ui.normalPic,
             ui.hoverPic,    ui.downPic,   ui.chooseNormalPic, ui.chooseHoverPic, ui.chooseDownPic,
             ui.defaultPics, ui.widthAuto, ui.widthFixed,      ui.picWidth,       ui.tipText,
             ui.tipPos})
        control->setEnabled(on);
    // The width radios stay off while a picture governs the width.
    if (on)
        UpdateWidthMode();
}

void ItemPanelPane::ShowNoItem() {
    for (QLineEdit* field : {ui.itemName, ui.normalPic, ui.hoverPic, ui.downPic, ui.tipText})
        ShowText(field, std::string());
    itemNameValue.clear();
    xValue = 0;
    yValue = 0;
    ShowText(ui.offsetX, "0");
    ShowText(ui.offsetY, "0");
    edited_ = false;
}

void ItemPanelPane::ShowMenu() {
    ShowText(ui.menuName, std::string());
    ShowNoItem();
    if (const CMenuData* menu = document_.Menu(); menu != nullptr && menu->root != nullptr) {
        SetReadOnly(ui.menuName, false);
        ShowText(ui.menuName, menu->Name());
    } else {
        SetReadOnly(ui.menuName, true);
    }
    edited_ = false;
}

void ItemPanelPane::FieldLeft(QObject* field) {
    // The focus moving to a check's own message box, or away from a hidden window, checks
    // nothing.
    if (checking || loadingPanel || !window_->isVisible())
        return;
    // What was typed into a field is one step once the field is left.
    document_.EndTyping();
    StepScope step(document_, "修改菜单项");
    if (field == ui.menuName) {
        // Checked as the item's name is: a click on the tree checks it as the selection moves.
        if (QApplication::focusWidget() != ui.menuTree)
            ValidateMenuName();
    } else if (field == ui.itemName) {
        // A click on the tree checks the name once, as the selection is about to change.
        if (QApplication::focusWidget() != ui.menuTree)
            ValidateItemName(false);
    } else if (field == ui.offsetX) {
        NormalizeX();
        CommitItem(CommitGroup::kPosition);
    } else if (field == ui.offsetY) {
        NormalizeY();
        CommitItem(CommitGroup::kPosition);
    } else if (field == ui.picWidth) {
        if (ui.widthFixed->isChecked()) {
            RefreshWidth();
            CommitItem(CommitGroup::kWidth);
        }
    }
}

// --- showing and applying -------------------------------------------------------------------

void ItemPanelPane::ShowItemSize(const CMenuItemData& item) {
    int32_t width = 0;
    int32_t height = 0;
    item.ButtonSize(&width, &height);
    widthValue = width;
    ShowText(ui.picWidth, SizeShown(width));
    ShowText(ui.picHeight, SizeShown(height));
    ShowWidthNote(item);
}

void ItemPanelPane::ShowWidthNote(const CMenuItemData& item) {
    // Only a composed button of a fixed width can be too narrow: a picture has its own size.
    int32_t needed = 0;
    int32_t height = 0;
    const bool tooNarrow = item.picWidth > 0 && item.normalPic.empty() && item.hoverPic.empty() &&
                           item.downPic.empty() &&
                           GetButtonComposer()->ComposedSize(item.name, &needed, &height) &&
                           needed > item.picWidth;
    if (!tooNarrow) {
        if (!widthNote_->isHidden())
            widthNote_->hide();
        return;
    }
    widthNote_->setText(QString::fromUtf8(kWidthNote).arg(needed));
    widthNote_->show();
}

void ItemPanelPane::ShowItem() {
    CMenuItemData* item = document_.Current();
    if (item == nullptr)
        return;
    {
        const bool saved = loadingPanel;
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
        ui.tipPos->setCurrentIndex(
            item->tipPos >= 0 && item->tipPos < ui.tipPos->count() ? item->tipPos : -1);
        const bool fixed = item->picWidth != 0;
        (fixed ? ui.widthFixed : ui.widthAuto)->setChecked(true);
        SetReadOnly(ui.picWidth, !fixed);
        ShowItemSize(*item);
        loadingPanel = saved;
    }
    UpdateWidthMode();
    edited_ = false;
}

void ItemPanelPane::WriteGroup(CommitGroup group, ItemFields* fields) {
    switch (group) {
        case CommitGroup::kName:
            fields->name = itemNameValue;
            break;
        case CommitGroup::kPosition:
            fields->x = xValue;
            fields->y = yValue;
            break;
        case CommitGroup::kWidth:
            fields->picWidth = ui.widthAuto->isChecked() ? 0 : widthValue;
            break;
        case CommitGroup::kNormalPicture:
            fields->normalPic = PictureApplied(TextOf(ui.normalPic));
            break;
        case CommitGroup::kHoverPicture:
            fields->hoverPic = PictureApplied(TextOf(ui.hoverPic));
            break;
        case CommitGroup::kPressedPicture:
            fields->downPic = PictureApplied(TextOf(ui.downPic));
            break;
        case CommitGroup::kTipText:
            fields->tipText = TextOf(ui.tipText);
            break;
        case CommitGroup::kTipPosition:
            fields->tipPos = ui.tipPos->currentIndex();
            break;
        case CommitGroup::kAlignment: {
            const int h = CheckedOf(ui.hAlignLeft, ui.hAlignCentre, ui.hAlignRight);
            const int v = CheckedOf(ui.vAlignTop, ui.vAlignMiddle, ui.vAlignBottom);
            if (h >= 0)
                fields->hAlign = AlignmentOfButton(h);
            if (v >= 0)
                fields->vAlign = AlignmentOfButton(v);
            break;
        }
        case CommitGroup::kActions:
            // The actions are no field: the action column applies its report's rows.
            break;
        case CommitGroup::kAll:
            for (CommitGroup each :
                 {CommitGroup::kName, CommitGroup::kPosition, CommitGroup::kWidth,
                  CommitGroup::kNormalPicture, CommitGroup::kHoverPicture,
                  CommitGroup::kPressedPicture, CommitGroup::kTipText, CommitGroup::kTipPosition,
                  CommitGroup::kAlignment})
                WriteGroup(each, fields);
            break;
    }
}

void ItemPanelPane::CommitItem(CommitGroup group) {
    CMenuItemData* item = document_.Current();
    if (item == nullptr || group == CommitGroup::kActions)
        return;
    ItemFields fields = FieldsOf(*item);
    WriteGroup(group, &fields);
    applying_ = true;
    document_.SetFields(item, fields, QStringLiteral("修改菜单项"));
    applying_ = false;
}

void ItemPanelPane::Typed(QLineEdit* field, CommitGroup group, const char* text) {
    CMenuItemData* item = document_.Current();
    if (item == nullptr)
        return;
    ItemFields fields = FieldsOf(*item);
    WriteGroup(group, &fields);
    applying_ = true;
    document_.TypeFields(field, item, fields, QString::fromUtf8(text));
    applying_ = false;
}

// --- the checks -----------------------------------------------------------------------------

bool ItemPanelPane::ValidateMenuName() {
    const CMenuData* menu = document_.Menu();
    if (menu == nullptr || menu->root == nullptr)
        return true;
    const std::string name = platform::Trim(TextOf(ui.menuName));
    const std::string current = menu->Name();
    if (name.empty()) {
        checking = true;
        ShowError(kMenuNameEmpty);
        checking = false;
        // The last typing goes; a field still empty gets the menu's name back, since an empty
        // field would be refused again at every check.
        ui.menuName->undo();
        if (platform::Trim(TextOf(ui.menuName)).empty())
            ShowText(ui.menuName, current);
        ui.menuName->setFocus();
        return false;
    }
    if (name == current) {
        ShowText(ui.menuName, name);
        return true;
    }
    const CMenuDataListCtrl* library = GetMenuLibrary(false, true);
    if (library != nullptr && library->HasMenu(name)) {
        checking = true;
        ShowError(MenuNameTakenMessage(name));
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
        ShowError(MenuNameUnusableMessage(name));
        checking = false;
        ShowText(ui.menuName, current);
        ui.menuName->setFocus();
        ui.menuName->selectAll();
        return false;
    }
    applying_ = true;
    document_.RenameMenu(name);
    applying_ = false;
    ShowText(ui.menuName, name);
    return true;
}

bool ItemPanelPane::ValidateItemName(bool quiet) {
    CMenuItemData* item = document_.Current();
    if (item == nullptr)
        return true;
    itemNameValue = platform::Trim(TextOf(ui.itemName));
    if (itemNameValue.empty()) {
        if (!quiet) {
            checking = true;
            ShowError(kItemNameEmpty);
            checking = false;
            ui.itemName->setFocus();
        }
        return false;
    }
    if (item->SiblingHasName(itemNameValue)) {
        if (!quiet) {
            checking = true;
            ShowError(ItemNameTakenMessage(itemNameValue));
            checking = false;
            ui.itemName->setFocus();
            ui.itemName->selectAll();
        }
        return false;
    }
    // The tree shows the new name as the document tells of it.
    CommitItem(CommitGroup::kName);
    ShowText(ui.itemName, itemNameValue);
    return true;
}

bool ItemPanelPane::NormalizeX() {
    if (document_.Current() != nullptr) {
        xValue = platform::ParseInt(TextOf(ui.offsetX));
        ShowText(ui.offsetX, std::to_string(xValue));
    }
    return true;
}

bool ItemPanelPane::NormalizeY() {
    if (document_.Current() != nullptr) {
        yValue = platform::ParseInt(TextOf(ui.offsetY));
        ShowText(ui.offsetY, std::to_string(yValue));
    }
    return true;
}

bool ItemPanelPane::RefreshWidth() {
    const CMenuItemData* item = document_.Current();
    std::string picture;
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

bool ItemPanelPane::ValidateAll() {
    return ValidateMenuName() && ValidateItemName(false) && NormalizeX() && NormalizeY() &&
           RefreshWidth();
}

// --- width mode and pictures ----------------------------------------------------------------

void ItemPanelPane::UpdateWidthMode() {
    if (document_.Menu() == nullptr)
        return;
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
        SetReadOnly(ui.picWidth, true);
    } else {
        ui.widthAuto->setEnabled(true);
        ui.widthFixed->setEnabled(true);
        SetReadOnly(ui.picWidth, !ui.widthFixed->isChecked());
    }
    loadingPanel = saved;
}

void ItemPanelPane::PictureEdited(CommitGroup group) {
    QLineEdit* field = PictureField(group);
    if (field->text().isEmpty())
        ShowText(field, kDefaultPicture);
    Typed(field, group, "修改图片");
    UpdateWidthMode();
}

void ItemPanelPane::ChoosePicture(CommitGroup group) {
    QLineEdit* field = PictureField(group);
    const std::string chosen = platform::Desktop().ChooseOpenFile(
        platform::HandleOf(window_), kChooserCaption, kPictureFilter, PictureStart(TextOf(field)));
    if (chosen.empty())
        return;
    StepScope step(document_, "修改图片");
    ShowText(field, QFileInfo(QString::fromStdString(chosen)).absoluteFilePath().toStdString());
    CommitItem(group);
    UpdateWidthMode();
    ShowItem();
}

std::string ItemPanelPane::PictureStart(const std::string& shown) const {
    // The picture already set, where it still is: its folder opens with it selected.
    if (shown != kDefaultPicture && !shown.empty() &&
        QFileInfo(QString::fromStdString(shown)).absoluteDir().exists())
        return shown;
    // Otherwise the open menu's own folder, where its pictures belong; the menu folder while
    // the menu has none yet.
    std::string folder;
    if (!MenuFolder(&folder))
        return shown == kDefaultPicture ? std::string() : shown;
    if (const CMenuData* menu = document_.Menu(); menu != nullptr && IsMenuName(menu->Name())) {
        const std::string own = folder + "/" + menu->Name();
        if (QFileInfo(QString::fromStdString(own)).isDir())
            return own;
    }
    return folder;
}

void ItemPanelPane::UseDefaultPictures() {
    StepScope step(document_, "默认图片");
    for (QLineEdit* field : {ui.normalPic, ui.hoverPic, ui.downPic})
        ShowText(field, kDefaultPicture);
    UpdateWidthMode();
    // Only the pictures reach the item: the other fields may hold edits no check has passed.
    CommitItem(CommitGroup::kNormalPicture);
    CommitItem(CommitGroup::kHoverPicture);
    CommitItem(CommitGroup::kPressedPicture);
    ShowItem();
}

void ItemPanelPane::WidthAutoClicked() {
    StepScope step(document_, "修改图片宽度");
    SetReadOnly(ui.picWidth, true);
    ValidateItemName(true);
    CommitItem(CommitGroup::kWidth);
    ShowItem();
}

void ItemPanelPane::WidthFixedClicked() {
    StepScope step(document_, "修改图片宽度");
    SetReadOnly(ui.picWidth, false);
    // A fixed width starts at the width shown so far.
    CommitItem(CommitGroup::kWidth);
}

void ItemPanelPane::AlignmentToggled() {
    if (loadingPanel)
        return;
    StepScope step(document_, "修改按钮位置");
    CommitItem(CommitGroup::kAlignment);
}

void ItemPanelPane::ResetPanelDefaults() {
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
    UseDefaultPictures();
    loadingPanel = true;
    ui.widthFixed->setChecked(true);
    ShowText(ui.picWidth, "96");
    ShowText(ui.picHeight, "32");
    ShowText(ui.tipText, std::string());
    loadingPanel = saved;
}

// --- before a command or a selection change ----------------------------------------------

bool ItemPanelPane::ApplyPendingEdits() {
    StepScope step(document_, "修改菜单项");
    if (!ValidateAll())
        return false;
    if (document_.Current() != nullptr)
        CommitItem(CommitGroup::kAll);
    edited_ = false;
    return true;
}

}  // namespace xui::editor
