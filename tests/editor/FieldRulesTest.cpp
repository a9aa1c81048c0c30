// The number fields' rules: only digits and a leading minus, within what a menu file holds, so
// nothing typed turns into another number.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <string>

#include "editor/FieldRules.h"

namespace xui::editor {
namespace {

using enum IntFieldState;

TEST(FieldRules, ATextIsANumberOfTheRangeOnTheWayToOneOrRefused) {
    struct Case {
        const char* text;
        int64_t min;
        int64_t max;
        IntFieldState state;
        const char* normalized;  // what an acceptable text shows as
    };
    const Case cases[] = {
        {"", kFileIntMin, kFileIntMax, kIntermediate, ""},
        {"-", kFileIntMin, kFileIntMax, kIntermediate, "-"},
        {"0", kFileIntMin, kFileIntMax, kAcceptable, "0"},
        {"-0", kFileIntMin, kFileIntMax, kAcceptable, "0"},
        {"007", kFileIntMin, kFileIntMax, kAcceptable, "7"},
        {"-120", kFileIntMin, kFileIntMax, kAcceptable, "-120"},
        {"2147483647", kFileIntMin, kFileIntMax, kAcceptable, "2147483647"},
        {"-2147483648", kFileIntMin, kFileIntMax, kAcceptable, "-2147483648"},
        // What the file cannot hold, and what is no number at all.
        {"2147483648", kFileIntMin, kFileIntMax, kInvalid, "2147483648"},
        {"-2147483649", kFileIntMin, kFileIntMax, kInvalid, "-2147483649"},
        {"99999999999999999999999", kFileIntMin, kFileIntMax, kInvalid, "99999999999999999999999"},
        {"12a", kFileIntMin, kFileIntMax, kInvalid, "12a"},
        {"abc", kFileIntMin, kFileIntMax, kInvalid, "abc"},
        {"+5", kFileIntMin, kFileIntMax, kInvalid, "+5"},
        {"--5", kFileIntMin, kFileIntMax, kInvalid, "--5"},
        {"5-", kFileIntMin, kFileIntMax, kInvalid, "5-"},
        {" 5", kFileIntMin, kFileIntMax, kInvalid, " 5"},
        {"1.5", kFileIntMin, kFileIntMax, kInvalid, "1.5"},
        {"１２", kFileIntMin, kFileIntMax, kInvalid, "１２"},  // full-width digits
        // A range without negative numbers takes no minus.
        {"-", 0, kFileIntMax, kInvalid, "-"},
        {"-3", 0, kFileIntMax, kInvalid, "-3"},
        {"96", 0, kFileIntMax, kAcceptable, "96"},
        // Below a positive minimum more digits can still reach it; above the maximum they cannot.
        {"1", 8, 72, kIntermediate, "1"},
        {"16", 8, 72, kAcceptable, "16"},
        {"73", 8, 72, kInvalid, "73"},
        {"720", 8, 72, kInvalid, "720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.min) + ".." +
                     std::to_string(c.max));
        EXPECT_EQ(CheckIntField(c.text, c.min, c.max), c.state);
        EXPECT_EQ(NormalizedIntField(c.text, c.min, c.max), c.normalized);
    }
}

// Typed into a line edit as a person types: what the rules refuse never reaches the field, and
// the field tells it is finished only with a number.
TEST(FieldRules, AFieldTakesOnlyTheKeystrokesThatKeepANumber) {
    struct Case {
        const char* typed;
        int64_t min;
        const char* held;
        bool finished;  // editingFinished on Return
    };
    const Case cases[] = {
        {"12a3", kFileIntMin, "123", true},
        {"-5", kFileIntMin, "-5", true},
        {"--5", kFileIntMin, "-5", true},
        {"5-", kFileIntMin, "5", true},
        {"abc", kFileIntMin, "", false},
        {"-", kFileIntMin, "-", false},
        {"21474836479", kFileIntMin, "2147483647", true},
        {"-7", 0, "7", true},
        {"1 000", 0, "1000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit field;
        field.setValidator(new IntFieldValidator(&field, c.min));
        QSignalSpy finished(&field, &QLineEdit::editingFinished);
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.text().toStdString(), c.held);
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(finished.count() > 0, c.finished);
    }
    // A text set by the program is checked the same way.
    QLineEdit field;
    IntFieldValidator rules(&field);
    QString text = QStringLiteral("0042");
    int at = 0;
    EXPECT_EQ(rules.validate(text, at), QValidator::Acceptable);
    rules.fixup(text);
    EXPECT_EQ(text, QStringLiteral("42"));
}

}  // namespace
}  // namespace xui::editor
