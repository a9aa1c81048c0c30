/*
 * Turns script text into a list of ScriptCommand values without running anything. ParseScript cuts
 * the text into lines, and ParseLine splits each into words, finds its command in kForms and
 * checks the arguments; "ui" lines go on to ParseUi and, for answers, ParseAnswer. Helpers report
 * failure by returning false, with the message passed up through the error pointer, and
 * ParseScript adds the line number. SplitArguments offers the same word splitting to other
 * callers.
 */
#include "viewer/script/ScriptParser.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "viewer/script/UiKey.h"

namespace viewer {
namespace {
using Kind = ScriptCommand::Kind;

// The end offset lets ParseLine cut the payload of "send" out of the raw line, where the original
// blanks still exist.
struct Word {
    std::string text;
    size_t end = 0;  // offset just after it in the line
};

// A quote opens a quoted word only at the word's start: ab"c d" gives the two words ab"c and d". A
// closing quote ends the word even with no blank after it, and "" gives an empty word. There is no
// escape for a quote inside quotes. A blank line succeeds with no words.
bool SplitWords(const std::string& line, std::vector<Word>* words, std::string* error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        Word w;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                return *error = "unclosed \"", false;
            w.text = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t b = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            w.text = line.substr(b, i - b);
        }
        w.end = i;
        words->push_back(w);
    }
    return true;
}

// Accepts a decimal number only if it fills the whole word, so "12x" fails at the x. errno is
// cleared first because strtol sets it on overflow but never resets it on success. The range is
// checked before the value is narrowed to int, and out is written only on success.
bool ParseInt(const std::string& s, long low, long high, int* out) {
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    *out = int(v);
    return true;
}

// Base 0 takes the base from the prefix: "0x10" is 16, "010" is octal 8 and "10" is ten. The sign
// needs its own test because strtoull accepts a minus and wraps around: "-18446744073709551615"
// would come out as 1 and pass the range check.
bool ParseCode(const std::string& s, uint32_t* out) {
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFull || s[0] == '-')
        return false;
    *out = uint32_t(v);
    return true;
}

// Ties a command's first word to its kind and to the usage text shown when its arguments don't
// fit. A new kind needs a row in kForms and a case in ParseLine.
struct CommandForm {
    const char* name;
    Kind kind;
    const char* usage;
};
const CommandForm kForms[] = {
    {"size", Kind::kSize, "size W H"},
    {"move", Kind::kMove, "move X Y"},
    {"press", Kind::kPress, "press"},
    {"release", Kind::kRelease, "release"},
    {"click", Kind::kClick, "click X Y"},
    {"wait", Kind::kWait, "wait MS"},
    {"command", Kind::kCommand, "command NAME [ARG...]"},
    {"send", Kind::kSend, "send CODE [TEXT]"},
    {"event", Kind::kEvent, "event CODE"},
    {"open", Kind::kOpen, "open FILE"},
    {"save", Kind::kSave, "save FILE"},
    {"screenshot", Kind::kScreenshot, "screenshot FILE"},
    {"quit", Kind::kQuit, "quit"},
    {"ui", Kind::kUi, "ui click|set|select|rclick|drag|key|close|dump|grab|answer ..."},
    {"key", Kind::kKey, "key NAME"},
};

// The limits least and most count the words after the sub-command, so "ui drag tree a b" has
// three. ParseUi relies on least being 1 or more when it reads args[0].
struct UiForm {
    const char* name;
    size_t least;
    size_t most;
    const char* usage;
};
const UiForm kUiForms[] = {
    {"click", 1, 1, "ui click NAME"},
    {"set", 2, 2, "ui set NAME TEXT"},
    {"select", 2, 2, "ui select NAME PATH"},
    {"rclick", 1, 2, "ui rclick NAME [PATH]"},
    {"drag", 3, 4, "ui drag NAME PATH TOPATH [before|after|onto]"},
    {"key", 2, 2, "ui key NAME KEY"},
    {"close", 1, 1, "ui close NAME"},
    {"dump", 1, 1, "ui dump NAME"},
    {"grab", 2, 2, "ui grab NAME FILE"},
    {"answer", 1, 6,
     "ui answer BUTTON | button TEXT | file PATH | folder PATH | "
     "font FAMILY SIZE [bold] [italic] [#RRGGBB] | color #RRGGBB | cancel"},
};

// Exactly "#" and six hex digits, in either case. The cast matters because isxdigit is undefined
// for negative char values, which bytes outside ASCII can be.
bool IsColour(const std::string& s) {
    if (s.size() != 7 || s[0] != '#')
        return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// The answer forms; a first word that names no kind is a button's caption.
bool ParseAnswer(std::vector<std::string>* a) {
    const std::string kind = (*a)[0];
    // Counts the words after the first; ParseUi has already made sure that there is a first word.
    const size_t n = a->size() - 1;
    if (kind == "button" || kind == "file" || kind == "folder")
        return n == 1;
    if (kind == "cancel")
        return n == 0;
    if (kind == "color")
        return n == 1 && IsColour((*a)[1]);
    if (kind == "font") {
        int size = 0;
        // The count is tested first, so (*a)[2] is read only when both family and size are
        // present.
        if (n < 2 || !ParseInt((*a)[2], 1, 500, &size))
            return false;
        bool bold = false, italic = false, colour = false;
        // The style words may come in any order but each at most once: "bold #FF0000" passes,
        // while "bold bold" or two colours fail because the flag is already set.
        for (size_t i = 3; i < a->size(); ++i) {
            const std::string& w = (*a)[i];
            bool* seen = w == "bold"     ? &bold
                         : w == "italic" ? &italic
                         : IsColour(w)   ? &colour
                                         : nullptr;
            if (seen == nullptr || *seen)
                return false;
            *seen = true;
        }
        return true;
    }
    if (n != 0)
        return false;
    // Gives a bare caption the same shape as the explicit form: "ui answer OK" becomes {"button",
    // "OK"}. A caption that equals a kind, such as "cancel", has to be written as "ui answer
    // button cancel".
    a->insert(a->begin(), "button");
    return true;
}

// Looks up the sub-command, copies the words after it into args, checks their count and then
// applies the rules special to key, answer and drag. Each later check is guarded by ok, so args is
// never indexed beyond what the count check has proved to exist.
bool ParseUi(const std::vector<Word>& w, ScriptCommand* c, std::string* error) {
    if (w.size() < 2)
        return *error = "usage: ui click|set|select|rclick|drag|key|close|dump|grab|answer ...",
               false;
    const UiForm* form = nullptr;
    for (const UiForm& f : kUiForms)
        if (w[1].text == f.name)
            form = &f;
    if (form == nullptr)
        return *error = "unknown ui command \"" + w[1].text + "\"", false;
    c->text = form->name;
    for (size_t i = 2; i < w.size(); ++i)
        c->args.push_back(w[i].text);
    // Taken before ParseAnswer can insert a word, so it counts the arguments as written.
    const size_t n = c->args.size();
    bool ok = n >= form->least && n <= form->most;
    if (ok && c->text == "key" && !ParseKeyName(c->args[1], &c->code))
        return *error = "unknown key \"" + c->args[1] + "\"", false;
    if (ok && c->text == "answer")
        ok = ParseAnswer(&c->args);
    if (ok && c->text == "drag" && n == 4)
        ok = c->args[3] == "before" || c->args[3] == "after" || c->args[3] == "onto";
    // The first argument is the target's name and may not be empty. Answers are exempt because
    // their first argument is a kind.
    if (ok && c->text != "answer" && c->args[0].empty())
        ok = false;
    if (!ok)
        return *error = std::string("usage: ") + form->usage, false;
    return true;
}

// Expects a line with at least one word, because w[0] is read unchecked; ParseScript ensures this
// by skipping blank lines. The table lookup picks the kind, and the switch then checks and stores
// that kind's arguments.
bool ParseLine(const std::string& raw, ScriptCommand* c, std::string* error) {
    std::vector<Word> w;
    if (!SplitWords(raw, &w, error))
        return false;
    const CommandForm* form = nullptr;
    for (const CommandForm& s : kForms)
        if (w[0].text == s.name)
            form = &s;
    if (form == nullptr)
        return *error = "unknown command \"" + w[0].text + "\"", false;
    c->kind = form->kind;
    // The comma operator sets the message and then yields false, so a case can report bad
    // arguments with one return.
    auto usage = [&] { return *error = std::string("usage: ") + form->usage, false; };
    const size_t n = w.size() - 1;
    switch (form->kind) {
        case Kind::kSize:
            if (n != 2 || !ParseInt(w[1].text, 1, 8192, &c->x) ||
                !ParseInt(w[2].text, 1, 8192, &c->y))
                return usage();
            return true;
        case Kind::kMove:
        case Kind::kClick:
            if (n != 2 || !ParseInt(w[1].text, -100000, 100000, &c->x) ||
                !ParseInt(w[2].text, -100000, 100000, &c->y))
                return usage();
            return true;
        case Kind::kWait:
            if (n != 1 || !ParseInt(w[1].text, 0, 600000, &c->x))
                return usage();
            return true;
        case Kind::kPress:
        case Kind::kRelease:
        case Kind::kQuit:
            if (n != 0)
                return usage();
            return true;
        case Kind::kCommand:
            if (n < 1)
                return usage();
            c->text = w[1].text;
            for (size_t i = 2; i < w.size(); ++i)
                c->args.push_back(w[i].text);
            return true;
        case Kind::kSend: {
            if (n < 1 || !ParseCode(w[1].text, &c->code))
                return usage();
            // The payload is the rest of the line as written (commas and blanks kept), or one
            // quoted argument.
            if (n == 2 && raw.find('"', w[1].end) != std::string::npos) {
                // One quoted argument loses its quotes: send 5 "a b" gives a b.
                c->text = w[2].text;
            } else {
                // Otherwise the raw text is kept from its first non-blank character, so send 5 a,
                // b keeps both blanks and send 5 "a" b keeps the quotes.
                size_t b = raw.find_first_not_of(" \t", w[1].end);
                c->text = b == std::string::npos ? "" : raw.substr(b);
            }
            // Tells send 5 "" (an empty payload) from send 5 (no payload), as text is empty in
            // both.
            c->hasText = n >= 2;
            return true;
        }
        case Kind::kEvent:
            if (n != 1 || !ParseCode(w[1].text, &c->code))
                return usage();
            return true;
        case Kind::kOpen:
        case Kind::kSave:
        case Kind::kScreenshot:
            if (n != 1)
                return usage();
            c->text = w[1].text;
            return true;
        case Kind::kUi:
            return ParseUi(w, c, error);
        case Kind::kKey:
            if (n != 1)
                return usage();
            c->text = w[1].text;
            if (!ParseKeyName(c->text, &c->code))
                return *error = "unknown key \"" + c->text + "\"", false;
            return true;
    }
    return usage();
}
}  // namespace

// Collects into a local list and hands it over only when every line has parsed, so on failure the
// caller's commands are unchanged.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands,
                 std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<ScriptCommand> parsed;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so numbers match the lines of the
        // script text.
        ++number;
        // getline removes only the "\n"; without this, the "\r" of a CRLF line would stick to the
        // last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || line[b] == '#')
            continue;
        ScriptCommand c;
        c.line = number;
        std::string why;
        if (!ParseLine(line.substr(b), &c, &why)) {
            *error = std::to_string(number) + ": " + why;
            return false;
        }
        parsed.push_back(std::move(c));
    }
    *commands = std::move(parsed);
    return true;
}

// Replaces the contents of args on success and leaves them alone on failure; a blank line gives an
// empty list.
bool SplitArguments(const std::string& line, std::vector<std::string>* args, std::string* error) {
    std::vector<Word> words;
    if (!SplitWords(line, &words, error))
        return false;
    args->clear();
    for (const Word& w : words)
        args->push_back(w.text);
    return true;
}

}  // namespace viewer
