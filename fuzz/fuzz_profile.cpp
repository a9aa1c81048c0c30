// The profile reader and writer on arbitrary file content: no crash, a written value reads
// back, and every line but the written one keeps its bytes (its text, when the file is or
// becomes UTF-16LE).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

using namespace xui::platform;

struct Line {
    std::string_view text;    // without its ending
    std::string_view ending;  // "\n", "\r\n", "\r" or empty
};

// Lines as the profile functions see them: ended by LF, CR LF or a lone CR.
std::vector<Line> Lines(std::string_view content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        const size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back({content.substr(pos), {}});
            break;
        }
        const size_t length =
            content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n' ? 2 : 1;
        lines.push_back({content.substr(pos, end - pos), content.substr(end, length)});
        pos = end + length;
    }
    return lines;
}

// The text of a file as UTF-8, whatever its form.
std::string UnicodeText(std::string_view content) {
    if (HasUtf16LeBom(content))
        return Utf16LeToUtf8(content.substr(kUtf16LeBom.size()));
    if (HasUtf8Bom(content))
        return SanitizeUtf8(content.substr(kUtf8Bom.size()));
    return GbkToUtf8(content);
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// `after` is `before` with one line replaced or one or two lines inserted; the last line of
// `before` may have gained an ending.
void CheckOtherLinesKept(std::string_view before, std::string_view after) {
    const std::vector<Line> a = Lines(before);
    const std::vector<Line> b = Lines(after);
    const auto same = [&](size_t i, size_t j) {
        if (a[i].text != b[j].text)
            return false;
        // Only a last line without an ending may gain one.
        return a[i].ending == b[j].ending || (i + 1 == a.size() && a[i].ending.empty());
    };
    if (a.size() == b.size()) {
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i)
            differing += !same(i, i);
        Check(differing <= 1);
        return;
    }
    Check(b.size() == a.size() + 1 || b.size() == a.size() + 2);
    const size_t inserted = b.size() - a.size();
    size_t i = 0;
    while (i < a.size() && same(i, i))
        ++i;
    for (size_t k = i; k < a.size(); ++k)
        Check(same(k, k + inserted));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    // Three length bytes, then section, key and value, then the file content.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t lengths[3] = {size_t(data[0] % 16), size_t(data[1] % 16), size_t(data[2] % 32)};
    size_t pos = 3;
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        const size_t n = std::min(lengths[i], input.size() - pos);
        parts[i] = input.substr(pos, n);
        pos += n;
    }
    const std::string_view content = input.substr(pos);
    const std::string_view section = parts[0], key = parts[1], value = parts[2];

    std::string read;
    ReadProfileText(content, section, key, &read);
    Check(IsValidUtf8(DecodeLegacy(content)));

    std::string after;
    if (!TryEditProfileText(content, section, key, value, &after))
        return 0;
    if (IsValidUtf8(section) && IsValidUtf8(key) && IsValidUtf8(value)) {
        std::string back;
        Check(ReadProfileText(after, section, key, &back));
        Check(back == value);
    }
    // A Unicode file stays one; a GBK file stays GBK unless the entry needs more.
    Check(!HasUtf8Bom(after));
    if (HasUtf16LeBom(content) || HasUtf8Bom(content))
        Check(HasUtf16LeBom(after));
    if (HasUtf16LeBom(after)) {
        // Every other line keeps its text; a GBK file's characters are all kept in UTF-16LE.
        CheckOtherLinesKept(UnicodeText(content), UnicodeText(after));
    } else {
        // Every other line keeps its bytes.
        CheckOtherLinesKept(content, after);
    }
    return 0;
}
