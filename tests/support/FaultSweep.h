#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// Puts a save under faults at every step: each counted system call in turn fails, or the
// process ends right before it (the save then runs in a child process, as if killed there).
// After each such run the disk must hold the state from before the save, or, when the save
// reported success (or was killed after its last step), the new one, whole; and the next save,
// without faults, must succeed and give the new state.
namespace xui::testing {

// How the code under test counts its system calls and fails or ends at one of them.
struct CallSeam {
    std::function<void(long failAt, long endAt)> set;  // counting from 0 with these faults
    std::function<void()> clear;                       // no faults
    std::function<long()> made;                        // calls since `set`
    int endedStatus = 0;                               // exit status of a process ended at a call
};

struct SaveUnderFaults {
    std::function<void()> prepare;      // puts the state from before the save on disk
    std::function<bool()> save;         // the save; true when it reports success
    std::function<std::string()> read;  // what the disk holds, as a reader finds it
    // What is left on disk that belongs to nobody after the next save (empty: nothing).
    std::function<std::string()> litter = [] { return std::string(); };
};

struct SweepFigures {
    long points = 0;  // faults tried
    long lost = 0;    // runs after which neither the old nor the new state could be read
    long litter = 0;  // runs after which the next save left something behind
};

inline SweepFigures SweepFaults(const CallSeam& seam, const SaveUnderFaults& subject, bool kill,
                                const std::string& label) {
    subject.prepare();
    const std::string before = subject.read();
    seam.set(0, 0);
    EXPECT_TRUE(subject.save()) << label << ": the save fails without faults";
    const long calls = seam.made();
    seam.clear();
    const std::string after = subject.read();
    EXPECT_NE(before, after) << label << ": the save changes nothing";

    SweepFigures figures;
    for (long at = 1; at <= calls + 1; ++at) {
        subject.prepare();
        bool reported = false;
        bool faulted = false;
        if (kill) {
            const pid_t child = ::fork();
            if (child == 0) {
                seam.set(0, at);
                const bool saved = subject.save();
                ::_exit(saved ? 0 : 1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            faulted = WIFEXITED(status) && WEXITSTATUS(status) == seam.endedStatus;
            reported = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        } else {
            seam.set(at, 0);
            reported = subject.save();
            faulted = seam.made() >= at;
            seam.clear();
        }
        if (!faulted)
            break;
        ++figures.points;
        const std::string found = subject.read();
        // A killed save may have finished its work before the kill came.
        const bool whole =
            kill ? (found == before || found == after) : found == (reported ? after : before);
        if (!whole) {
            ++figures.lost;
            ADD_FAILURE() << label << ": " << (kill ? "killed before" : "failed") << " call " << at
                          << (reported ? " (reported success)" : "") << ": found\n"
                          << found;
        }
        seam.set(0, 0);
        const bool next = subject.save();
        seam.clear();
        if (!next || subject.read() != after) {
            ++figures.lost;
            ADD_FAILURE() << label << ": the next save after call " << at << " fails";
        }
        const std::string left = subject.litter();
        if (!left.empty()) {
            ++figures.litter;
            ADD_FAILURE() << label << ": after call " << at << " left behind: " << left;
        }
    }
    EXPECT_GT(figures.points, 0) << label;
    return figures;
}

}  // namespace xui::testing
