/*
 * Writes prefix, text and newline under one mutex, so lines from different threads do not mix, and
 * flushes each line.
 */
#include "tools/localserver/Log.h"

#include <cstdio>
#include <mutex>

namespace localserver {

void logLine(std::string_view line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite("localserver: ", 1, 13, stderr);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace localserver
