#include "platform/Profile.h"

#include <vector>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace xui::platform {
namespace {

enum class LineKind { kOther, kSection, kKey };

// One line of a profile file: its bytes as stored (the byte-order mark of the first line
// included), its ending ("\r\n", "\n" or none for a last line without one) and what it says.
struct Line {
    std::string_view raw;
    std::string_view ending;
    LineKind kind = LineKind::kOther;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed and unquoted
};

struct Document {
    bool utf8 = false;
    std::vector<Line> lines;
};

std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

void Classify(std::string_view text, Line* line) {
    std::string trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        // The section name runs to the last "]"; a "[" line without one is read as a key line.
        const size_t close = trimmed.rfind(']');
        if (close != std::string::npos) {
            line->kind = LineKind::kSection;
            line->name = Trim(std::string_view(trimmed).substr(1, close - 1));
            return;
        }
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return;
    line->kind = LineKind::kKey;
    line->name = Trim(std::string_view(trimmed).substr(0, equals));
    line->value = Unquote(Trim(std::string_view(trimmed).substr(equals + 1)));
}

// Splits raw bytes into lines at every line feed.
std::vector<Line> SplitLines(std::string_view content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        const size_t feed = content.find('\n', pos);
        Line line;
        if (feed == std::string_view::npos) {
            line.raw = content.substr(pos);
            pos = content.size();
        } else {
            size_t end = feed;
            if (end > pos && content[end - 1] == '\r')
                --end;
            line.raw = content.substr(pos, end - pos);
            line.ending = content.substr(end, feed + 1 - end);
            pos = feed + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

Document Parse(std::string_view content) {
    Document doc;
    doc.utf8 = HasUtf8Bom(content);
    doc.lines = SplitLines(content);
    // Decoding the whole text at once is much faster than line by line. A line feed is never
    // part of a multi-byte character and every undecodable byte gives its own replacement, so
    // the decoded text has exactly the same lines.
    const std::string decoded = DecodeLegacy(content);
    std::vector<std::string_view> texts;
    size_t pos = 0;
    while (pos <= decoded.size()) {
        const size_t feed = decoded.find('\n', pos);
        if (feed == std::string::npos) {
            texts.push_back(std::string_view(decoded).substr(pos));
            break;
        }
        texts.push_back(std::string_view(decoded).substr(pos, feed - pos));
        pos = feed + 1;
    }
    size_t feeds = 0;
    for (char c : content)
        feeds += c == '\n';
    const bool aligned = texts.size() == feeds + 1;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        Line& line = doc.lines[i];
        if (aligned) {
            Classify(texts[i], &line);
        } else {
            std::string_view raw = line.raw;
            if (i == 0 && doc.utf8) {
                Classify(DecodeLegacy(raw), &line);
            } else {
                Classify(doc.utf8 ? DecodeLegacy(std::string(kUtf8Bom) + std::string(raw))
                                  : GbkToUtf8(raw),
                         &line);
            }
        }
    }
    return doc;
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

// True when the text encodes to GBK and reads back as the same text: a character that GBK
// would write but the reader decodes differently counts as not fitting.
bool FitsGbk(const std::string& text, std::string* encoded) {
    return Utf8ToGbk(text, encoded) && GbkToUtf8(*encoded) == text;
}

bool ValidName(std::string_view name) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty())
        return false;
    return trimmed.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

bool ReadProfileText(std::string_view content, std::string_view section, std::string_view key,
                     std::string* value) {
    const Document doc = Parse(content);
    const std::string wantedSection = Trim(section);
    const std::string wantedKey = Trim(key);
    const SectionSpan span = FindSection(doc, wantedSection);
    if (!span.found)
        return false;
    for (size_t i = span.header + 1; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (line.kind == LineKind::kSection)
            break;
        if (line.kind == LineKind::kKey && EqualsNoCase(line.name, wantedKey)) {
            *value = line.value;
            return true;
        }
    }
    return false;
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

    Document doc = Parse(content);
    const std::string storedValue = StoredValue(value);
    const std::string keyLine = keyName + "=" + storedValue;
    const std::string sectionLine = "[" + sectionName + "]";

    // GBK unless the file is UTF-8 already or the new text does not fit GBK: then the whole file
    // becomes UTF-8 with the byte-order mark.
    std::string encodedKeyLine, encodedSectionLine, encodedValue;
    std::vector<std::string> converted;  // line bytes of a file turned into UTF-8
    bool utf8 = doc.utf8;
    if (!utf8 && !(FitsGbk(keyLine, &encodedKeyLine) && FitsGbk(sectionLine, &encodedSectionLine) &&
                   FitsGbk(storedValue, &encodedValue))) {
        utf8 = true;
        converted.reserve(doc.lines.size());
        for (size_t i = 0; i < doc.lines.size(); ++i) {
            std::string text = GbkToUtf8(doc.lines[i].raw);
            if (i == 0)
                text.insert(0, kUtf8Bom);
            converted.push_back(std::move(text));
        }
        for (size_t i = 0; i < doc.lines.size(); ++i)
            doc.lines[i].raw = converted[i];
    }
    if (utf8) {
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

    out->clear();
    out->reserve(content.size() + insertion.size() + replacement.size() + 8);
    if (utf8 && doc.lines.empty())
        out->append(kUtf8Bom);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (i == insertAt)
            out->append(insertion);
        const Line& line = doc.lines[i];
        if (i == replaceAt) {
            // The byte-order mark stays at the front when the first line is the one replaced.
            out->append(replacement);
        } else {
            out->append(line.raw);
        }
        std::string_view ending = line.ending;
        // A last line without an ending gets one when a line follows it (a line that is only
        // the byte-order mark stays as it is, so no blank line appears).
        if (ending.empty() && i + 1 == doc.lines.size() && insertAt == doc.lines.size() &&
            !insertion.empty() && !(i == 0 && doc.utf8 && line.raw == kUtf8Bom)) {
            ending = newline;
        }
        out->append(ending);
    }
    if (insertAt == doc.lines.size())
        out->append(insertion);
    return true;
}

std::string EditProfileText(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value) {
    std::string out;
    if (!TryEditProfileText(content, section, key, value, &out))
        return std::string(content);
    return out;
}

bool ReadProfileString(std::string_view path, std::string_view section, std::string_view key,
                       std::string* value) {
    std::string content;
    if (!ReadWholeFile(path, &content))
        return false;
    return ReadProfileText(content, section, key, value);
}

bool WriteProfileString(std::string_view path, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::string content;
    if (PathExists(path) && !ReadWholeFile(path, &content))
        return false;
    std::string edited;
    if (!TryEditProfileText(content, section, key, value, &edited))
        return false;
    return WriteFileAtomic(path, edited);
}

}  // namespace xui::platform
