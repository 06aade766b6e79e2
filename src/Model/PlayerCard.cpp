/*
 * Turns server JSON about other players into plain records, both for lists and for the card of one
 * player. Flat records are filled key by key, while the profile reader picks its parts by position
 * in the answer and hands each part to the reader for its type.
 */
#include "src/Model/PlayerCard.h"

#include "src/Json.h"

namespace game {

PlayerSummary PlayerSummary::from(const json& v) {
    PlayerSummary r;
    r.uid = jint(field(v, "uid"));
    r.uname = jstr(field(v, "uname"));
    r.ulv = jint(field(v, "ulv"));
    r.ujob = jint(field(v, "ujob"));
    r.sex = jint(field(v, "sex"));
    r.senior = jint(field(v, "senior"));
    return r;
}

std::vector<PlayerSummary> PlayerSummary::listFrom(const json& list) { return recordsFrom<PlayerSummary>(list); }

PvpDetailRecord PvpDetailRecord::from(const json& v) {
    PvpDetailRecord r;
    r.uid = jint(field(v, "uid"));
    r.ujob = jint(field(v, "ujob"));
    r.sex = jint(field(v, "sex"));
    r.senior = jint(field(v, "senior"));
    r.ulv = jint(field(v, "ulv"));
    r.uname = jstr(field(v, "uname"));
    r.zhanli = jstr(field(v, "zhanli"));
    r.cname = jstr(field(v, "cname"));
    r.nowchid = jint(field(v, "nowchid"));
    return r;
}

std::vector<long long> ownedTitleIds(const json& list) {
    std::vector<long long> out;
    if (!list.is_array() && !list.is_object()) return out;
    // Positions count from 1, so the loop runs up to and including n.
    for (std::size_t i = 1, n = count(list); i <= n; ++i)
        if (at(list, i).is_object()) out.push_back(jint(field(at(list, i), "chid")));
    return out;
}

PvpProfileRecord PvpProfileRecord::from(const json& payload) {
    PvpProfileRecord r;
    r.uinfo = PvpDetailRecord::from(at(payload, 2));
    if (at(payload, 3).is_object()) r.uequip = EquipInfoRecord::from(at(payload, 3));
    // Gear in slot 0 is dropped, and when two records name the same slot the later one replaces
    // the earlier.
    for (GearRecord& gear : recordsFrom<GearRecord>(at(payload, 4)))
        if (gear.etype != 0) r.uequips[gear.etype] = std::move(gear);
    return r;
}

}  // namespace game
