#pragma once
// The engine's one log sink. Lines go to standard error unless a test or the
// desktop program installs another sink.

#include <functional>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line. The text is written as it is, never used as a format.
void logLine(std::string_view line);

// A sink that writes through logLine, for services that take a sink.
LogSink engineLogSink();

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace engine
