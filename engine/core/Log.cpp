#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void logLine(std::string_view line) {
    if (auto& s = sink()) {
        s(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink engineLogSink() {
    return [](std::string_view line) { logLine(line); };
}

LogSink setLogSink(LogSink s) { return std::exchange(sink(), std::move(s)); }

}  // namespace engine
