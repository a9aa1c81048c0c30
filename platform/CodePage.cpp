#include "platform/CodePage.h"

#include <unicode/ucnv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace xui::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr char32_t kReplacementChar = 0xFFFD;

// The converter that maps as Windows' code page 936 does.
constexpr const char* kConverterName = "windows-936-2000";

bool IsLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool IsTrail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}
constexpr size_t kTrails = 0xFE - 0x40 + 1;
size_t PairIndex(unsigned char lead, unsigned char trail) {
    return size_t(lead - 0x81) * kTrails + (trail - 0x40);
}

// The code page's mapping in both directions, taken once from the converter: looking a
// character up in a table is many times faster than a converter call per text, and the
// tables hold exactly what the converter maps (no fallbacks, no best-fit guesses).
struct CodePageTables {
    bool ok = false;
    // The character of each byte 0x80-0xFF that stands alone; 0 for lead bytes.
    char16_t single[0x80] = {};
    // The character of each double-byte sequence, by PairIndex; 0 for none.
    std::vector<char16_t> pairs = std::vector<char16_t>(126 * kTrails, 0);
    // The bytes of each code point of the Basic Multilingual Plane from U+0080 on: 0 for none,
    // below 0x100 one byte, otherwise lead byte * 256 + trail byte.
    std::vector<uint16_t> bytes = std::vector<uint16_t>(0x10000, 0);
};

// One character decoded by the converter: its code unit, or 0 when the bytes are no (whole)
// character of the code page.
char16_t DecodeOne(UConverter* converter, const char* bytes, int32_t length) {
    ucnv_resetToUnicode(converter);
    UErrorCode status = U_ZERO_ERROR;
    UChar units[4];
    const int32_t count = ucnv_toUChars(converter, units, 4, bytes, length, &status);
    if (U_FAILURE(status) || count != 1 || (units[0] >= 0xD800 && units[0] <= 0xDFFF))
        return 0;
    return units[0];
}

uint16_t EncodeOne(UConverter* converter, char16_t unit) {
    ucnv_resetFromUnicode(converter);
    UErrorCode status = U_ZERO_ERROR;
    const UChar units[1] = {unit};
    char bytes[8];
    const int32_t count = ucnv_fromUChars(converter, bytes, sizeof bytes, units, 1, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return 0;
    const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    if (count == 1)
        return byte(0);
    if (count == 2 && IsLead(byte(0)) && IsTrail(byte(1)))
        return uint16_t(byte(0) << 8 | byte(1));
    return 0;
}

CodePageTables BuildTables() {
    CodePageTables tables;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(kConverterName, &status);
    if (U_FAILURE(status))
        return tables;
    // Stop at anything the code page does not map, instead of a substitute character.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(converter, false);
    if (U_SUCCESS(status)) {
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char one = char(byte);
            tables.single[byte - 0x80] = DecodeOne(converter, &one, 1);
        }
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (!IsTrail(static_cast<unsigned char>(trail)))
                    continue;
                const char two[2] = {char(lead), char(trail)};
                tables.pairs[PairIndex(lead, trail)] = DecodeOne(converter, two, 2);
            }
        }
        for (char32_t unit = 0x80; unit <= 0xFFFF; ++unit) {
            if (unit < 0xD800 || unit > 0xDFFF)
                tables.bytes[unit] = EncodeOne(converter, char16_t(unit));
        }
        tables.ok = true;
    }
    ucnv_close(converter);
    return tables;
}

const CodePageTables& Tables() {
    static const CodePageTables tables = BuildTables();
    return tables;
}

void AppendUtf8(std::string* out, char32_t cp) {
    if (cp < 0x80) {
        out->push_back(char(cp));
    } else if (cp < 0x800) {
        const char bytes[2] = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
        out->append(bytes, 2);
    } else if (cp < 0x10000) {
        const char bytes[3] = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)),
                               char(0x80 | (cp & 0x3F))};
        out->append(bytes, 3);
    } else {
        const char bytes[4] = {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)),
                               char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
        out->append(bytes, 4);
    }
}

// The length of the run of ASCII bytes at `text[pos]`, eight bytes at a time where it can.
size_t AsciiRun(std::string_view text, size_t pos) {
    size_t end = pos;
    while (end + 8 <= text.size()) {
        uint64_t word;
        std::memcpy(&word, text.data() + end, 8);
        if (word & 0x8080808080808080ull)
            break;
        end += 8;
    }
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    return end - pos;
}

// Decodes one UTF-8 sequence at `text[pos]`. Returns its length with `*cp` set, or 0 for an
// invalid sequence, with `*invalidLength` the length of its longest valid start (at least 1),
// so that one broken sequence becomes one replacement character.
size_t DecodeUtf8At(std::string_view text, size_t pos, char32_t* cp, size_t* invalidLength) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    *invalidLength = 1;
    if (lead < 0x80) {
        *cp = lead;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    unsigned char lowest = 0x80;   // the allowed range of the second byte (no overlongs,
    unsigned char highest = 0xBF;  // no surrogates, nothing beyond U+10FFFF)
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            lowest = 0xA0;
        if (lead == 0xED)
            highest = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            lowest = 0x90;
        if (lead == 0xF4)
            highest = 0x8F;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size())
            return 0;
        const unsigned char c = byte(pos + i);
        const unsigned char lo = i == 1 ? lowest : 0x80;
        const unsigned char hi = i == 1 ? highest : 0xBF;
        if (c < lo || c > hi)
            return 0;
        value = (value << 6) | (c & 0x3F);
        *invalidLength = i + 1;
    }
    *cp = value;
    return length;
}

// UTF-8 with every invalid sequence replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        size_t invalid = 1;
        const size_t n = DecodeUtf8At(text, pos, &cp, &invalid);
        if (n == 0) {
            out += kReplacement;
            pos += invalid;
        } else {
            out.append(text.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

}  // namespace

bool HasUtf8Bom(std::string_view bytes) {
    return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

bool HasUtf16LeBom(std::string_view bytes) {
    return bytes.substr(0, kUtf16LeBom.size()) == kUtf16LeBom;
}

bool HasCodePageConverter() {
    return Tables().ok;
}

std::string GbkToUtf8(std::string_view gbk) {
    const CodePageTables& tables = Tables();
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    size_t pos = 0;
    while (pos < gbk.size()) {
        if (const size_t ascii = AsciiRun(gbk, pos)) {
            out.append(gbk.substr(pos, ascii));
            pos += ascii;
            continue;
        }
        const auto lead = static_cast<unsigned char>(gbk[pos]);
        if (const char16_t alone = tables.single[lead - 0x80]) {
            AppendUtf8(&out, alone);
            ++pos;
            continue;
        }
        if (IsLead(lead) && pos + 1 < gbk.size()) {
            const auto trail = static_cast<unsigned char>(gbk[pos + 1]);
            if (IsTrail(trail)) {
                // A sequence the code page leaves unmapped is one character that is not there.
                const char16_t pair = tables.pairs[PairIndex(lead, trail)];
                if (pair != 0) {
                    AppendUtf8(&out, pair);
                } else {
                    out += kReplacement;
                }
                pos += 2;
                continue;
            }
        }
        // A lead byte without its trail: the next byte is read on its own.
        out += kReplacement;
        ++pos;
    }
    return out;
}

std::string DecodeLegacy(std::string_view bytes) {
    if (HasUtf8Bom(bytes))
        return ReplaceInvalidUtf8(bytes.substr(kUtf8Bom.size()));
    return GbkToUtf8(bytes);
}

namespace {

// The code point at `*pos`, which moves past it; an invalid sequence reads as U+FFFD and is
// passed over as a whole.
char32_t NextCodePoint(std::string_view utf8, size_t* pos) {
    char32_t cp = 0;
    size_t invalid = 1;
    const size_t n = DecodeUtf8At(utf8, *pos, &cp, &invalid);
    *pos += n != 0 ? n : invalid;
    return n != 0 ? cp : kReplacementChar;
}

}  // namespace

bool Utf8ToGbk(std::string_view utf8, std::string* out, UnmappableFn unmappable) {
    const CodePageTables& tables = Tables();
    out->clear();
    out->reserve(utf8.size());
    bool complete = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        if (const size_t ascii = AsciiRun(utf8, pos)) {
            out->append(utf8.substr(pos, ascii));
            pos += ascii;
            continue;
        }
        const char32_t cp = NextCodePoint(utf8, &pos);
        const uint16_t bytes = cp < 0x10000 ? tables.bytes[cp] : 0;
        if (bytes >= 0x100) {
            const char two[2] = {char(bytes >> 8), char(bytes & 0xFF)};
            out->append(two, 2);
        } else if (bytes != 0) {
            out->push_back(char(bytes));
        } else if (unmappable != nullptr) {
            *out += unmappable(cp);
        } else {
            complete = false;
        }
    }
    return complete;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const auto unit = [&](size_t i) {
        return char16_t(static_cast<unsigned char>(bytes[i]) |
                        static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    size_t pos = 0;
    while (pos + 1 < bytes.size()) {
        const char16_t first = unit(pos);
        pos += 2;
        if (first < 0xD800 || first > 0xDFFF) {
            AppendUtf8(&out, first);
            continue;
        }
        if (first <= 0xDBFF && pos + 1 < bytes.size()) {
            const char16_t second = unit(pos);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                AppendUtf8(&out, 0x10000 + (char32_t(first - 0xD800) << 10) + (second - 0xDC00));
                pos += 2;
                continue;
            }
        }
        out += kReplacement;  // an unpaired surrogate
    }
    if (pos < bytes.size())
        out += kReplacement;  // half a code unit at the end
    return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    const auto put = [&](char32_t value) {
        out.push_back(char(value & 0xFF));
        out.push_back(char(value >> 8));
    };
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, &pos);
        if (cp < 0x10000) {
            put(cp);
        } else {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string XmlCharReference(char32_t codePoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&#x%X;", unsigned(codePoint));
    return buffer;
}

std::string SanitizeUtf8(std::string_view text) {
    return IsValidUtf8(text) ? std::string(text) : ReplaceInvalidUtf8(text);
}

bool IsAscii(std::string_view text) {
    return AsciiRun(text, 0) == text.size();
}

bool IsValidUtf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        size_t invalid = 1;
        const size_t n = DecodeUtf8At(text, pos, &cp, &invalid);
        if (n == 0)
            return false;
        pos += n;
    }
    return true;
}

}  // namespace xui::platform
