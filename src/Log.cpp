/*
 * Passes finished log lines to the engine, escaping outside text first.
 */
#include "src/Log.h"

#include "engine/core/Log.h"

namespace game {

void logText(std::string_view line) { engine::logLine(line); }

void safe_print(std::string_view text) { logText(engine::loggable(text, 1024)); }

}  // namespace game
