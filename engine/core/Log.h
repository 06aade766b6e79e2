#pragma once
// The engine's one log sink. Lines go to standard error unless a test or the
// desktop program installs another sink.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line. The text is written as it is, never used as a format.
void logLine(std::string_view line);

// The default bound of loggable().
inline constexpr std::size_t kLoggableBound = 256;

// Text from outside (a server, a peer, a file) as a log line may carry it: a
// text of `bound` bytes or more is cut to its first `bound` bytes, followed by
// " ...and more " and the number of bytes cut, then "bytes"; control
// characters, backslashes, bytes that are no UTF-8 and the marks that reorder
// or break lines (bidirectional controls, line and paragraph separators) are
// written as escapes (\t, \x1b, \u{202E}). So one reply can neither flood
// the log nor forge, split or reorder its lines.
std::string loggable(std::string_view text, std::size_t bound = kLoggableBound);

// A sink that writes through logLine, for services that take a sink.
LogSink engineLogSink();

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace engine
