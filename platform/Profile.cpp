#include "platform/Profile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace xui::platform {
namespace {

enum class LineKind { kOther, kSection, kKey };

// How a file stores its text.
enum class Encoding {
    kCodePage,  // GBK, no byte-order mark
    kUtf8,      // UTF-8 with its mark: read, and rewritten as UTF-16LE
    kUtf16,     // UTF-16LE with its mark, the Unicode form of Windows' profile functions
};

// One line of a profile file: its text (GBK bytes as stored, or UTF-8 in a Unicode file), its
// ending ("\r\n", "\n", "\r", or none for a last line without one) and what it says.
struct Line {
    std::string_view raw;
    std::string_view ending;
    LineKind kind = LineKind::kOther;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed and unquoted
};

// The lines are views of the file content (GBK) or of `unicode` (UTF-8 without the mark), so
// a Document is never copied or moved.
struct Document {
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Encoding encoding = Encoding::kCodePage;
    std::string unicode;
    std::vector<Line> lines;
};

// The value without one pair of quotes around it.
std::string_view UnquoteView(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string Unquote(std::string_view value) {
    return std::string(UnquoteView(value));
}

// Reads views of the line and copies only the name and the value, once each: a line of
// megabytes costs one pass and one copy.
void Classify(std::string_view text, Line* line) {
    const std::string_view trimmed = TrimView(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        // The section name runs to the last "]"; a "[" line without one is read as a key line.
        const size_t close = trimmed.rfind(']');
        if (close != std::string_view::npos) {
            line->kind = LineKind::kSection;
            line->name = TrimView(trimmed.substr(1, close - 1));
            return;
        }
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return;
    line->kind = LineKind::kKey;
    line->name = TrimView(trimmed.substr(0, equals));
    line->value = UnquoteView(TrimView(trimmed.substr(equals + 1)));
}

// Calls `visit(raw, ending)` for each line of the text in order, until it returns false: a line
// ends at a line feed, a carriage return and line feed pair, or a carriage return alone, as for
// Windows' profile functions. Neither byte is ever part of a multi-byte character, in GBK or
// UTF-8.
template <typename Visit>
void ForEachLine(std::string_view text, const Visit& visit) {
    // The next carriage return and the next line feed, each searched for again only once the
    // lines have passed it: one pass over the text whatever its lines (a search for either byte
    // at every character was many times slower on long lines).
    const auto next = [&](char byte, size_t from) {
        const void* at = std::memchr(text.data() + from, byte, text.size() - from);
        return at == nullptr ? text.size() : size_t(static_cast<const char*>(at) - text.data());
    };
    size_t pos = 0;
    size_t cr = next('\r', 0);
    size_t lf = next('\n', 0);
    while (pos < text.size()) {
        if (cr < pos)
            cr = next('\r', pos);
        if (lf < pos)
            lf = next('\n', pos);
        const size_t end = std::min(cr, lf);
        std::string_view raw;
        std::string_view ending;
        if (end == text.size()) {
            raw = text.substr(pos);
            pos = text.size();
        } else {
            const bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            raw = text.substr(pos, end - pos);
            ending = text.substr(end, pair ? 2 : 1);
            pos = end + ending.size();
        }
        if (!visit(raw, ending))
            return;
    }
}

// Splits text into lines (see ForEachLine).
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    ForEachLine(text, [&](std::string_view raw, std::string_view ending) {
        Line& line = lines.emplace_back();
        line.raw = raw;
        line.ending = ending;
        return true;
    });
    return lines;
}

// Classify of a line as the file holds it: a GBK line is read as UTF-8, which an ASCII line
// is already, so a line of megabytes of numbers is not copied for it.
void ClassifyLine(std::string_view raw, Encoding encoding, Line* line) {
    if (encoding == Encoding::kCodePage && !IsAscii(raw)) {
        Classify(GbkToUtf8(raw), line);
    } else {
        Classify(raw, line);
    }
}

void SplitAndClassify(std::string_view text, Document* doc) {
    doc->lines = SplitLines(text);
    for (Line& line : doc->lines)
        ClassifyLine(line.raw, doc->encoding, &line);
}

// The text a document's lines are read from: the content itself (GBK), or its Unicode text
// kept in `unicode`.
std::string_view DecodedText(std::string_view content, Encoding* encoding, std::string* unicode) {
    if (HasUtf16LeBom(content)) {
        *encoding = Encoding::kUtf16;
        *unicode = Utf16LeToUtf8(content.substr(kUtf16LeBom.size()));
        return *unicode;
    }
    if (HasUtf8Bom(content)) {
        *encoding = Encoding::kUtf8;
        *unicode = SanitizeUtf8(content.substr(kUtf8Bom.size()));
        return *unicode;
    }
    *encoding = Encoding::kCodePage;
    return content;
}

void Parse(std::string_view content, Document* doc) {
    const std::string_view text = DecodedText(content, &doc->encoding, &doc->unicode);
    SplitAndClassify(text, doc);
}

// A GBK document read again as Unicode text: the same lines, since a decoded line break is
// always the byte it was.
void MakeUnicode(std::string_view content, Document* doc) {
    doc->encoding = Encoding::kUtf16;
    doc->unicode = GbkToUtf8(content);
    SplitAndClassify(doc->unicode, doc);
}

// Where a section's lines are: its header, and the line after its last non-blank line.
struct SectionSpan {
    size_t header = 0;
    size_t end = 0;  // insert position for a new key
    bool found = false;
};

SectionSpan FindSection(const Document& doc, std::string_view section) {
    SectionSpan span;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (line.kind != LineKind::kSection)
            continue;
        if (!span.found) {
            if (EqualsNoCase(line.name, section)) {
                span.found = true;
                span.header = i;
                span.end = i + 1;
            }
            continue;
        }
        return span;  // the next section ends the first match
    }
    return span;
}

// Extends `span.end` over the section's lines up to its last non-blank one.
void FindSectionEnd(const Document& doc, SectionSpan* span) {
    for (size_t i = span->header + 1; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (line.kind == LineKind::kSection)
            break;
        if (!Trim(line.raw).empty())
            span->end = i + 1;
    }
}

// The value as it must be written so that a read gives it back exactly: blanks at its ends or
// a pair of quotes around it would be taken away by the read, so such a value is quoted.
std::string StoredValue(std::string_view value) {
    const std::string text(value);
    if (Trim(text) != text || Unquote(text) != text)
        return '"' + text + '"';
    return text;
}

// The advisory lock of a profile file's folder, held while the object lives.
class ProfileLock {
public:
    ProfileLock() = default;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock() {
        // Closing the descriptor ends the lock.
        if (fd_ >= 0)
            calls::Close(fd_);
    }
    // Waits up to kProfileLockWaitMs for the lock of the folder holding `path`; false with the
    // cause in `error` (EWOULDBLOCK: another holder kept it) when it was not had.
    bool Take(std::string_view path, bool exclusive, int* error) {
        const std::string target = ResolvedPath(path);
        const size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : target.substr(0, slash);
        fd_ = calls::Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return Failed(error, errno);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kProfileLockWaitMs);
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            if (calls::Flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
                return true;
            const int cause = errno;
            if (cause == EINTR)
                continue;
            if (cause != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
                return Failed(error, cause);
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }

private:
    bool Failed(int* error, int cause) {
        if (error != nullptr)
            *error = cause;
        if (fd_ >= 0)
            calls::Close(fd_);
        fd_ = -1;
        return false;
    }
    int fd_ = -1;
};

bool ValidName(std::string_view name) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty())
        return false;
    return trimmed.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

bool ReadProfileText(std::string_view content, std::string_view section, std::string_view key,
                     std::string* value) {
    Document doc;
    Parse(content, &doc);
    const std::string wantedSection = Trim(section);
    const std::string wantedKey = Trim(key);
    const SectionSpan span = FindSection(doc, wantedSection);
    if (!span.found)
        return false;
    for (size_t i = span.header + 1; i < doc.lines.size(); ++i) {
        Line& line = doc.lines[i];
        if (line.kind == LineKind::kSection)
            break;
        if (line.kind == LineKind::kKey && EqualsNoCase(line.name, wantedKey)) {
            *value = std::move(line.value);
            return true;
        }
    }
    return false;
}

bool ReadProfileSectionText(std::string_view content, std::string_view section,
                            std::vector<ProfileEntry>* entries) {
    entries->clear();
    // One pass that keeps only the section's keys: no line of the file is held, so a section
    // of many keys costs its entries and nothing more.
    Encoding encoding = Encoding::kCodePage;
    std::string unicode;
    const std::string_view text = DecodedText(content, &encoding, &unicode);
    const std::string wanted = Trim(section);
    bool inside = false;
    bool found = false;
    ForEachLine(text, [&](std::string_view raw, std::string_view) {
        Line line;
        ClassifyLine(raw, encoding, &line);
        if (line.kind == LineKind::kSection) {
            // The first section of the name; the next section ends it.
            if (inside)
                return false;
            inside = found = EqualsNoCase(line.name, wanted);
        } else if (inside && line.kind == LineKind::kKey) {
            entries->push_back({std::move(line.name), std::move(line.value)});
        }
        return true;
    });
    return found;
}

bool TryEditProfileText(std::string_view content, std::string_view section, std::string_view key,
                        std::string_view value, std::string* out) {
    if (!ValidName(section) || !ValidName(key))
        return false;
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    const std::string sectionName = Trim(section);
    const std::string keyName = Trim(key);
    if (keyName.find('=') != std::string::npos || keyName.front() == '[')
        return false;

    Document doc;
    Parse(content, &doc);
    const std::string storedValue = StoredValue(value);
    const std::string keyLine = keyName + "=" + storedValue;
    const std::string sectionLine = "[" + sectionName + "]";

    // GBK unless the file is Unicode already or the new text does not fit GBK: then the whole
    // file is written as UTF-16LE with its byte-order mark.
    std::string encodedKeyLine, encodedSectionLine, encodedValue;
    if (doc.encoding == Encoding::kCodePage &&
        !(Utf8ToGbk(keyLine, &encodedKeyLine) && Utf8ToGbk(sectionLine, &encodedSectionLine) &&
          Utf8ToGbk(storedValue, &encodedValue))) {
        MakeUnicode(content, &doc);
    }
    const bool unicode = doc.encoding != Encoding::kCodePage;
    if (unicode) {
        encodedKeyLine = keyLine;
        encodedSectionLine = sectionLine;
        encodedValue = storedValue;
    }

    std::string_view newline = "\r\n";
    for (const Line& line : doc.lines) {
        if (!line.ending.empty()) {
            newline = line.ending;
            break;
        }
    }

    // The file's lines with one line replaced or one or two lines inserted before `insertAt`.
    size_t replaceAt = doc.lines.size();
    size_t insertAt = doc.lines.size();
    std::string replacement;
    std::string insertion;
    SectionSpan span = FindSection(doc, sectionName);
    if (span.found) {
        for (size_t i = span.header + 1; i < doc.lines.size(); ++i) {
            const Line& line = doc.lines[i];
            if (line.kind == LineKind::kSection)
                break;
            if (line.kind == LineKind::kKey && EqualsNoCase(line.name, keyName)) {
                replaceAt = i;
                break;
            }
        }
        if (replaceAt < doc.lines.size()) {
            // Keep the line's own key text and spacing up to "=": an "=" byte is never part of
            // a multi-byte character, in GBK or UTF-8.
            const std::string_view raw = doc.lines[replaceAt].raw;
            replacement = std::string(raw.substr(0, raw.find('=') + 1)) + encodedValue;
        } else {
            FindSectionEnd(doc, &span);
            insertAt = span.end;
            insertion = encodedKeyLine + std::string(newline);
        }
    } else {
        insertion =
            encodedSectionLine + std::string(newline) + encodedKeyLine + std::string(newline);
    }

    std::string text;
    text.reserve(content.size() + insertion.size() + replacement.size() + 8);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (i == insertAt)
            text.append(insertion);
        const Line& line = doc.lines[i];
        if (i == replaceAt) {
            text.append(replacement);
        } else {
            text.append(line.raw);
        }
        std::string_view ending = line.ending;
        // A last line without an ending gets one when a line follows it.
        if (ending.empty() && i + 1 == doc.lines.size() && insertAt == doc.lines.size() &&
            !insertion.empty()) {
            ending = newline;
        }
        text.append(ending);
    }
    if (insertAt == doc.lines.size())
        text.append(insertion);
    if (unicode) {
        *out = std::string(kUtf16LeBom) + Utf8ToUtf16Le(text);
    } else {
        *out = std::move(text);
    }
    return true;
}

std::string EditProfileText(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value) {
    std::string out;
    if (!TryEditProfileText(content, section, key, value, &out))
        return std::string(content);
    return out;
}

bool TryEditProfileEntries(std::string_view content, std::string_view section,
                           const std::vector<ProfileEntry>& entries, bool onlyMissing,
                           std::string* out) {
    // The section is read once; each edit changes only its own key, so the entries read stay
    // true of the text as it is edited.
    std::vector<ProfileEntry> stored;
    ReadProfileSectionText(content, section, &stored);
    std::string text(content);
    std::string edited;
    for (const ProfileEntry& entry : entries) {
        const std::string key = Trim(entry.key);
        auto found = std::find_if(stored.begin(), stored.end(),
                                  [&](const ProfileEntry& e) { return EqualsNoCase(e.key, key); });
        if (found != stored.end() && (onlyMissing || found->value == entry.value))
            continue;
        if (!TryEditProfileText(text, section, entry.key, entry.value, &edited))
            return false;
        text.swap(edited);
        if (found != stored.end()) {
            found->value = entry.value;
        } else {
            stored.push_back({key, entry.value});
        }
    }
    *out = std::move(text);
    return true;
}

bool ReadProfileString(std::string_view path, std::string_view section, std::string_view key,
                       std::string* value) {
    ProfileLock lock;
    lock.Take(path, false, nullptr);
    std::string content;
    if (!ReadWholeFile(path, &content))
        return false;
    return ReadProfileText(content, section, key, value);
}

bool ReadProfileSection(std::string_view path, std::string_view section,
                        std::vector<ProfileEntry>* entries) {
    entries->clear();
    ProfileLock lock;
    lock.Take(path, false, nullptr);
    std::string content;
    if (!ReadWholeFile(path, &content))
        return false;
    return ReadProfileSectionText(content, section, entries);
}

namespace {

// Reads the file, edits its content and replaces it, all under the exclusive lock of its
// folder. `edit` gives the new content, or false for an edit that cannot be made (EINVAL); a
// file that `skipSame` finds unchanged is not replaced.
template <typename Edit>
bool EditFile(std::string_view path, bool skipSame, int* error, const Edit& edit) {
    ProfileLock lock;
    if (!lock.Take(path, true, error))
        return false;
    std::string content;
    const bool exists = PathExists(path);
    if (exists && !ReadWholeFile(path, &content, error))
        return false;
    std::string edited;
    if (!edit(content, &edited)) {
        if (error != nullptr)
            *error = EINVAL;
        return false;
    }
    if (skipSame && exists && edited == content) {
        if (error != nullptr)
            *error = 0;
        return true;
    }
    return RewriteFile(path, edited, error);
}

}  // namespace

bool WriteProfileString(std::string_view path, std::string_view section, std::string_view key,
                        std::string_view value, int* error) {
    return EditFile(path, false, error, [&](std::string_view content, std::string* out) {
        return TryEditProfileText(content, section, key, value, out);
    });
}

bool WriteProfileStrings(std::string_view path, std::string_view section,
                         const std::vector<ProfileEntry>& entries, bool onlyMissing, int* error) {
    // Nothing to write makes no file.
    if (entries.empty() && !PathExists(path))
        return true;
    return EditFile(path, true, error, [&](std::string_view content, std::string* out) {
        return TryEditProfileEntries(content, section, entries, onlyMissing, out);
    });
}

}  // namespace xui::platform
