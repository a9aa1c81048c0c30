#pragma once
#include <string>
#include <string_view>

// The legacy code page at the edges (menu files, menu buffers in project data, INI files):
// GBK (code page 936). Inside the program every text is UTF-8.
namespace xui::platform {

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// True when `bytes` starts with the UTF-8 byte-order mark.
bool HasUtf8Bom(std::string_view bytes);

// Turns bytes of a file or buffer into UTF-8: with a byte-order mark the rest is UTF-8 (the
// mark is dropped, invalid sequences become U+FFFD); otherwise the bytes are decoded as
// GB18030 (a superset of GBK; the single byte 0x80 is the euro sign, as in code page 936).
// Bytes that decode to nothing become U+FFFD: nothing is dropped silently.
std::string DecodeLegacy(std::string_view bytes);

// Decodes GBK/GB18030 bytes (no byte-order mark handling).
std::string GbkToUtf8(std::string_view gbk);

// Encodes UTF-8 as GBK. A character GBK cannot hold (or an invalid UTF-8 sequence, taken as
// U+FFFD) is replaced by `unmappable(codePoint)` when given; without it the result is false
// and `out` holds what could be encoded. True when every character was encoded.
using UnmappableFn = std::string (*)(char32_t codePoint);
bool Utf8ToGbk(std::string_view utf8, std::string* out, UnmappableFn unmappable = nullptr);

// "&#x1F600;" - the XML character reference of a code point (an UnmappableFn for XML).
std::string XmlCharReference(char32_t codePoint);

// True when `text` is valid UTF-8.
bool IsValidUtf8(std::string_view text);
// `text` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace xui::platform
