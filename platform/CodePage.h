#pragma once
#include <string>
#include <string_view>

// The legacy code page at the edges (menu files, menu buffers in project data, INI files):
// code page 936 as Windows has it ("GBK" below), mapped exactly as ICU's converter
// "windows-936-2000" maps it: every double-byte sequence (lead byte 0x81-0xFE, trail byte
// 0x40-0x7E or 0x80-0xFE) is a character, the user-defined areas included (private-use code
// points), 0x80 is the euro sign and 0xFF is U+F8F5. Any valid GBK bytes decode and encode back
// byte for byte. Inside the program every text is UTF-8.
namespace xui::platform {

// The byte-order marks.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

// True when `bytes` starts with the UTF-8 byte-order mark.
bool HasUtf8Bom(std::string_view bytes);
// True when `bytes` starts with the UTF-16LE byte-order mark.
bool HasUtf16LeBom(std::string_view bytes);

// Turns bytes of a menu file or buffer into UTF-8: with the UTF-8 byte-order mark the rest is
// UTF-8 (the mark is dropped, invalid sequences become U+FFFD); otherwise the bytes are decoded
// as GBK. Bytes that decode to nothing become U+FFFD: nothing is dropped silently.
std::string DecodeLegacy(std::string_view bytes);

// Decodes GBK bytes (no byte-order mark handling). A lead byte without a trail byte after it
// becomes one U+FFFD and the byte after it is read on its own, so a broken lead byte never
// swallows the ASCII character that follows (a "[", a line feed).
std::string GbkToUtf8(std::string_view gbk);

// Encodes UTF-8 as GBK. A character GBK cannot hold (or an invalid UTF-8 sequence, taken as
// U+FFFD) is replaced by `unmappable(codePoint)` when given; without it the result is false
// and `out` holds what could be encoded. True when every character was encoded.
using UnmappableFn = std::string (*)(char32_t codePoint);
bool Utf8ToGbk(std::string_view utf8, std::string* out, UnmappableFn unmappable = nullptr);

// True when the converter of code page 936 could be opened. Without it only ASCII converts
// (everything else decodes to U+FFFD and does not encode), so nothing passes unnoticed.
bool HasCodePageConverter();

// Decodes UTF-16LE bytes (no byte-order mark handling): unpaired surrogates and an odd last
// byte become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);
// Encodes UTF-8 as UTF-16LE (no byte-order mark); invalid sequences become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8);

// "&#x1F600;" - the XML character reference of a code point (an UnmappableFn for XML).
std::string XmlCharReference(char32_t codePoint);

// True when `text` is valid UTF-8.
bool IsValidUtf8(std::string_view text);
// True when every byte of `text` is ASCII (such text reads the same in GBK and UTF-8).
bool IsAscii(std::string_view text);
// `text` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace xui::platform
