// The action parameter dialog: what each type starts with, what each ending returns, the prompt
// that the first edit clears, and the parameters it refuses.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "actions/BuiltInTypes.h"
#include "editor/ActionParameterTypes.h"
#include "editor/CDlgChooseAction.h"
#include "platform/Text.h"
#include "tests/editor_dialogs/DialogFixture.h"

namespace xui::testing {
namespace {

// Drives real CDlgChooseAction dialogs, finding their controls by object name, sending them key
// events and dialog endings, and comparing what the controls and accessors then hold. Most tests
// walk a table of cases and build a fresh dialog for each run, because an accepted or rejected
// dialog cannot be ended again. The type, parameter and name lists are set before show(), and the
// expectations are read right after it. The settings file and the desktop's recorded messages
// outlive a dialog, so loops that change them reset them between runs. The closing test needs no
// dialog: it compares the table of parameter forms with the registered built-in types.
constexpr const char* kViewpointPrompt = "在此输入: 视点名称";
// Shared by the three layer types (图层开关, 打开图层, 关闭图层). The comparison is exact, punctuation
// included.
constexpr const char* kLayerPrompt = "在此输入: 图层名称,可输入多个,以逗号分隔";
constexpr const char* kPropertyPrompt = "在此输入: 具有关联属性的模型全路径名";
// The order matters: it is the order of the list's entries, so 燃气 is entry 3 in the start-up
// cases. Joined with commas, these names must equal the default setting that the missing-key test
// expects.
const std::vector<std::string> kDefaultClasses = {"雨水", "给水", "污水", "燃气", "热力",
                                                  "电力", "电信", "电视", "动力", "管廊"};

// The middle of the dialog that is showing.
enum class Middle { kText, kChoices, kLabelOptions, kMixed };

// The object names used by these helpers are a contract with the dialog. findChild returns null
// for a name it does not find, and the helpers use the result directly, so renaming a control in
// the dialog means renaming it here too.
class ChooseActionTest : public DialogTest {
protected:
    // A shown dialog for a type, started from `parameter` (opened with a parameter when it is
    // not empty, as the editor opens it).
    std::unique_ptr<CDlgChooseAction> Open(const std::string& type, const std::string& parameter,
                                           std::vector<std::string> paths = {}) {
        auto dialog = std::make_unique<CDlgChooseAction>();
        dialog->SetTypeName(type);
        dialog->SetParameter(parameter);
        // The flag is passed apart from the text because the dialog cannot tell from the text
        // alone whether it came from a caller. It separates a passed parameter, which stays when
        // edited, from a prompt, which the first edit removes.
        dialog->SetOpenedWithParameter(!parameter.empty());
        dialog->SetFlyThroughPathNames(std::move(paths));
        // Comes last: the tests read the list, the chosen entry, the focus and the selection
        // straight after this call, so the setters above must already have run.
        dialog->show();
        return dialog;
    }
    static QPlainTextEdit* Field(QDialog& d) {
        return d.findChild<QPlainTextEdit*>("parameterText");
    }
    static QComboBox* Choices(QDialog& d) { return d.findChild<QComboBox*>("parameterChoices"); }
    static QComboBox* Names(QDialog& d) { return d.findChild<QComboBox*>("parameterNames"); }
    static QRadioButton* Sweep(QDialog& d) { return d.findChild<QRadioButton*>("sweepLabels"); }
    static QRadioButton* Other(QDialog& d) { return d.findChild<QRadioButton*>("otherLabels"); }
    static std::string FieldText(QDialog& d) { return S(Field(d)->toPlainText()); }
    static Middle MiddleOf(QDialog& d) {
        // isVisibleTo asks whether the widget would show if the dialog did, so the answer rests on
        // the dialog's own hiding of its controls and not on the state of the window on screen.
        const bool text = Field(d)->isVisibleTo(&d);
        const bool choices = Choices(d)->isVisibleTo(&d);
        // The two radio buttons count as one middle. With only one of them visible this is false,
        // and if nothing else shows either, the sum below is 0 and the result is kMixed.
        const bool labels = Sweep(d)->isVisibleTo(&d) && Other(d)->isVisibleTo(&d);
        // The bools add up as integers. Only the list visible gives 0 + 1 + 0 = 1 and passes;
        // field and list together give 2, and nothing visible gives 0, both reported as kMixed so
        // that the comparison fails.
        if (text + choices + labels != 1)
            return Middle::kMixed;
        return text ? Middle::kText : choices ? Middle::kChoices : Middle::kLabelOptions;
    }
    static std::vector<std::string> ChoiceTexts(QDialog& d) {
        std::vector<std::string> texts;
        for (int i = 0; i < Choices(d)->count(); ++i)
            texts.push_back(S(Choices(d)->itemText(i)));
        return texts;
    }
};

TEST_F(ChooseActionTest, StartsAsTheTypeSaysAndConfirmsOrKeepsWhatItShowed) {
    struct Case {
        const char* type;
        const char* passed;
        // An absent value and an empty string are different cases: {} leaves the key out, which
        // yields the ten default classes, while "" writes a key with no value, which yields an
        // empty list.
        std::optional<std::string> pipeClasses;  // the setting; none: the key is missing
        std::vector<std::string> paths;
        Middle middle;
        const char* shownType;
        const char* field;                 // the parameter field's text at start-up
        std::vector<std::string> choices;  // the list's entries
        // -1 is QComboBox's index for no current entry, as with an empty list.
        int selected;                      // the list's chosen entry
        bool otherChecked;                 // "其他标注" instead of "扫略标注"
        const char* afterStartUp;          // what Escape returns
        const char* afterOk;  // what OK returns; null: OK says what is missing, the dialog stays
    };
    const std::vector<std::string> none;
    // Rules worth tracing: a class that is not in the list, such as 不存在, falls back to entry 0,
    // but with an empty list the passed text is kept. Matching ignores case and the later match
    // wins: "gas" against Water,GAS,Gas,热力 gives entry 2, not 1. A trailing comma adds no blank
    // entry, so "雨水,给水," has two. An unknown label option such as 别的 survives Escape, yet OK
    // returns 扫略标注, the button that is checked. Type names match exactly: "移动到视点 " with a trailing
    // space counts as unknown.
    const Case cases[] = {
        {"移动到视点",
         "",
         {},
         {},
         Middle::kText,
         "移动到视点",
         kViewpointPrompt,
         none,
         -1,
         false,
         kViewpointPrompt,
         nullptr},
        {"移动到视点",
         "东门",
         {},
         {},
         Middle::kText,
         "移动到视点",
         "东门",
         none,
         -1,
         false,
         "东门",
         "东门"},
        {"图层开关",
         "",
         {},
         {},
         Middle::kText,
         "图层开关",
         kLayerPrompt,
         none,
         -1,
         false,
         kLayerPrompt,
         nullptr},
        {"打开图层",
         "",
         {},
         {},
         Middle::kText,
         "打开图层",
         kLayerPrompt,
         none,
         -1,
         false,
         kLayerPrompt,
         nullptr},
        {"关闭图层",
         "道路,建筑",
         {},
         {},
         Middle::kText,
         "关闭图层",
         "道路,建筑",
         none,
         -1,
         false,
         "道路,建筑",
         "道路,建筑"},
        {"闪烁模型",
         "1,10,场景.道路",
         {},
         {},
         Middle::kText,
         "闪烁模型",
         "1,10,场景.道路",
         none,
         -1,
         false,
         "1,10,场景.道路",
         "1,10,场景.道路"},
        {"打开关联属性",
         "",
         {},
         {},
         Middle::kText,
         "打开关联属性",
         kPropertyPrompt,
         none,
         -1,
         false,
         kPropertyPrompt,
         nullptr},
        {"管线分类开关",
         "燃气",
         {},
         {},
         Middle::kChoices,
         "管线分类开关",
         "燃气",
         kDefaultClasses,
         3,
         false,
         "燃气",
         "燃气"},
        {"管线分类开关",
         "不存在",
         {},
         {},
         Middle::kChoices,
         "管线分类开关",
         "雨水",
         kDefaultClasses,
         0,
         false,
         "雨水",
         "雨水"},
        {"管线分类开关",
         "雨水,给水",
         {},
         {},
         Middle::kChoices,
         "管线分类开关",
         "雨水",
         kDefaultClasses,
         0,
         false,
         "雨水",
         "雨水"},
        {"管线分类开关",
         "",
         {},
         {},
         Middle::kChoices,
         "管线分类开关",
         "雨水",
         kDefaultClasses,
         0,
         false,
         "雨水",
         "雨水"},
        {"管线分类开关",
         "gas",
         "Water,GAS,Gas,热力",
         {},
         Middle::kChoices,
         "管线分类开关",
         "Gas",
         {"Water", "GAS", "Gas", "热力"},
         2,
         false,
         "Gas",
         "Gas"},
        {"管线分类开关",
         "给水",
         "雨水,给水,",
         {},
         Middle::kChoices,
         "管线分类开关",
         "给水",
         {"雨水", "给水"},
         1,
         false,
         "给水",
         "给水"},
        {"管线分类开关",
         "旧类",
         "",
         {},
         Middle::kChoices,
         "管线分类开关",
         "旧类",
         none,
         -1,
         false,
         "旧类",
         "旧类"},
        {"路径漫游",
         "东门巡游",
         {},
         {"环线", "东门巡游"},
         Middle::kChoices,
         "路径漫游",
         "东门巡游",
         {"环线", "东门巡游"},
         1,
         false,
         "东门巡游",
         "东门巡游"},
        {"路径漫游",
         "",
         {},
         {"环线", "东门巡游"},
         Middle::kChoices,
         "路径漫游",
         "环线",
         {"环线", "东门巡游"},
         0,
         false,
         "环线",
         "环线"},
        {"路径漫游",
         "旧路径",
         {},
         {},
         Middle::kChoices,
         "路径漫游",
         "旧路径",
         none,
         -1,
         false,
         "旧路径",
         "旧路径"},
        {"标注开关",
         "",
         {},
         {},
         Middle::kLabelOptions,
         "标注开关",
         "",
         none,
         -1,
         false,
         "",
         "扫略标注"},
        {"标注开关",
         "其他标注",
         {},
         {},
         Middle::kLabelOptions,
         "标注开关",
         "其他标注",
         none,
         -1,
         true,
         "其他标注",
         "其他标注"},
        {"标注开关",
         "别的",
         {},
         {},
         Middle::kLabelOptions,
         "标注开关",
         "别的",
         none,
         -1,
         false,
         "别的",
         "扫略标注"},
        // A type the dialog does not know shows as the viewpoint type with an empty list and
        // gives its parameter back unchanged.
        {"开始淹没分析",
         "淹没分析",
         {},
         {},
         Middle::kChoices,
         "移动到视点",
         "淹没分析",
         none,
         -1,
         false,
         "淹没分析",
         "淹没分析"},
        {"移动到视点 ",
         "东门",
         {},
         {},
         Middle::kChoices,
         "移动到视点",
         "东门",
         none,
         -1,
         false,
         "东门",
         "东门"},
    };
    for (const Case& c : cases) {
        // Each row runs twice, since one dialog can show only one ending. The start-up checks are
        // repeated with it, at no cost to the table.
        for (const Ending ending : {Ending::kEscape, Ending::kConfirmButton}) {
            SCOPED_TRACE(std::string(c.type) + " with \"" + c.passed + "\", " + EndingName(ending));
            // Must precede Open, because the dialog has already filled its list from the setting
            // when the checks below run.
            if (c.pipeClasses)
                WritePluginSetting("PipeClass", "Class", *c.pipeClasses);
            auto dialog = Open(c.type, c.passed, c.paths);

            EXPECT_EQ(S(dialog->windowTitle()), "设置动作参数");
            EXPECT_EQ(MiddleOf(*dialog), c.middle);
            EXPECT_EQ(S(dialog->findChild<QLineEdit*>("typeName")->text()), c.shownType);
            EXPECT_TRUE(dialog->findChild<QLineEdit*>("typeName")->isReadOnly());
            EXPECT_EQ(FieldText(*dialog), c.field);
            EXPECT_EQ(ChoiceTexts(*dialog), c.choices);
            EXPECT_EQ(Choices(*dialog)->currentIndex(), c.selected);
            // The radio buttons are checked only for the label type; for other rows otherChecked
            // is just a filler value.
            if (c.middle == Middle::kLabelOptions) {
                EXPECT_EQ(Other(*dialog)->isChecked(), c.otherChecked);
                EXPECT_EQ(Sweep(*dialog)->isChecked(), !c.otherChecked);
            }
            if (c.middle == Middle::kText) {
                // The whole text is selected in the focused field, so typing replaces it.
                EXPECT_EQ(dialog->focusWidget(), Field(*dialog));
                EXPECT_EQ(S(Field(*dialog)->textCursor().selectedText()), c.field);
            }
            // Read before any ending: Parameter() already holds the start-up value while the
            // dialog is open, and the Escape branch below then expects the same value again.
            EXPECT_EQ(dialog->Parameter(), c.afterStartUp);

            EndDialog(*dialog, ending);
            if (ending == Ending::kEscape) {
                EXPECT_EQ(OutcomeOf(*dialog), Outcome::kRejected);
                EXPECT_EQ(dialog->Parameter(), c.afterStartUp);
            } else if (c.afterOk == nullptr) {
                // A refused OK leaves the dialog open with exactly one message. The message is
                // then cleared so that the next such row can count from zero and the final check
                // after the loops can expect an empty record.
                EXPECT_EQ(OutcomeOf(*dialog), Outcome::kOpen);
                EXPECT_EQ(desktop.Messages().size(), 1u);
                desktop.ClearQuestions();
            } else {
                EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
                EXPECT_EQ(dialog->Parameter(), c.afterOk);
            }
            // Blanks the settings file for the next run. Without this a list such as
            // Water,GAS,Gas,热力 would still be there for a row whose pipeClasses is absent, and the
            // default written for a missing key would stay as well.
            root.WriteFile("Data/ZKV3DAppXUI.ini", "");
        }
    }
    // Expected messages were cleared where they occurred, so anything left here was raised by an
    // ending that should have been silent.
    EXPECT_TRUE(desktop.Questions().empty());
}

TEST_F(ChooseActionTest, AMissingPipeClassSettingIsWrittenWithItsDefault) {
    // A precondition, hence ASSERT: if the key already had a value, finding one after Open would
    // not show that the dialog wrote it.
    ASSERT_EQ(PluginSetting("PipeClass", "Class"), "<missing>");
    auto dialog = Open("管线分类开关", "");
    // The dialog is still open here, so the default is written on the way in and does not wait for
    // OK.
    EXPECT_EQ(PluginSetting("PipeClass", "Class"),
              "雨水,给水,污水,燃气,热力,电力,电信,电视,动力,管廊");
    // Other types read no pipe classes.
    root.WriteFile("Data/ZKV3DAppXUI.ini", "");
    // Starts from a blanked file again, so a key found afterwards could only come from opening
    // this viewpoint dialog.
    auto other = Open("移动到视点", "");
    EXPECT_EQ(PluginSetting("PipeClass", "Class"), "<missing>");
}

TEST_F(ChooseActionTest, TheCancelButtonForgetsBothTextsEscapeAndCloseKeepTheStartUpOnes) {
    struct Case {
        const char* type;
        const char* passed;
        Ending ending;
        const char* parameter;
        const char* typeName;
    };
    // Cancel empties both the parameter and the type name, whereas Escape and the close box give
    // back what start-up settled on. That is not always what was passed: 不存在 comes back as 雨水, an
    // empty viewpoint comes back as its prompt, and the unknown type 开始淹没分析 comes back under the
    // name the dialog showed, 移动到视点.
    const Case cases[] = {
        {"移动到视点", "东门", Ending::kCancelButton, "", ""},
        {"管线分类开关", "燃气", Ending::kCancelButton, "", ""},
        {"标注开关", "其他标注", Ending::kCancelButton, "", ""},
        {"移动到视点", "东门", Ending::kEscape, "东门", "移动到视点"},
        {"移动到视点", "", Ending::kEscape, kViewpointPrompt, "移动到视点"},
        {"移动到视点", "", Ending::kCloseBox, kViewpointPrompt, "移动到视点"},
        {"管线分类开关", "不存在", Ending::kCloseBox, "雨水", "管线分类开关"},
        {"开始淹没分析", "淹没分析", Ending::kEscape, "淹没分析", "移动到视点"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with \"" + c.passed + "\", " + EndingName(c.ending));
        auto dialog = Open(c.type, c.passed);
        // What the user typed or chose before leaving does not count.
        QTest::keyClicks(Field(*dialog), "typed");
        // The guard keeps index 1 valid: the text and label types have an empty list. For 不存在 this
        // moves the choice from 雨水 to 给水, and the expected result is still 雨水.
        if (Choices(*dialog)->count() > 1)
            Choices(*dialog)->setCurrentIndex(1);
        Other(*dialog)->setChecked(!Other(*dialog)->isChecked());
        EndDialog(*dialog, c.ending);
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kRejected);
        EXPECT_EQ(dialog->Parameter(), c.parameter);
        EXPECT_EQ(dialog->TypeName(), c.typeName);
    }
}

TEST_F(ChooseActionTest, TheFirstEditReplacesThePromptButNeverAPassedParameter) {
    // Key clicks can carry only characters that map to keys, so they serve plain ASCII. One
    // character outside it sends the whole string by the other route: "道路,建筑" is committed in one
    // piece, its ASCII comma included.
    auto typeInto = [](QPlainTextEdit* field, const QString& text) {
        if (std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; })) {
            QTest::keyClicks(field, text);
        } else {
            // Chinese text arrives committed by the input method.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(field, &commit);
        }
    };
    struct Case {
        const char* what;
        const char* type;
        const char* passed;
        // With the selection gone, Qt no longer replaces the prompt by itself, so these rows test
        // the dialog's own clearing.
        bool caretToEnd;  // the user moves the caret first, so the prompt is no longer selected
        const char* typed;
        const char* field;
    };
    // In the second row the key E removes the prompt and a, s, t are added, giving "East";
    // clearing on each key would leave only "t". In the row with a passed parameter the caret also
    // stands at the end, but the text is a real value, so the typed part is appended to it.
    const Case cases[] = {
        {"typing over the selected prompt", "移动到视点", "", false, "East gate", "East gate"},
        {"typing after the prompt", "移动到视点", "", true, "East", "East"},
        {"an input method's text", "图层开关", "", true, "道路,建筑", "道路,建筑"},
        {"a passed parameter is edited, not cleared", "闪烁模型", "1,10,场景.道路", true,
         ",场景.建筑", "1,10,场景.道路,场景.建筑"},
        {"a passed parameter typed over", "移动到视点", "东门", false, "West", "West"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = Open(c.type, c.passed);
        QPlainTextEdit* field = Field(*dialog);
        if (c.caretToEnd)
            field->moveCursor(QTextCursor::End);
        typeInto(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(FieldText(*dialog), c.field);
        // Only the first edit clears: a second one adds to the text.
        QTest::keyClicks(field, "2");
        EXPECT_EQ(FieldText(*dialog), std::string(c.field) + "2");
        // Also shows that text typed over a prompt is taken as the parameter and no longer counts
        // as a prompt.
        EndDialog(*dialog, Ending::kEnter);
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
        EXPECT_EQ(dialog->Parameter(), std::string(c.field) + "2");
    }
}

TEST_F(ChooseActionTest, EnterConfirmsFromEveryControlInsteadOfBreakingTheLine) {
    struct Case {
        const char* type;
        const char* passed;
        // The object name of the control that gets the key, used for findChild below and as the
        // trace label.
        const char* focus;
        const char* parameter;
    };
    const Case cases[] = {
        {"移动到视点", "东门", "parameterText", "东门"},
        {"管线分类开关", "燃气", "parameterChoices", "燃气"},
        {"标注开关", "其他标注", "otherLabels", "其他标注"},
        {"移动到视点", "东门", "confirmButton", "东门"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        auto dialog = Open(c.type, c.passed);
        auto* focus = dialog->findChild<QWidget*>(c.focus);
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        // The key goes straight to the control. A QPlainTextEdit would normally take Return as a
        // new line and keep it from the dialog, so the field is the demanding case; an accepted
        // outcome with the parameter unchanged shows that no line break was inserted.
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
        EXPECT_EQ(dialog->Parameter(), c.parameter);
    }
}

TEST_F(ChooseActionTest, AParameterThatWouldSplitTheActionListIsRefusedAndTheDialogStaysOpen) {
    struct Case {
        const char* what;
        const char* type;
        const char* pasted;  // replaces the field's text, as a paste over the selection does
        const char* pipeClasses;
        bool refused;
        const char* parameter;  // after OK, when not refused
    };
    // The setting is split at commas only, so "雨水;污水,给水" gives the entries "雨水;污水" and "给水". The
    // first is chosen at start-up and carries the semicolon, so even a value picked from the list
    // is checked. Trimming comes before the check: the line break at the end of "东门\r\n" is
    // accepted, while one between two names is refused.
    const Case cases[] = {
        {"a semicolon", "移动到视点", "东门;挖洞,x", nullptr, true, ""},
        {"a line break", "图层开关", "道路\n建筑", nullptr, true, ""},
        {"a carriage return", "打开关联属性", "场景.道路\r场景.建筑", nullptr, true, ""},
        {"a semicolon in a pipe class", "管线分类开关", nullptr, "雨水;污水,给水", true, ""},
        {"outer blanks are trimmed", "移动到视点", "  东门\t ", nullptr, false, "东门"},
        {"an outer line break is trimmed", "移动到视点", "东门\r\n", nullptr, false, "东门"},
        {"commas stay", "图层开关", "道路,建筑", nullptr, false, "道路,建筑"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.ClearQuestions();
        if (c.pipeClasses != nullptr)
            WritePluginSetting("PipeClass", "Class", c.pipeClasses);
        auto dialog = Open(c.type, "");
        if (c.pasted != nullptr) {
            // The paste replaces the prompt because the field starts with its whole text selected.
            // Pasting also brings in line breaks, which Return in the field does not.
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            QTest::keyClick(Field(*dialog), Qt::Key_V, Qt::ControlModifier);
            // The field keeps every line break as "\n".
            QString pasted = QString::fromUtf8(c.pasted);
            // The pair must be replaced first. Doing the single "\r" first would turn "\r\n" into
            // "\n\n" and expect one line break too many.
            pasted.replace("\r\n", "\n").replace('\r', '\n');
            // Stops the case if the paste did not arrive, since the outcome of OK would then say
            // nothing about the pasted text.
            ASSERT_EQ(FieldText(*dialog), S(pasted));
        }
        EndDialog(*dialog, Ending::kConfirmButton);
        if (!c.refused) {
            EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
            EXPECT_EQ(dialog->Parameter(), c.parameter);
            EXPECT_TRUE(desktop.Questions().empty());
            // Skips the mending and the reset of the settings file; the rows that are accepted at
            // once write no setting.
            continue;
        }
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kOpen);
        ASSERT_EQ(desktop.Messages().size(), 1u);
        const ScriptedDesktop::Question message = desktop.Messages().front();
        EXPECT_EQ(message.text, "动作参数中不能有分号(;)或换行!");
        EXPECT_EQ(message.caption, "ZKV3DAppXUI");
        // The message belongs to this dialog's window, not to some other window or to none.
        EXPECT_EQ(message.owner, static_cast<zkv3d::WindowHandle>(dialog.get()));
        EXPECT_EQ(message.buttons, platform::MessageButtons::kOk);
        // Mended, the same dialog confirms.
        if (c.pipeClasses != nullptr) {
            // Entry 1 is 给水, the class without a semicolon.
            Choices(*dialog)->setCurrentIndex(1);
        } else {
            Field(*dialog)->selectAll();
            QTest::keyClicks(Field(*dialog), "mended");
        }
        EndDialog(*dialog, Ending::kConfirmButton);
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
        EXPECT_EQ(dialog->Parameter(), c.pipeClasses != nullptr ? "给水" : "mended");
        // Still the one message from the refusal: the second OK raised none.
        EXPECT_EQ(desktop.Messages().size(), 1u);
        root.WriteFile("Data/ZKV3DAppXUI.ini", "");
    }
}

// OK with nothing to take (the prompt untouched, the field emptied or blank) says what is
// missing and keeps the dialog open; what is typed then is taken.
TEST_F(ChooseActionTest, OkWithNothingTypedSaysWhatIsMissingAndKeepsTheDialog) {
    struct Case {
        const char* type;
        const char* typed;  // replaces the field's text; null: the prompt as it was shown
        const char* missing;
    };
    // Blanks around the text do not count, so three spaces are the same as an empty field, and the
    // prompt typed back with a space on each side is still treated as the prompt. The missing item
    // is named by type, with one shared text for the three layer types.
    const Case cases[] = {
        {"移动到视点", nullptr, "请输入视点名称!"},
        {"移动到视点", "   ", "请输入视点名称!"},
        {"移动到视点", " 在此输入: 视点名称 ", "请输入视点名称!"},
        {"图层开关", nullptr, "请输入图层名称!"},
        {"打开图层", "", "请输入图层名称!"},
        {"关闭图层", nullptr, "请输入图层名称!"},
        {"闪烁模型", nullptr, "请输入闪烁周期、持续时间和模型全路径名!"},
        {"打开关联属性", nullptr, "请输入模型全路径名!"},
    };
    for (const Case& c : cases) {
        for (const Ending ending : {Ending::kConfirmButton, Ending::kEnter}) {
            SCOPED_TRACE(std::string(c.type) + " " + (c.typed ? c.typed : "<prompt>") + " " +
                         EndingName(ending));
            desktop.ClearQuestions();
            auto dialog = Open(c.type, "");
            // Null and "" differ: null leaves the prompt untouched, while "" inserts nothing over
            // the selected text and so empties the field.
            if (c.typed != nullptr) {
                Field(*dialog)->selectAll();
                Field(*dialog)->insertPlainText(QString::fromUtf8(c.typed));
            }
            EndDialog(*dialog, ending);
            EXPECT_EQ(OutcomeOf(*dialog), Outcome::kOpen);
            ASSERT_EQ(desktop.Messages().size(), 1u);
            const ScriptedDesktop::Question message = desktop.Messages().front();
            EXPECT_EQ(message.text, c.missing);
            EXPECT_EQ(message.caption, "ZKV3DAppXUI");
            EXPECT_EQ(message.owner, static_cast<zkv3d::WindowHandle>(dialog.get()));
            EXPECT_EQ(message.buttons, platform::MessageButtons::kOk);
            // The field has the focus with its text selected, so typing replaces it.
            EXPECT_EQ(dialog->focusWidget(), Field(*dialog));
            // No selectAll first: getting exactly "x1" back depends on the dialog having selected
            // the old text again after its message. With three blanks left in the field and no
            // selection, the raw text would keep them.
            QTest::keyClicks(Field(*dialog), "x1");
            EndDialog(*dialog, ending);
            EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
            EXPECT_EQ(dialog->Parameter(), "x1");
            EXPECT_EQ(desktop.Messages().size(), 1u);
        }
    }
}

// With the host's names the viewpoint and layer types offer them in an editable drop-down; a
// name the scene does not have is asked about, and "否" keeps the dialog. A host that did not
// answer leaves the free text field.
TEST_F(ChooseActionTest, TheScenesNamesAreOfferedAndAnUnknownNameIsAskedAbout) {
    zkv3d::SceneNamesQuery scene;
    scene.answered = true;
    scene.viewpoints = {"东门", "北门"};
    scene.layers = {"场景.建筑", "场景.道路"};
    // Like Open, but hands over the scene names before show(), since they decide whether the
    // drop-down or the plain field appears.
    auto open = [&](const std::string& type, const std::string& passed,
                    const zkv3d::SceneNamesQuery& names) {
        auto dialog = std::make_unique<CDlgChooseAction>();
        dialog->SetTypeName(type);
        dialog->SetParameter(passed);
        dialog->SetOpenedWithParameter(!passed.empty());
        dialog->SetSceneNames(names);
        dialog->show();
        return dialog;
    };
    auto entries = [](QComboBox* box) {
        std::vector<std::string> texts;
        for (int i = 0; i < box->count(); ++i)
            texts.push_back(S(box->itemText(i)));
        return texts;
    };
    {
        SCOPED_TRACE("the drop-down at start-up");
        auto dialog = open("移动到视点", "", scene);
        EXPECT_TRUE(Names(*dialog)->isVisibleTo(dialog.get()));
        EXPECT_FALSE(Field(*dialog)->isVisibleTo(dialog.get()));
        EXPECT_FALSE(Choices(*dialog)->isVisibleTo(dialog.get()));
        EXPECT_TRUE(Names(*dialog)->isEditable());
        EXPECT_EQ(entries(Names(*dialog)), scene.viewpoints);
        // The list has entries but none is preselected, unlike the pipe class list, which starts
        // at entry 0. The prompt is only the line edit's placeholder here, so it is not part of
        // the text that OK looks at.
        EXPECT_EQ(S(Names(*dialog)->currentText()), "");
        EXPECT_EQ(S(Names(*dialog)->lineEdit()->placeholderText()), kViewpointPrompt);
        EXPECT_EQ(S(Names(*dialog)->toolTip()), kViewpointPrompt);
        // An editable combo box has an inner line edit that may hold the focus in its place, so
        // either widget is accepted.
        EXPECT_TRUE(Names(*dialog)->isAncestorOf(dialog->focusWidget()) ||
                    dialog->focusWidget() == Names(*dialog))
            << dialog->focusWidget()->objectName().toStdString();
        // Nothing chosen or typed: what is missing, as for the text field.
        EndDialog(*dialog, Ending::kConfirmButton);
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kOpen);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"请输入视点名称!"});
        // A picked name is taken without a question.
        desktop.ClearQuestions();
        Names(*dialog)->setCurrentIndex(1);
        EndDialog(*dialog, Ending::kConfirmButton);
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
        EXPECT_EQ(dialog->Parameter(), "北门");
        EXPECT_TRUE(desktop.Questions().empty());
    }
    {
        SCOPED_TRACE("a passed layer name is the chosen entry");
        auto dialog = open("关闭图层", "场景.道路", scene);
        EXPECT_EQ(entries(Names(*dialog)), scene.layers);
        // 场景.道路 is the second layer, so a passed name is found in the list and not merely shown as
        // typed text.
        EXPECT_EQ(Names(*dialog)->currentIndex(), 1);
        EndDialog(*dialog, Ending::kEnter);
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
        EXPECT_EQ(dialog->Parameter(), "场景.道路");
        EXPECT_TRUE(desktop.Questions().empty());
    }
    struct Typed {
        const char* type;
        const char* typed;
        const char* question;  // null: no question
    };
    // Layer input is split at commas, and each name is trimmed and looked up. For "场景.建筑,
    // 场景.水系,场景.管线,场景.水系" the first name is known, the blank before the second is ignored, and the
    // repeated 场景.水系 is reported once, so the question lists "场景.水系,场景.管线". A viewpoint with outer
    // blanks, " 东门 ", matches 东门 and raises no question.
    const Typed typed[] = {
        {"移动到视点", "西门", "场景中没有视点\"西门\",仍然使用?"},
        {"移动到视点", " 东门 ", nullptr},
        {"图层开关", "场景.建筑,场景.道路", nullptr},
        {"打开图层", "场景.建筑, 场景.水系,场景.管线,场景.水系",
         "场景中没有图层\"场景.水系,场景.管线\",仍然使用?"},
        {"关闭图层", "场景.绿地", "场景中没有图层\"场景.绿地\",仍然使用?"},
    };
    for (const Typed& t : typed) {
        for (const platform::MessageAnswer answer :
             {platform::MessageAnswer::kNo, platform::MessageAnswer::kYes}) {
            SCOPED_TRACE(std::string(t.type) + " " + t.typed);
            desktop.ClearQuestions();
            auto dialog = open(t.type, "", scene);
            Names(*dialog)->lineEdit()->insert(QString::fromUtf8(t.typed));
            // The box keeps the blanks as typed, so any trimming takes place when OK is handled.
            EXPECT_EQ(S(Names(*dialog)->currentText()), t.typed);
            // The answer has to be queued before the ending, because the question is asked while
            // OK is being handled.
            if (t.question != nullptr)
                desktop.QueueMessageAnswer(answer);
            EndDialog(*dialog, Ending::kConfirmButton);
            if (t.question == nullptr) {
                EXPECT_TRUE(desktop.Questions().empty());
                EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
                // Without a question there is no answer to vary, so a second round would repeat
                // the first.
                break;
            }
            ASSERT_EQ(desktop.Messages().size(), 1u);
            const ScriptedDesktop::Question question = desktop.Messages().front();
            EXPECT_EQ(question.text, t.question);
            EXPECT_EQ(question.caption, "ZKV3DAppXUI");
            EXPECT_EQ(question.buttons, platform::MessageButtons::kYesNo);
            // No is the default, so confirming the question without reading it keeps the dialog
            // open.
            EXPECT_EQ(question.defaultAnswer, platform::MessageAnswer::kNo);
            if (answer == platform::MessageAnswer::kNo) {
                EXPECT_EQ(OutcomeOf(*dialog), Outcome::kOpen);
                EXPECT_TRUE(Names(*dialog)->isAncestorOf(dialog->focusWidget()) ||
                            dialog->focusWidget() == Names(*dialog))
                    << dialog->focusWidget()->objectName().toStdString();
            } else {
                EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
                // Yes takes the typed text put through Trim. Unknown names are not removed from
                // it, and neither is the repeated one.
                EXPECT_EQ(dialog->Parameter(), platform::Trim(t.typed));
            }
        }
    }
    for (const char* type : {"移动到视点", "图层开关"}) {
        SCOPED_TRACE(std::string("no answer, ") + type);
        desktop.ClearQuestions();
        // The copy still carries the viewpoint and layer names. Only the flag differs, which shows
        // that the flag decides and not whether the lists are empty.
        zkv3d::SceneNamesQuery unanswered = scene;
        unanswered.answered = false;
        auto dialog = open(type, "", unanswered);
        EXPECT_TRUE(Field(*dialog)->isVisibleTo(dialog.get()));
        EXPECT_FALSE(Names(*dialog)->isVisibleTo(dialog.get()));
        // Goes over the selected prompt. 西门 is not among the names, yet no question follows,
        // because without an answer from the host there is nothing to check it against.
        Field(*dialog)->insertPlainText(QStringLiteral("西门"));
        EndDialog(*dialog, Ending::kConfirmButton);
        EXPECT_EQ(OutcomeOf(*dialog), Outcome::kAccepted);
        EXPECT_EQ(dialog->Parameter(), "西门");
        EXPECT_TRUE(desktop.Questions().empty());
    }
    {
        SCOPED_TRACE("other types have no names");
        // The names are answered and filled in, so it is the type alone that keeps the plain field
        // here.
        auto dialog = open("打开关联属性", "", scene);
        EXPECT_TRUE(Field(*dialog)->isVisibleTo(dialog.get()));
        EXPECT_FALSE(Names(*dialog)->isVisibleTo(dialog.get()));
    }
}

// Guards against the two lists drifting apart: a built-in that needs parameters but has no row
// fails, and so does a row whose type is not registered or needs none.
TEST_F(ChooseActionTest, EveryBuiltInTypeThatTakesParametersHasItsForm) {
    const std::vector<ActionParameterType> table = BuiltInParameterTypes();
    std::vector<std::string> needing;
    for (IScreenCustomCmdCfg* type : RegisteredBuiltIns()) {
        if (type->NeedsParameters())
            needing.push_back(type->GetDisplayName());
    }
    std::vector<std::string> listed;
    for (const ActionParameterType& row : table) {
        listed.push_back(row.displayName);
        // Holds in both directions: a text form must have a prompt, and any other form must have
        // none.
        EXPECT_EQ(row.form == ParameterForm::kText, !row.prompt.empty()) << row.displayName;
    }
    // The two sources need not share an order, so both are sorted. Comparing vectors and not sets
    // means that a name listed twice on one side also fails.
    std::sort(listed.begin(), listed.end());
    std::sort(needing.begin(), needing.end());
    EXPECT_EQ(listed, needing);
}

}  // namespace
}  // namespace xui::testing
