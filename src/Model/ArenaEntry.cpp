/*
 * Fills an arena row field by field from JSON, gathering its awards in list order, and turns such
 * awards into text with names looked up in the item table.
 */
#include "src/Model/ArenaEntry.h"

#include "src/ConfigData.h"
#include "src/Json.h"

namespace game {

namespace {

constexpr long long kHonour = 7;
constexpr long long kReputation = 8;

}  // namespace

ArenaEntryRecord ArenaEntryRecord::from(const json& v) {
    ArenaEntryRecord e;
    e.uid = jint(field(v, "uid"));
    e.uname = jstr(field(v, "uname"));
    e.ulv = jint(field(v, "ulv"));
    e.ujob = jint(field(v, "ujob"));
    e.sex = jint(field(v, "sex"));
    e.senior = jint(field(v, "senior"));
    e.cname = absent(field(v, "cname")) ? "" : jstr(field(v, "cname"));
    e.index = jint(field(v, "index"));
    e.zhanli = jnum(field(v, "zhanli"));
    const json& awards = field(v, "awards");
    if (awards.is_array() || awards.is_object())
        for (std::size_t i = 1, n = count(awards); i <= n; ++i) e.awards.push_back(RewardEntry::from(at(awards, i)));
    e.pkleft = jint(field(v, "pkleft"));
    return e;
}

std::vector<ArenaEntryRecord> ArenaEntryRecord::listFrom(const json& list) {
    return recordsFrom<ArenaEntryRecord>(list);
}

std::string arenaRewardText(const std::map<long long, ItemRow>& cfg_item, const std::vector<RewardEntry>& awards,
                            RewardSpacing spacing) {
    auto pair = [&](long long itemid, double count) {
        const ItemRow* row = findRow(cfg_item, itemid);
        // An item without a row still prints, with an empty name before the star.
        std::string name = row ? row->name : "";
        return spacing == RewardSpacing::BeforeName ? " " + name + "*" + numText(count)
                                                    : name + "*" + numText(count) + " ";
    };
    std::string text;
    for (const RewardEntry& r : awards) {
        if (r.itemid <= 0 || r.count <= 0) continue;
        text += pair(r.itemid, r.count);
        // The reputation pair is extra and is not merged: honour 50 prints items 7 and 8 with 50
        // each, and an item 8 award in the list still prints its own pair.
        if (r.itemid == kHonour) text += pair(kReputation, r.count);
    }
    return text;
}

}  // namespace game
