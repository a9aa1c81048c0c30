// What the log panel shows of long host log lines.
#include <gtest/gtest.h>

#include <string>

#include "viewer/window/LogPanelText.h"

using namespace viewer;

// The limit of 1000 counts whole characters, not bytes or UTF-16 units, while the note at the end
// counts the bytes left out.
TEST(LogPanelText, LongLinesAreCutAtACharacterAndSayWhatIsLeftOut) {
    const std::string chinese = "屏";              // three bytes
    const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes, two UTF-16 halves
    struct Case {
        const char* name;
        std::string line;
        QString shown;
    } cases[] = {
        {"short", "send 0xb0000014 XUI_ViewPoint,东门",
         QString::fromUtf8("send 0xb0000014 XUI_ViewPoint,东门")},
        {"exactly the limit", std::string(1000, 'x'), QString(1000, 'x')},
        {"one over", std::string(1001, 'x'),
         QString(1000, 'x') + QString::fromUtf8(" … [+1 bytes]")},
        {"a megabyte", std::string(1'000'000, 'x'),
         QString(1000, 'x') + QString::fromUtf8(" … [+999000 bytes]")},
        {"Chinese",
         [&] {
             std::string s;
             // 1500 characters take 4500 bytes; the first 1000 use 3000, leaving the 1500 in the
             // note.
             for (int i = 0; i < 1500; ++i)
                 s += chinese;
             return s;
         }(),
         QString(1000, QChar(0x5C4F)) + QString::fromUtf8(" … [+1500 bytes]")},
        {"beyond the basic plane",
         "x" +
             [&] {
                 std::string s;
                 // With the leading "x" there are 1001 characters, so 999 emoji fit (1999 UTF-16
                 // units in all) and the last one's 4 bytes are left out.
                 for (int i = 0; i < 1000; ++i)
                     s += emoji;
                 return s;
             }(),
         "x" + QString::fromUtf8(emoji.c_str()).repeated(999) + QString::fromUtf8(" … [+4 bytes]")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogPanelText(c.line), c.shown) << c.name;
}

TEST(LogPanelText, DamagedBytesShowNoMoreThanTheLimitAllows) {
    // Continuation bytes without their lead byte, a megabyte of them.
    const QString shown = LogPanelText("a" + std::string(1'000'000, '\x80'));
    // Each stray byte may decode to its own replacement character, so the length is bounded rather
    // than compared exactly; the 40 leaves room for the note.
    EXPECT_LE(shown.size(), 4 * kLogPanelLineChars + 40);
    EXPECT_TRUE(shown.endsWith(" bytes]"));
}
