// The record readers of src/Model/ that the inventory target leaves out: the
// challenge, guild, ranking, report, guide, buff, server and fight-reply records, on
// the parsed input and on each value inside it, and the notice's run notation
// on the raw text. Each reader takes anything and yields a record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/Json.h"
#include "src/Model/Abyss.h"
#include "src/Model/ArenaEntry.h"
#include "src/Model/BattleLog.h"
#include "src/Model/BattleStat.h"
#include "src/Model/Buff.h"
#include "src/Model/Club.h"
#include "src/Model/CrossBattle.h"
#include "src/Model/Guide.h"
#include "src/Model/LoginGift.h"
#include "src/Model/OfflineReport.h"
#include "src/Model/RankRow.h"
#include "src/Model/RunNotation.h"
#include "src/Model/Server.h"
#include "src/Model/Tower.h"

namespace {

using game::json;

void readAll(const json& v) {
    (void)game::AbyssInfoRecord::from(v);
    (void)game::AbyssClimberRecord::from(v);
    (void)game::ArenaEntryRecord::listFrom(v);
    (void)game::BattleStatRecord::from(v);
    (void)game::buffListFrom(v);
    (void)game::ClubRecord::from(v);
    (void)game::ClubInfoRecord::from(v);
    (void)game::ClubListRow::listFrom(v);
    (void)game::ClubRankRow::listFrom(v);
    (void)game::SeasonRecord::from(v);
    (void)game::WaitingRecord::from(v).phase();
    (void)game::MatchRecord::from(v);
    (void)game::CbFightEntry::from(v);
    (void)game::CbTopRow::from(v);
    (void)game::GuideInfoRecord::from(v);
    (void)game::LoginGiftRecord::from(v);
    (void)game::OfflineReportRecord::from(v);
    (void)game::ChestEntry::list(v);
    for (const auto& row : game::RankRowRecord::listFrom(v))
        for (int kind = 1; kind <= game::kRankBoards; ++kind) (void)game::rankValueLine(kind, row);
    (void)game::ServerRecord::from(v);
    (void)game::TowerStateRecord::from(v);
    (void)game::TowerRankEntry::from(v);
    (void)game::SweepResult::from(v);
    (void)game::FightReply::from(v);
    (void)game::dropList(v);
    (void)game::itemGains(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)game::parseRunNotation(text);
    json v;
    try {
        v = game::parseBounded(text);
    } catch (const std::exception&) {
        return 0;
    }
    readAll(v);
    if (v.is_structured())
        for (const auto& e : v) readAll(e);
    return 0;
}
