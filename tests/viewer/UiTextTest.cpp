// How scripts name controls (captions and labels) and keys, and how texts go into one log line.
#include <gtest/gtest.h>

#include "viewer/runner/UiNames.h"
#include "viewer/script/UiKey.h"

using namespace viewer;

TEST(PlainCaption, DropsWhatAPersonDoesNotReadAsTheName) {
    struct Case {
        const char* caption;
        const char* plain;
    } cases[] = {
        {"名        称:", "名称"},             // blanks inside and the colon
        {"宽  度：", "宽度"},                  // a full-width colon
        {"添加子菜单项(&A)", "添加子菜单项"},  // a bracketed mnemonic goes whole
        {"编辑（&E）", "编辑"},                // in full-width brackets too
        {"&Open...", "Open"},                  // a lone mnemonic mark and the dots
        {"另存为…", "另存为"},                 // an ellipsis character
        {"保存(&S)\tCtrl+S", "保存"},          // the shortcut after a tab
        {"Fish && Chips", "Fish&Chips"},       // "&&" is a plain "&"
        {"应用菜单到屏幕", "应用菜单到屏幕"},
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainCaption(QString::fromUtf8(c.caption)).toStdString(), c.plain) << c.caption;
}

TEST(LogText, KeepsOneLine) {
    EXPECT_EQ(LogText("a\nb\tc\rd\\e"), "a\\nb\\tc\\rd\\\\e");
}

TEST(UiKey, NamesAndTheTextTheyType) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f"},
        {"a", Qt::Key_A, Qt::NoModifier, "a"},
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, "A"},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, ""},
        {"F2", Qt::Key_F2, Qt::NoModifier, ""},
        {"Space", Qt::Key_Space, Qt::NoModifier, " "},
    };
    for (const Case& c : cases) {
        uint32_t combined = 0;
        ASSERT_TRUE(ParseKeyName(c.name, &combined)) << c.name;
        QKeyCombination k = QKeyCombination::fromCombined(int(combined));
        EXPECT_EQ(int(k.key()), c.key) << c.name;
        EXPECT_EQ(k.keyboardModifiers(), c.modifiers) << c.name;
        EXPECT_EQ(KeyText(combined).toStdString(), c.text) << c.name;
    }
    uint32_t ignored = 0;
    for (const char* bad : {"", "Nope", "Ctrl+S,Ctrl+Q"})
        EXPECT_FALSE(ParseKeyName(bad, &ignored)) << bad;
}
