/*
 * Turns the log lines a command caused and the titles of the windows it opened into one status
 * text. Phrase takes a known prefix off a line, then known suffixes, and what remains is the name
 * to show. A line without a phrase of its own adds nothing. The phrases keep the order of the log,
 * and the windows come after them.
 */
#include "viewer/window/CommandOutcome.h"

namespace viewer {
namespace {

// Sets `rest` only on a match, so a failed test leaves it as it was.
bool Starts(const std::string& s, const std::string& prefix, std::string* rest) {
    if (s.compare(0, prefix.size(), prefix) != 0)
        return false;
    *rest = s.substr(prefix.size());
    return true;
}

bool Ends(std::string* s, const std::string& suffix) {
    // The size test must come first: the subtraction would wrap around for a string shorter than
    // the suffix.
    if (s->size() < suffix.size() || s->compare(s->size() - suffix.size(), suffix.size(), suffix))
        return false;
    s->resize(s->size() - suffix.size());
    return true;
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The phrase of one log line, or empty for lines that tell nothing new (the messages sent, the
// grid-index state that follows a switch, the pipe-class table).
std::string Phrase(const std::string& line) {
    std::string rest = line;
    // A flight's end comes later, not from the command.
    if (Ends(&rest, " arrived") || Ends(&rest, " stopped"))
        return {};
    if (Starts(line, "viewpoint ", &rest)) {
        if (Ends(&rest, " unknown"))
            return "no viewpoint " + Quoted(rest);
        return "flying to " + rest;
    }
    if (Starts(line, "path ", &rest)) {
        if (Ends(&rest, " unknown"))
            return "no fly-through path " + Quoted(rest);
        return "following the path " + rest;
    }
    if (Starts(line, "property ", &rest)) {
        if (Ends(&rest, " unknown"))
            return "no object " + Quoted(rest);
        return "the properties of " + rest;
    }
    if (Starts(line, "hidden ", &rest)) {
        // The flag stands before the suffix here: "hidden Road 1 unknown" leaves "Road 1", and
        // cutting at the last blank gives "Road".
        if (Ends(&rest, " unknown"))
            return "no layer or object " + Quoted(rest.substr(0, rest.rfind(' ')));
        if (Ends(&rest, " 1"))
            return rest + " hidden";
        if (Ends(&rest, " 0"))
            return rest + " shown";
        return {};
    }
    // With "labels 1 0" the rest is "1 0", read at positions 0 and 2: road labels on, other labels
    // off.
    if (Starts(line, "labels ", &rest) && rest.size() == 3)
        return std::string("road labels ") + (rest[0] == '1' ? "on" : "off") + ", other labels " +
               (rest[2] == '1' ? "on" : "off");
    if (line == "hole")
        return "a hole was cut";
    return {};
}

}  // namespace

std::string CommandOutcome(const std::string& commandLine, const std::vector<std::string>& lines,
                           const std::vector<std::string>& openedWindows) {
    std::vector<std::string> phrases;
    auto add = [&](const std::string& p) {
        // Only neighbours are compared: A, A, B, A becomes A; B; A.
        if (!p.empty() && (phrases.empty() || phrases.back() != p))
            phrases.push_back(p);
    };
    for (const std::string& line : lines)
        add(Phrase(line));
    for (const std::string& title : openedWindows)
        add("opened " + title);
    std::string text = commandLine + ": ";
    if (phrases.empty())
        return text + "nothing happened the viewer could see";
    for (size_t i = 0; i < phrases.size(); ++i)
        text += (i == 0 ? "" : "; ") + phrases[i];
    return text;
}

}  // namespace viewer
