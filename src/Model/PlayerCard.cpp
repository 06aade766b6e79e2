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

std::vector<PlayerSummary> PlayerSummary::listFrom(const json& list) {
    std::vector<PlayerSummary> out;
    if (!list.is_array() && !list.is_object()) return out;
    for (std::size_t i = 1, n = count(list); i <= n; ++i)
        if (at(list, i).is_object()) out.push_back(from(at(list, i)));
    return out;
}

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

}  // namespace game
