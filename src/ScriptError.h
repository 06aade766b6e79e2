#pragma once
// The client's own error: raised by client logic and caught by the error trap
// and the guards of the command link, the timers and the touch dispatch. The
// stack trace is taken where the error is thrown.

#include <stdexcept>
#include <string>

namespace game {

// The current call stack, one frame a line, innermost first.
std::string currentStackTrace(int skipFrames = 0);

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message);
    const std::string& trace() const { return trace_; }

private:
    std::string trace_;
};

}  // namespace game
