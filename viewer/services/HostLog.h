#pragma once
#include <functional>
#include <string>
#include <vector>

namespace viewer {

// The host's log: one line per host-visible fact (message sent, service called). Script mode
// echoes it to standard output; the window shows it in its log panel.
class HostLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Writes every later line to standard output too (flushed line by line).
    void SetEcho(bool echo) { echo_ = echo; }
    // Adds a receiver of every later line.
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    void Write(const std::string& line);

private:
    bool echo_ = false;
    std::vector<Sink> sinks_;
};

}  // namespace viewer
