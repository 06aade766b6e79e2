/*
 * Copies the server's guild JSON into plain records, looking up each value by its key. Whole
 * numbers go through jint, amounts held as double through jnum and texts through jstr. The
 * listFrom functions hand a whole list to recordsFrom, which builds the rows. No state is shared
 * between calls.
 */
#include "src/Model/Club.h"

#include <string>

#include "src/Json.h"

namespace game {

long long ClubRecord::cskillOf(int line) const {
    return line >= 1 && line <= static_cast<int>(cskill.size()) ? cskill[static_cast<std::size_t>(line - 1)] : 0;
}

ClubRecord ClubRecord::from(const json& v) {
    ClubRecord r;
    r.cid = jint(field(v, "cid"));
    r.state = jint(field(v, "state"));
    r.signleft = jint(field(v, "signleft"));
    r.buff = jint(field(v, "buff"));
    r.bossts = jint(field(v, "bossts"));
    r.tempscore = jnum(field(v, "tempscore"));
    r.score = jnum(field(v, "score"));
    r.totalscore = jnum(field(v, "totalscore"));
    // The array's size sets how many keys are read: citem1 goes to [0] and citem6 to [5].
    for (std::size_t n = 1; n <= r.citem.size(); ++n) r.citem[n - 1] = jint(field(v, "citem" + std::to_string(n)));
    for (std::size_t n = 1; n <= r.cskill.size(); ++n) r.cskill[n - 1] = jint(field(v, "cskill" + std::to_string(n)));
    r.gid = jint(field(v, "gid"));
    return r;
}

ClubInfoRecord ClubInfoRecord::from(const json& v) {
    ClubInfoRecord r;
    r.cid = jint(field(v, "cid"));
    r.cname = jstr(field(v, "cname"));
    r.clv = jint(field(v, "clv"));
    r.count = jint(field(v, "count"));
    r.maxcount = jint(field(v, "maxcount"));
    r.exp = jnum(field(v, "exp"));
    r.note = jstr(field(v, "note"));
    r.zhanli = jnum(field(v, "zhanli"));
    r.cactive = jnum(field(v, "cactive"));
    r.cmoney = jnum(field(v, "cmoney"));
    r.schoollv = jint(field(v, "schoollv"));
    r.shoplv = jint(field(v, "shoplv"));
    r.bosslv = jint(field(v, "bosslv"));
    r.bosshp = jnum(field(v, "bosshp"));
    r.bosstemphp = jnum(field(v, "bosstemphp"));
    r.bossleft = jint(field(v, "bossleft"));
    r.freeboss = jint(field(v, "freeboss"));
    return r;
}

ClubListRow ClubListRow::from(const json& v) {
    ClubListRow r;
    r.cid = jint(field(v, "cid"));
    r.cname = jstr(field(v, "cname"));
    r.clv = jint(field(v, "clv"));
    r.count = jint(field(v, "count"));
    r.maxcount = jint(field(v, "maxcount"));
    r.zhanli = jnum(field(v, "zhanli"));
    return r;
}

std::vector<ClubListRow> ClubListRow::listFrom(const json& list) { return recordsFrom<ClubListRow>(list); }

// No place number is read: a row's position in the list is its rank, so callers must keep the
// order.
ClubRankRow ClubRankRow::from(const json& v) {
    ClubRankRow r;
    r.clv = jint(field(v, "clv"));
    r.uname = jstr(field(v, "uname"));
    r.cname = jstr(field(v, "cname"));
    r.cid = jint(field(v, "cid"));
    return r;
}

std::vector<ClubRankRow> ClubRankRow::listFrom(const json& list) { return recordsFrom<ClubRankRow>(list); }

}  // namespace game
