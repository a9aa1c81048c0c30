// The profile reader and writer on arbitrary file content: no crash, a written value reads
// back, and every line but the written one keeps its bytes.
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
    std::string_view ending;  // "\n", "\r\n" or empty
};

std::vector<Line> Lines(std::string_view content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t feed = content.find('\n', pos);
        if (feed == std::string_view::npos) {
            lines.push_back({content.substr(pos), {}});
            break;
        }
        size_t end = feed > pos && content[feed - 1] == '\r' ? feed - 1 : feed;
        lines.push_back({content.substr(pos, end - pos), content.substr(end, feed + 1 - end)});
        pos = feed + 1;
    }
    return lines;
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
    // Bytes compared whole: a last line ending in "\r" reads as a CR LF line once it gains "\n".
    const auto same = [&](size_t i, size_t j) {
        const std::string was = std::string(a[i].text) + std::string(a[i].ending);
        const std::string is = std::string(b[j].text) + std::string(b[j].ending);
        if (i + 1 == a.size() && a[i].ending.empty())
            return is.compare(0, was.size(), was) == 0;
        return was == is;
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
    // Only turning a GBK file into UTF-8 may change other lines.
    // (A file of only the byte-order mark gets its first line joined to the mark.)
    if (content != kUtf8Bom && (HasUtf8Bom(content) || !HasUtf8Bom(after))) {
        CheckOtherLinesKept(content, after);
    }
    return 0;
}
