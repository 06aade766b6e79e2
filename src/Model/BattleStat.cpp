/*
 * Copies positions 1 to 5 of a JSON list into slots 0 to 4.
 */
#include "src/Model/BattleStat.h"

#include "src/Json.h"

namespace game {

BattleStatRecord BattleStatRecord::from(const nlohmann::json& v) {
    BattleStatRecord r;
    for (std::size_t n = 1; n <= r.figures.size(); ++n) r.figures[n - 1] = jnum(at(v, n));
    return r;
}

}  // namespace game
