#pragma once
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace xui::bench {

// The figures a benchmark program prints at its end, each beside its goal:
//
//   selection change / bare panel fill + bare tree selection     1.210   goal <= 1.5   ok
//
// A figure without a goal is printed for people to read ("-"). A figure that is not a number
// (its run is missing) is "over". Figures on a shared machine are for people, so being over a
// goal does not change the program's exit status; AllMet() tells a caller that wants to know.
class Figures {
public:
    // A figure that should stay at or below `goal`.
    void AtMost(std::string label, double value, double goal, std::string note = {}) {
        rows_.push_back({std::move(label), value, goal, Kind::AtMost, std::move(note)});
    }
    // A figure that should stay at or above `goal`.
    void AtLeast(std::string label, double value, double goal, std::string note = {}) {
        rows_.push_back({std::move(label), value, goal, Kind::AtLeast, std::move(note)});
    }
    // A figure with no goal of its own.
    void Info(std::string label, double value, std::string note = {}) {
        rows_.push_back({std::move(label), value, 0, Kind::None, std::move(note)});
    }

    // Prints every figure, one a line, with its goal and "ok" or "over".
    void Print(const char* heading = "figures against their goals") const {
        std::printf("\n%s\n", heading);
        size_t width = 0;
        for (const Row& row : rows_)
            width = row.label.size() > width ? row.label.size() : width;
        for (const Row& row : rows_) {
            std::string goal = "-";
            if (row.kind != Kind::None) {
                char text[64];
                std::snprintf(text, sizeof text, "goal %s %g",
                              row.kind == Kind::AtMost ? "<=" : ">=", row.goal);
                goal = text;
            }
            std::printf("%-*s %12.3f   %-16s %s%s%s\n", int(width), row.label.c_str(), row.value,
                        goal.c_str(), Met(row) ? (row.kind == Kind::None ? "" : "ok") : "over",
                        row.note.empty() ? "" : "   ", row.note.c_str());
        }
        std::fflush(stdout);
    }

    // True when every figure with a goal meets it.
    bool AllMet() const {
        for (const Row& row : rows_)
            if (!Met(row))
                return false;
        return true;
    }

private:
    enum class Kind { AtMost, AtLeast, None };
    struct Row {
        std::string label;
        double value;
        double goal;
        Kind kind;
        std::string note;
    };
    static bool Met(const Row& row) {
        if (row.kind == Kind::None)
            return true;
        if (std::isnan(row.value))
            return false;
        return row.kind == Kind::AtMost ? row.value <= row.goal : row.value >= row.goal;
    }
    std::vector<Row> rows_;
};

}  // namespace xui::bench
