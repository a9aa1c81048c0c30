#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace xui::platform {
namespace {

// "屏幕菜单编辑器" in GBK.
constexpr std::string_view kEditorGbk = "\xC6\xC1\xC4\xBB\xB2\xCB\xB5\xA5\xB1\xE0\xBC\xAD\xC6\xF7";
constexpr std::string_view kEditorUtf8 = "屏幕菜单编辑器";

TEST(CodePage, ChineseTextRoundTripsThroughGbk) {
    std::string gbk;
    ASSERT_TRUE(Utf8ToGbk(kEditorUtf8, &gbk));
    EXPECT_EQ(gbk, kEditorGbk);
    EXPECT_EQ(GbkToUtf8(gbk), kEditorUtf8);
    EXPECT_EQ(DecodeLegacy(gbk), kEditorUtf8);
    // ASCII stays itself, also around Chinese text and with a GBK trail byte that is "[".
    ASSERT_TRUE(Utf8ToGbk("a=屏[x]\\", &gbk));
    EXPECT_EQ(GbkToUtf8(gbk), "a=屏[x]\\");
    EXPECT_EQ(GbkToUtf8("\x81[\x81]\x81\\"), "\xE4\xB9\x95\xE4\xB9\x9A\xE4\xB9\x97");
}

TEST(CodePage, EuroSignIsTheSingleByte0x80) {
    EXPECT_EQ(GbkToUtf8("a\x80"
                        "b"),
              "a€b");
    std::string gbk;
    ASSERT_TRUE(Utf8ToGbk("€", &gbk));
    EXPECT_EQ(gbk, "\x80");
}

TEST(CodePage, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string_view bytes;
        std::string_view utf8;
    };
    const Case cases[] = {
        {"\xFF", "\xEF\xBF\xBD"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        // A lead byte with an invalid trail: the trail byte is kept as what it is.
        {"\x81\n", "\xEF\xBF\xBD\n"},
        {"\x81=", "\xEF\xBF\xBD="},
        // A partial two-byte sequence at the end.
        {"ab\xC6", "ab\xEF\xBF\xBD"},
        // A partial four-byte sequence at the end: one replacement per byte.
        {"\x81\x30",
         "\xEF\xBF\xBD"
         "0"},
        {"\xFF\xFF\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GbkToUtf8(c.bytes), c.utf8) << ::testing::PrintToString(c.bytes);
        EXPECT_TRUE(IsValidUtf8(GbkToUtf8(c.bytes)));
    }
}

TEST(CodePage, ByteOrderMarkSelectsUtf8) {
    EXPECT_TRUE(HasUtf8Bom("\xEF\xBB\xBFx"));
    EXPECT_FALSE(HasUtf8Bom("\xEF\xBB"));
    EXPECT_EQ(DecodeLegacy("\xEF\xBB\xBF屏幕"), "屏幕");
    EXPECT_EQ(DecodeLegacy("\xEF\xBB\xBF"), "");
    // Invalid UTF-8 after the mark: one replacement per broken sequence.
    EXPECT_EQ(DecodeLegacy("\xEF\xBB\xBF"
                           "a\xE5\xB1"
                           "b\xC0\xAF"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
    // Without the mark UTF-8 bytes are read as GBK, as a Windows reader does.
    EXPECT_NE(DecodeLegacy("屏幕"), "屏幕");
}

TEST(CodePage, CharacterOutsideGbk) {
    std::string gbk;
    // Without a callback: false, and the rest is still encoded.
    EXPECT_FALSE(Utf8ToGbk("a😀b", &gbk));
    EXPECT_EQ(gbk, "ab");
    // With the XML callback: the character reference, which nothing loses.
    EXPECT_TRUE(Utf8ToGbk("屏😀幕", &gbk, XmlCharReference));
    EXPECT_EQ(gbk, "\xC6\xC1&#x1F600;\xC4\xBB");
    EXPECT_EQ(XmlCharReference(0x1F600), "&#x1F600;");
}

TEST(CodePage, InvalidUtf8InputIsTakenAsReplacementCharacter) {
    std::string gbk;
    EXPECT_FALSE(IsValidUtf8("a\xFF"));
    EXPECT_FALSE(
        Utf8ToGbk("a\xFF"
                  "b",
                  &gbk));
    EXPECT_EQ(gbk, "ab");
    EXPECT_TRUE(
        Utf8ToGbk("a\xFF"
                  "b\xE5\xB1",
                  &gbk, XmlCharReference));
    EXPECT_EQ(gbk, "a&#xFFFD;b&#xFFFD;");
    // Surrogates and overlong forms are invalid too.
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
}

TEST(CodePage, LongTextDecodesWhole) {
    std::string gbk;
    std::string utf8;
    for (int i = 0; i < 20000; ++i) {
        gbk += kEditorGbk;
        gbk += i % 7 == 0 ? "\xFF" : "\n";
        utf8 += kEditorUtf8;
        utf8 += i % 7 == 0 ? "\xEF\xBF\xBD" : "\n";
    }
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
    std::string back;
    EXPECT_TRUE(Utf8ToGbk(utf8, &back, XmlCharReference));
}

}  // namespace
}  // namespace xui::platform
