#pragma once

#include <string_view>

namespace localserver {

// Writes one line to standard error; safe to call from any server thread.
void logLine(std::string_view line);

}  // namespace localserver
