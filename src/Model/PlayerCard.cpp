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

}  // namespace game
