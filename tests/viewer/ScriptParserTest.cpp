// The script language: every command's form, and errors that name the line.
#include <gtest/gtest.h>

#include <QKeySequence>

#include <QKeyCombination>
#include <cstring>

#include "viewer/script/ScriptParser.h"

using namespace viewer;
using Kind = ScriptCommand::Kind;

TEST(ScriptParser, EveryCommand) {
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(
        ParseScript("# comment\n"
                    "size 1280 800\r\n"
                    "\n"
                    "  move 10 -20\n"
                    "press\nrelease\n"
                    "click 5 6\n"
                    "wait 250\n"
                    "command ZKCusPipeLayerSwitch 雨水,给水 \"a b\"\n"
                    "send 0xb0000014 XUI_ViewPoint,东门 西门\n"
                    "send 0xb0000016\n"
                    "send 0xb0000009 \"东 门\"\n"
                    "event 1610612760\n"
                    "open ../p.zkproj\nsave out.zkproj\nscreenshot shots/a.png\nquit\n",
                    &c, &error))
        << error;
    ASSERT_EQ(c.size(), 15u);
    EXPECT_EQ(c[0].kind, Kind::kSize);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].x, 1280);
    EXPECT_EQ(c[0].y, 800);
    EXPECT_EQ(c[1].kind, Kind::kMove);
    EXPECT_EQ(c[1].y, -20);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].kind, Kind::kPress);
    EXPECT_EQ(c[3].kind, Kind::kRelease);
    EXPECT_EQ(c[4].kind, Kind::kClick);
    // The waiting time is kept in x, the field that also holds a width or a horizontal position.
    // Code that runs a command has to look at its kind before it uses x.
    EXPECT_EQ(c[5].x, 250);
    EXPECT_EQ(c[6].text, "ZKCusPipeLayerSwitch");
    // Spaces separate arguments and commas do not, so "雨水,给水" stays one argument. Quotes hold "a
    // b" together and are not part of the value.
    EXPECT_EQ(c[6].args, (std::vector<std::string>{"雨水,给水", "a b"}));
    // The code uses the full 32 bits: this value is above the largest signed 32-bit number, so the
    // text must be converted as unsigned.
    EXPECT_EQ(c[7].code, 0xb0000014u);
    EXPECT_EQ(c[7].text, "XUI_ViewPoint,东门 西门");  // the rest of the line as written
    EXPECT_TRUE(c[7].hasText);
    // Tells a "send" without text apart from one with text, which an empty string alone could not
    // express.
    EXPECT_FALSE(c[8].hasText);
    EXPECT_EQ(c[9].text, "东 门");
    EXPECT_EQ(c[10].kind, Kind::kEvent);
    // The script gives this code in decimal: 1610612760 is 0x60000000 plus 24, or 0x60000018.
    // Codes may be written either way.
    EXPECT_EQ(c[10].code, 0x60000018u);
    // The path is kept as written; the parser does not resolve it against a folder.
    EXPECT_EQ(c[11].text, "../p.zkproj");
    EXPECT_EQ(c[12].kind, Kind::kSave);
    EXPECT_EQ(c[13].text, "shots/a.png");
    EXPECT_EQ(c[14].kind, Kind::kQuit);
}

// The form of a line is checked while parsing, including ranges: a width of 0, a negative wait and
// a code of 33 bits, 0x1ffffffff, get the same usage message as a missing argument.
TEST(ScriptParser, ABadLineIsNamedAndNothingRuns) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"size 10\n", "1: usage: size W H"},
        {"wait 1\nsize 0 10\n", "2: usage: size W H"},
        {"move 1 x\n", "1: usage: move X Y"},
        {"press now\n", "1: usage: press"},
        {"wait -5\n", "1: usage: wait MS"},
        {"wait 99999999999\n", "1: usage: wait MS"},
        {"command\n", "1: usage: command NAME [ARG...]"},
        {"send\n", "1: usage: send CODE [TEXT]"},
        {"send 0x1ffffffff\n", "1: usage: send CODE [TEXT]"},
        {"event -1\n", "1: usage: event CODE"},
        {"open\n", "1: usage: open FILE"},
        {"screenshot a b\n", "1: usage: screenshot FILE"},
        {"\n\n  jump 1\n", "3: unknown command \"jump\""},
        {"command X \"open\n", "1: unclosed \""},
    };
    for (const Case& c : cases) {
        // Starts with one command so that additions show as well as clearing. In the script "wait
        // 1" followed by a bad "size", the valid first line must not be added, so the count stays
        // 1 instead of becoming 2.
        std::vector<ScriptCommand> commands{ScriptCommand{}};
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, &commands, &error)) << c.script;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(commands.size(), 1u);  // untouched
    }
}

// The word after "ui" goes into text and the rest into args, with quoting as for other commands.
// The parser does not check that a named widget exists.
TEST(ScriptParser, UiLines) {
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(
        ParseScript("ui click 确定\n"
                    "ui set 名称 \"新 名\"\n"
                    "ui select menuTree \"\"\n"
                    "ui rclick menuTree\n"
                    "ui rclick menuTree 默认菜单/默认项目\n"
                    "ui key menuEditor Ctrl+S\n"
                    "ui grab menuEditor shots/editor.png\n"
                    "ui answer 是\n"
                    "ui answer button file\n"
                    "ui answer font \"WenQuanYi Micro Hei\" 16 bold #ff0000\n"
                    "ui answer cancel\n"
                    "ui drag menuTree 默认菜单/甲 \"默认菜单/乙 丙\"\n"
                    "ui drag menuTree 甲 乙 before\n",
                    &c, &error))
        << error;
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c[0].kind, Kind::kUi);
    EXPECT_EQ(c[0].text, "click");
    EXPECT_EQ(c[0].args, (std::vector<std::string>{"确定"}));
    EXPECT_EQ(c[1].args, (std::vector<std::string>{"名称", "新 名"}));
    EXPECT_EQ(c[2].args, (std::vector<std::string>{"menuTree", ""}));  // empty clears
    // The path of "rclick" is optional. Leaving it out gives a shorter list, not an empty second
    // argument, so code that uses it has to check the size first.
    EXPECT_EQ(c[3].args.size(), 1u);
    EXPECT_EQ(c[4].args[1], "默认菜单/默认项目");
    // Modifier and key share one number. In Qt, Ctrl is 0x04000000 and S is 0x53, so the code is
    // 0x04000053.
    EXPECT_EQ(c[5].code, uint32_t((Qt::ControlModifier | Qt::Key_S).toCombined()));
    EXPECT_EQ(c[6].text, "grab");
    // A bare caption is a button; "button" names one whose caption is a kind's name.
    EXPECT_EQ(c[7].args, (std::vector<std::string>{"button", "是"}));
    EXPECT_EQ(c[8].args, (std::vector<std::string>{"button", "file"}));
    // The kind comes first and the details follow in written order. Size and colour remain text
    // even though the parser has checked them.
    EXPECT_EQ(c[9].args,
              (std::vector<std::string>{"font", "WenQuanYi Micro Hei", "16", "bold", "#ff0000"}));
    EXPECT_EQ(c[10].args, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(c[11].text, "drag");
    EXPECT_EQ(c[11].args, (std::vector<std::string>{"menuTree", "默认菜单/甲", "默认菜单/乙 丙"}));
    // The drop position is a fourth argument that is present only when written; the drag before it
    // has three.
    EXPECT_EQ(c[12].args, (std::vector<std::string>{"menuTree", "甲", "乙", "before"}));
}

// Messages are compared whole, so the usage texts are fixed here word for word. "Ctrl+S,Ctrl+Q" is
// a valid Qt sequence of two keys, but the command takes one key, so it is refused as unknown.
TEST(ScriptParser, ABadUiLineIsNamed) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"ui\n", "1: usage: ui click|set|select|rclick|drag|key|close|dump|grab|answer ..."},
        {"ui press 确定\n", "1: unknown ui command \"press\""},
        {"ui click\n", "1: usage: ui click NAME"},
        {"ui click a b\n", "1: usage: ui click NAME"},
        {"ui click \"\"\n", "1: usage: ui click NAME"},
        {"ui set 名称\n", "1: usage: ui set NAME TEXT"},
        {"ui select menuTree\n", "1: usage: ui select NAME PATH"},
        {"ui rclick a b c\n", "1: usage: ui rclick NAME [PATH]"},
        {"ui drag tree 甲\n", "1: usage: ui drag NAME PATH TOPATH [before|after|onto]"},
        {"ui drag tree 甲 乙 under\n", "1: usage: ui drag NAME PATH TOPATH [before|after|onto]"},
        {"ui drag tree 甲 乙 onto x\n", "1: usage: ui drag NAME PATH TOPATH [before|after|onto]"},
        {"ui key a NoSuchKey\n", "1: unknown key \"NoSuchKey\""},
        {"ui key a Ctrl+S,Ctrl+Q\n", "1: unknown key \"Ctrl+S,Ctrl+Q\""},
        {"ui grab a\n", "1: usage: ui grab NAME FILE"},
        {"ui answer\n",
         "1: usage: ui answer BUTTON | button TEXT | file PATH | folder PATH | "
         "font FAMILY SIZE [bold] [italic] [#RRGGBB] | color #RRGGBB | cancel"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseScript(c.line, &commands, &error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
    // The answer forms, each refused for its own fault.
    for (const char* line :
         {"ui answer 是 否\n", "ui answer file\n", "ui answer folder a b\n",
          "ui answer font 宋体\n", "ui answer font 宋体 0\n", "ui answer font 宋体 12 heavy\n",
          "ui answer font 宋体 12 bold bold\n", "ui answer font 宋体 12 #ff0000 #00ff00\n",
          "ui answer color red\n", "ui answer color #ff00\n", "ui answer cancel now\n"}) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseScript(line, &commands, &error)) << line;
        // The prefix is enough, as the complete usage text is already compared in the table above.
        EXPECT_EQ(error.rfind("1: usage: ui answer", 0), 0u) << line << error;
    }
}

// "+" and "-" are keys in their own right here, although "+" also joins a modifier to a key as in
// "Shift+Left".
TEST(ScriptParser, KeyNamesOneKey) {
    struct Case {
        const char* script;
        uint32_t code;      // 0: refused
        const char* error;  // when refused
    } cases[] = {
        {"key Escape\n", uint32_t(Qt::Key_Escape), nullptr},
        {"key +\n", uint32_t(Qt::Key_Plus), nullptr},
        {"key -\n", uint32_t(Qt::Key_Minus), nullptr},
        {"key Home\n", uint32_t(Qt::Key_Home), nullptr},
        {"key Shift+Left\n",
         uint32_t(QKeyCombination(Qt::ShiftModifier, Qt::Key_Left).toCombined()), nullptr},
        {"key\n", 0, "1: usage: key NAME"},
        {"key Left Right\n", 0, "1: usage: key NAME"},
        {"key Lfet\n", 0, "1: unknown key \"Lfet\""},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        const bool parsed = ParseScript(c.script, &commands, &error);
        // A code of 0 marks a row that must be refused, so the expected result follows from it.
        // The assertion ends the test on a mismatch, before a missing command or a null message is
        // used.
        ASSERT_EQ(parsed, c.code != 0) << c.script << error;
        if (!parsed) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, Kind::kKey);
        EXPECT_EQ(commands[0].code, c.code) << c.script;
        // Skips the 4 characters of "key " and drops the newline: "key Home\n" has 9 characters,
        // so 9 - 5 leaves the 4 of "Home". The refused row "key\n" is too short for this
        // subtraction, but refused rows have left the loop body before this line.
        EXPECT_EQ(commands[0].text, std::string(c.script + 4, std::strlen(c.script) - 5));
    }
}
