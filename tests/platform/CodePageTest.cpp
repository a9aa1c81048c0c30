#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <random>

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

// The UTF-8 form of one code point.
std::string Utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

// The sequences where GBK as other converters have it and Windows' code page 936 part: the
// user-defined areas, the vendor characters, single ones that later standards moved, the euro
// sign and 0xFF. Each decodes to the code point Windows gives it and encodes back to itself.
TEST(CodePage, MapsAsWindowsCodePage936) {
    ASSERT_TRUE(HasCodePageConverter());
    struct Case {
        std::string_view bytes;
        char32_t codePoint;
    };
    const Case cases[] = {
        // User-defined area AAA1-AFFE.
        {"\xAA\xA1", 0xE000},
        {"\xAB\xA1", 0xE05E},
        {"\xAF\xFE", 0xE233},
        // User-defined area F8A1-FEFE.
        {"\xF8\xA1", 0xE234},
        {"\xFE\xA0", 0xE864},
        {"\xFE\xFE", 0xE4C5},
        // User-defined area A140-A7A0.
        {"\xA1\x40", 0xE4C6},
        {"\xA7\xA0", 0xE765},
        // Vendor and single characters that GB18030 maps elsewhere.
        {"\xA8\xBC", 0xE7C7},
        {"\xA8\xBF", 0xE7C8},
        {"\xA6\xD9", 0xE78D},
        {"\xFE\x51", 0xE816},
        {"\xFE\x59", 0xE81E},
        {"\xFE\x50", 0xE815},
        {"\xA2\xE3", 0xE76C},
        {"\xA2\xAB", 0xE766},
        // Characters that GBK converters disagree on.
        {"\xA1\xA4", 0x00B7},
        {"\xA1\xAA", 0x2014},
        {"\xA8\x44", 0x2015},
        {"\xA3\xA4", 0xFFE5},
        {"\xA9\x5C", 0x2010},
        {"\xA9\x80", 0xFE62},
        {"\xFE\x4F", 0xFA29},
        // Ordinary characters at the ends of the table.
        {"\x81\x40", 0x4E02},
        {"\xA1\xA1", 0x3000},
        {"\xC6\xC1", 0x5C4F},
        {"\xA9\x96", 0x3007},
        // Single bytes.
        {"\x80", 0x20AC},
        {"\xFF", 0xF8F5},
        {"\x7F", 0x7F},
        {std::string_view("\0", 1), 0},
    };
    for (const Case& c : cases) {
        const std::string text = Utf8Of(c.codePoint);
        EXPECT_EQ(GbkToUtf8(c.bytes), text) << ::testing::PrintToString(c.bytes);
        std::string bytes;
        EXPECT_TRUE(Utf8ToGbk(text, &bytes)) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(bytes, c.bytes) << ::testing::PrintToString(c.bytes);
        // Beside ASCII, as in a file.
        const std::string framed = "[" + std::string(c.bytes) + "]=";
        EXPECT_EQ(GbkToUtf8(framed), "[" + text + "]=");
    }
}

// Valid bytes of code page 936: ASCII, the two single bytes 0x80 and 0xFF, and lead byte
// 0x81-0xFE with trail byte 0x40-0x7E or 0x80-0xFE, every one of which is a character.
TEST(CodePage, AnyValidBytesDecodeAndEncodeBackByteForByte) {
    // Every character of the code page once, in one file.
    std::string every;
    for (int byte = 0; byte < 0x80; ++byte)
        every += char(byte);
    every += "\x80\xFF";
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                every += char(lead);
                every += char(trail);
            }
        }
    }
    ASSERT_EQ(every.size(), 128u + 2u + 2u * 23940u);
    const std::string decoded = GbkToUtf8(every);
    EXPECT_TRUE(IsValidUtf8(decoded));
    EXPECT_EQ(decoded.find("\xEF\xBF\xBD"), std::string::npos) << "no replacement character";
    std::string back;
    EXPECT_TRUE(Utf8ToGbk(decoded, &back));
    EXPECT_TRUE(back == every);  // not printed: the file is large

    // Random files: 1,000 of 0 to 2,000 characters each, ASCII, line breaks and markup
    // characters mixed with double-byte characters.
    std::mt19937 random(936);
    std::uniform_int_distribution<int> kind(0, 9), ascii(0, 0x7F), lead(0x81, 0xFE),
        trail(0x40, 0xFD), length(0, 2000);
    for (int file = 0; file < 1000; ++file) {
        std::string bytes;
        for (int n = length(random); n > 0; --n) {
            const int k = kind(random);
            if (k < 3) {
                bytes += char(ascii(random));
            } else if (k == 3) {
                bytes += "\r\n<&]="[ascii(random) % 6];
            } else if (k == 4) {
                bytes += ascii(random) % 2 ? '\x80' : '\xFF';
            } else {
                const int t = trail(random);
                bytes += char(lead(random));
                bytes += char(t >= 0x7F ? t + 1 : t);
            }
        }
        std::string again;
        ASSERT_TRUE(Utf8ToGbk(GbkToUtf8(bytes), &again)) << "file " << file;
        ASSERT_TRUE(again == bytes) << "file " << file;
    }
}

TEST(CodePage, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string_view bytes;
        std::string_view utf8;
    };
    const Case cases[] = {
        {"\x81", "\xEF\xBF\xBD"},
        {"a\x81"
         "\x7F"
         "b",
         "a\xEF\xBF\xBD\x7F"
         "b"},
        // A lead byte before 0xFF, which stands alone.
        {"\x81\xFF", "\xEF\xBF\xBD\xEF\xA3\xB5"},
        // A lead byte with an invalid trail: the trail byte is kept as what it is.
        {"\x81\n", "\xEF\xBF\xBD\n"},
        {"\x81=", "\xEF\xBF\xBD="},
        // A partial two-byte sequence at the end.
        {"ab\xC6", "ab\xEF\xBF\xBD"},
        // A partial four-byte sequence at the end: one replacement per byte.
        {"\x81\x30",
         "\xEF\xBF\xBD"
         "0"},
        {"\xFE\xFE\xFE", "\xEE\x93\x85\xEF\xBF\xBD"},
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
    // ASCII: every byte below 0x80, wherever the first other byte lies.
    EXPECT_TRUE(IsAscii(""));
    EXPECT_TRUE(IsAscii("12, 12, 12, 12, 12\x7F"));
    EXPECT_FALSE(IsAscii("12345678\xC6\xC1"));
    EXPECT_FALSE(
        IsAscii("1234567\xFF"
                "12345678"));
    EXPECT_FALSE(IsAscii("\x80"));
}

TEST(CodePage, Utf16LittleEndian) {
    struct Case {
        std::string_view utf8;
        std::string_view utf16;
    };
    const Case cases[] = {
        {"", ""},
        {"A=1\r\n", std::string_view("A\0=\0"
                                     "1\0\r\0\n\0",
                                     10)},
        {"屏\xEE\x80\x80", std::string_view("\x4F\x5C\x00\xE0", 4)},
        {"\xF0\x9F\x98\x80", std::string_view("\x3D\xD8\x00\xDE", 4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16Le(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16LeToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    // Broken input: unpaired surrogates, half a unit at the end, invalid UTF-8.
    EXPECT_EQ(Utf16LeToUtf8(std::string_view("\x00\xD8"
                                             "A\0",
                                             4)),
              "\xEF\xBF\xBD"
              "A");
    EXPECT_EQ(Utf16LeToUtf8(std::string_view("\x00\xDC\x00\xD8", 4)), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf16LeToUtf8(std::string_view("A\0B", 3)), "A\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToUtf16Le("a\xFF"), std::string_view("a\0\xFD\xFF", 4));
    EXPECT_TRUE(HasUtf16LeBom("\xFF\xFE["));
    EXPECT_FALSE(HasUtf16LeBom("\xFE\xFF"));
}

TEST(CodePage, LongTextDecodesWhole) {
    std::string gbk;
    std::string utf8;
    for (int i = 0; i < 20000; ++i) {
        gbk += kEditorGbk;
        gbk += i % 7 == 0 ? "\x81\r" : "\n";
        utf8 += kEditorUtf8;
        utf8 += i % 7 == 0 ? "\xEF\xBF\xBD\r" : "\n";
    }
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
    std::string back;
    EXPECT_TRUE(Utf8ToGbk(utf8, &back, XmlCharReference));
}

}  // namespace
}  // namespace xui::platform
