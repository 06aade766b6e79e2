#include "src/Log.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

void logText(std::string_view line) { engine::logLine(line); }

void safe_print(std::string_view text) {
    constexpr std::size_t kLimit = 1024;
    if (text.size() < kLimit) {
        logText(text);
        return;
    }
    logText(fmt::format("{} ...and more {}bytes", text.substr(0, kLimit), text.size() - kLimit));
}

}  // namespace game
