#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace xui::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";     // U+20AC
constexpr char32_t kReplacementChar = 0xFFFD;

// One conversion descriptor for the length of one call; closed on every path.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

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

// Runs iconv over the whole input into `out`, growing it as needed. Stops at the first byte it
// cannot convert (invalid or incomplete at the end): returns false with `*pos` there.
bool ConvertRun(iconv_t cd, std::string_view in, size_t* pos, std::string* out) {
    char* inPtr = const_cast<char*>(in.data()) + *pos;
    size_t inLeft = in.size() - *pos;
    char buffer[8192];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out->append(buffer, sizeof buffer - outLeft);
        *pos = in.size() - inLeft;
        if (result != size_t(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a partial sequence at the end); reset the shift state.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

}  // namespace

bool HasUtf8Bom(std::string_view bytes) {
    return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

std::string GbkToUtf8(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    Converter converter("UTF-8", "GB18030");
    if (!converter.ok()) {
        // No converter: keep ASCII, mark everything else, so nothing passes unnoticed.
        for (char c : gbk) {
            if (static_cast<unsigned char>(c) < 0x80) {
                out.push_back(c);
            } else {
                out += kReplacement;
            }
        }
        return out;
    }
    size_t pos = 0;
    while (!ConvertRun(converter.get(), gbk, &pos, &out)) {
        // One byte at a time is skipped, so a broken lead byte never swallows the ASCII
        // character after it (a "[" or a line feed stays what it is).
        out += static_cast<unsigned char>(gbk[pos]) == 0x80 ? kEuroUtf8 : kReplacement;
        ++pos;
    }
    return out;
}

std::string DecodeLegacy(std::string_view bytes) {
    if (HasUtf8Bom(bytes))
        return ReplaceInvalidUtf8(bytes.substr(kUtf8Bom.size()));
    return GbkToUtf8(bytes);
}

bool Utf8ToGbk(std::string_view utf8, std::string* out, UnmappableFn unmappable) {
    out->clear();
    out->reserve(utf8.size());
    Converter converter("GBK", "UTF-8");
    bool complete = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        if (converter.ok() && ConvertRun(converter.get(), utf8, &pos, out))
            break;
        char32_t cp = 0;
        size_t invalid = 1;
        size_t n = DecodeUtf8At(utf8, pos, &cp, &invalid);
        if (n == 0) {
            cp = kReplacementChar;
            n = invalid;
        } else if (!converter.ok() && cp < 0x80) {
            out->push_back(char(cp));
            pos += n;
            continue;
        }
        if (cp == 0x20AC) {
            out->push_back(char(0x80));  // the euro sign of code page 936
        } else if (unmappable != nullptr) {
            *out += unmappable(cp);
        } else {
            complete = false;
        }
        pos += n;
    }
    return complete;
}

std::string XmlCharReference(char32_t codePoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&#x%X;", unsigned(codePoint));
    return buffer;
}

std::string SanitizeUtf8(std::string_view text) {
    return IsValidUtf8(text) ? std::string(text) : ReplaceInvalidUtf8(text);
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
