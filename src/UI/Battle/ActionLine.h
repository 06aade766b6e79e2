#pragma once
// The log line of one action of a battle log, as the battle screen prints it
// during a replay and the fight record viewer prints it for a whole fight,
// and the line a replay ends with.

#include <cstddef>
#include <string>

#include "src/Functions.h"
#include "src/Model/BattleLog.h"

namespace game {

class ConfigData;

struct ActionLine {
    RichElements runs;    // empty: the action prints nothing
    double cost = 0;      // MP of the skill used (code 1)
    std::string caption;  // the skill's caption over the actor (code 1; empty for the normal attack)
};

// The line of `a`, played in `turn` (from 1) among `roles`. An actor naming
// no fighter, and a target naming none (but for a lost action, code 2, which
// then targets its actor), print nothing; so do buff changes (code 1001) and
// code 0.
ActionLine actionLine(const ConfigData& cfg, const BattleAction& a, std::size_t turn, const Sides& roles);

// The end of a replayed fight: the winner's name followed by "Victory", or
// "Time is up!".
std::string replayOutcome(const BattleLogRecord& log);

}  // namespace game
