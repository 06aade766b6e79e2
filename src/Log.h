#pragma once
// Console logging of the client: `cclog` formats like printf (through fmt) and
// writes one line; a message that is data is passed as an argument, never as
// the format.

#include <fmt/printf.h>

#include <string_view>

namespace game {

void logText(std::string_view line);

template <class... Args>
void cclog(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        logText(format);
    } else {
        logText(fmt::sprintf(format, args...));
    }
}

// Prints a text from outside; one of 1024 bytes or more is cut to its first
// 1024 bytes, and what could forge or reorder log lines is escaped
// (engine::loggable).
void safe_print(std::string_view text);

}  // namespace game
