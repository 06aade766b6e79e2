/*
 * Decodes the battlefield's JSON replies into records and puts the two list kinds in display
 * order. Opponent::from is shared by matches and past fights and is given the whole row, since the
 * opponent's keys lie beside the row's own. The list functions build their rows with recordsFrom
 * first and sort afterwards.
 */
#include "src/Model/CrossBattle.h"

#include <algorithm>

#include "src/Json.h"

namespace game {

SeasonRecord SeasonRecord::from(const json& v) {
    SeasonRecord r;
    r.active = jint(field(v, "active"));
    r.index = jint(field(v, "index"));
    r.rank = jint(field(v, "rank"));
    r.times = jint(field(v, "times"));
    r.seasonts = jnum(field(v, "seasonts"));
    r.logid = jint(field(v, "logid"));
    r.maxlogid = jint(field(v, "maxlogid"));
    return r;
}

// The % operator keeps the sign of the dividend, so a negative difference needs 60 added: 130
// gives 10, and -5 gives 55. The result thus stays within 0 to 59 whichever time is later.
int WaitingRecord::phase() const {
    const long long d = whole(nts - ts) % 60;
    return static_cast<int>(d < 0 ? d + 60 : d);
}

WaitingRecord WaitingRecord::from(const json& v) {
    WaitingRecord r;
    r.nts = jnum(field(v, "nts"));
    r.ts = jnum(field(v, "ts"));
    r.index = jint(field(v, "index"));
    r.rank = jint(field(v, "rank"));
    r.times = jint(field(v, "times"));
    r.maxlogid = jint(field(v, "maxlogid"));
    r.logid = jint(field(v, "logid"));
    return r;
}

Opponent Opponent::from(const json& v) {
    Opponent o;
    o.ujob2 = jint(field(v, "ujob2"));
    o.sex2 = jint(field(v, "sex2"));
    o.senior2 = jint(field(v, "senior2"));
    o.ulv2 = jint(field(v, "ulv2"));
    o.uname2 = jstr(field(v, "uname2"));
    o.db2 = jstr(field(v, "db2"));
    return o;
}

MatchRecord MatchRecord::from(const json& v) {
    MatchRecord r;
    // Kept as JSON, without conversion, so that it can be sent back in the form it came.
    r.logid = field(v, "logid");
    r.opponent = Opponent::from(v);
    r.rank2 = jint(field(v, "rank2"));
    r.rank = jint(field(v, "rank"));
    return r;
}

CbFightEntry CbFightEntry::from(const json& v) {
    CbFightEntry e;
    e.logid = field(v, "logid");
    e.ts = jnum(field(v, "ts"));
    e.ret = jint(field(v, "ret"));
    e.rank = jint(field(v, "rank"));
    e.opponent = Opponent::from(v);
    return e;
}

std::vector<CbFightEntry> CbFightEntry::newestFirst(const json& list) {
    std::vector<CbFightEntry> out = recordsFrom<CbFightEntry>(list);
    // Fights with equal ts keep the server's order because the sort is stable. The comparison must
    // stay strict, as >= would break the ordering the sort requires.
    std::stable_sort(out.begin(), out.end(), [](const CbFightEntry& a, const CbFightEntry& b) { return a.ts > b.ts; });
    return out;
}

CbTopRow CbTopRow::from(const json& v) {
    CbTopRow r;
    r.ulv = jint(field(v, "ulv"));
    r.uname = jstr(field(v, "uname"));
    r.db = jstr(field(v, "db"));
    r.ujob = jint(field(v, "ujob"));
    r.senior = jint(field(v, "senior"));
    r.rank = jint(field(v, "rank"));
    return r;
}

std::vector<CbTopRow> CbTopRow::highestFirst(const json& list) {
    std::vector<CbTopRow> out = recordsFrom<CbTopRow>(list);
    // Ranks 5, 9, 5 come out as 9, 5, 5, with the two fives in the order they arrived.
    std::stable_sort(out.begin(), out.end(), [](const CbTopRow& a, const CbTopRow& b) { return a.rank > b.rank; });
    return out;
}

}  // namespace game
