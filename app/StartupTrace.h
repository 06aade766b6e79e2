#pragma once
// Moments of the start-up, for measuring it from outside: each line carries
// the time since main() began, since the process was started (as the kernel
// counts it, in clock ticks), the raw monotonic clock and the wall clock (to
// the microsecond, for a launcher that notes when it started the program).

#include <chrono>
#include <set>
#include <string>

namespace app {

class StartupTrace {
public:
    StartupTrace();
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Logs the moment once per name.
    void mark(const std::string& name);

private:
    bool enabled_ = false;
    std::chrono::steady_clock::time_point mainStart_;
    std::set<std::string> done_;
};

}  // namespace app
