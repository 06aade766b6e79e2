#include "app/StartupTrace.h"

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace app {
namespace {

double clockSeconds(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Seconds since the kernel started this process (clock-tick resolution), or -1.
double sinceExec() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks and parentheses: fields count from the last ')'.
    auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // After the name: state is field 3, starttime field 22.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) {
            long ticks = sysconf(_SC_CLK_TCK);
            if (ticks <= 0) return -1;
            return clockSeconds(CLOCK_BOOTTIME) - std::strtod(field.c_str(), nullptr) / static_cast<double>(ticks);
        }
    return -1;
}

}  // namespace

StartupTrace::StartupTrace() : mainStart_(std::chrono::steady_clock::now()) {}

void StartupTrace::mark(const std::string& name) {
    if (!enabled_ || !done_.insert(name).second) return;
    double sinceMain = std::chrono::duration<double>(std::chrono::steady_clock::now() - mainStart_).count();
    engine::logLine(
        fmt::format("trace-startup: {} since-main={:.3f}s since-exec={:.3f}s monotonic={:.6f} realtime={:.6f}", name,
                    sinceMain, sinceExec(), clockSeconds(CLOCK_MONOTONIC), clockSeconds(CLOCK_REALTIME)));
}

}  // namespace app
