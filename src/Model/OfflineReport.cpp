/*
 * Reads the summary of fights fought in bulk, and the chests that go with it. Scalars come from
 * named fields, while the lists are walked by position from 1; gear entries are handed to
 * GearRecord::from and the per-grade counts to a shared helper.
 */
#include "src/Model/OfflineReport.h"

#include "src/Json.h"

namespace game {

namespace {

std::array<double, 5> grades(const json& list) {
    std::array<double, 5> out{};
    // Grade g is at list position g + 1, so grade 0 is the first entry; the result has five slots
    // however long the list is.
    for (std::size_t g = 0; g < out.size(); ++g) out[g] = jnum(at(list, g + 1));
    return out;
}

}  // namespace

OfflineReportRecord OfflineReportRecord::from(const json& v) {
    OfflineReportRecord r;
    r.offlinetime = jnum(field(v, "offlinetime"));
    r.battletime = jnum(field(v, "battletime"));
    r.win = jnum(field(v, "win"));
    r.mapid = jint(field(v, "mapid"));
    r.oldlv = jint(field(v, "oldlv"));
    r.newlv = jint(field(v, "newlv"));
    r.addexp = jnum(field(v, "addexp"));
    r.addcoin = jnum(field(v, "addcoin"));
    r.adds1 = jnum(field(v, "adds1"));
    r.addseniorexp = jnum(field(v, "addseniorexp"));
    const json& items = field(v, "additem");
    for (std::size_t i = 1, n = count(items); i <= n; ++i)
        r.additem.push_back({jint(field(at(items, i), "itemid")), jnum(field(at(items, i), "count"))});
    const json& equips = field(v, "equips");
    // Entries that are not objects are skipped, so equips can be shorter than the list sent.
    for (std::size_t i = 1, n = count(equips); i <= n; ++i)
        if (at(equips, i).is_object()) r.equips.push_back(GearRecord::from(at(equips, i)));
    r.dropequip = grades(field(v, "dropequip"));
    r.sellequip = grades(field(v, "sellequip"));
    return r;
}

ChestEntry ChestEntry::from(const json& v) {
    return {jint(field(v, "box")), jint(field(v, "boxitem")), jnum(field(v, "boxcount"))};
}

std::vector<ChestEntry> ChestEntry::list(const json& v) {
    std::vector<ChestEntry> out;
    // Every entry is kept, in the order sent.
    for (std::size_t i = 1, n = count(v); i <= n; ++i) out.push_back(from(at(v, i)));
    return out;
}

}  // namespace game
