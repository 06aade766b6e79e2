/*
 * Decides what an item can be used for, builds the texts shown for it, and reads the replies to
 * its use or purchase. Replies are read by position from 2 on; their reward lists go through
 * rewardEntries, and a bought entry through RewardEntry::from, so gear is handled as in any other
 * reward.
 */
#include "src/Model/ItemUse.h"

#include <fmt/printf.h>

#include <ctime>

#include "src/Json.h"
#include "src/Model/Skill.h"

namespace game {

namespace {
constexpr long long kJewelType = 2;
constexpr long long kRuneType = 3;
constexpr long long kTimedType = 4;
}  // namespace

long long jewelLevel(long long itemid) {
    const long long kind = itemid / 100, level = itemid % 100;
    return kind >= 1 && kind <= 4 && level >= 1 && level <= 15 ? level : 0;
}

ItemAction itemAction(long long itemid, long long itemtype, long long buffts) {
    // Both the type and the id must fit. A type 2 item whose id is no jewel goes on to the id
    // checks below, which come before the remaining type checks: id 12 is a JewelBag whatever its
    // type.
    if (itemtype == kJewelType && jewelLevel(itemid) > 0) return ItemAction::Jewel;
    switch (itemid) {
        case 61:
        case 62:
        case 63:
            return ItemAction::MedalPotion;
        case 12:
        case 13:
            return ItemAction::JewelBag;
        case 4:
            return ItemAction::ArtifactPieces;
        case 11:
            return ItemAction::BossTicket;
        default:
            break;
    }
    if (itemtype == kRuneType) return ItemAction::SkillRune;
    if (itemtype == kTimedType && buffts != 0) return ItemAction::TimedItem;
    return ItemAction::None;
}

std::string vanishText(long long endts) {
    const std::time_t t = static_cast<std::time_t>(endts);
    std::tm utc{};
    // gmtime_r gives null when the year does not fit its field; the brackets then stay empty.
    if (!gmtime_r(&t, &utc)) return fmt::sprintf("Vanish in （%s）", "");
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: endts 0 reads
    // 1970year01month01day00hour.
    return fmt::sprintf("Vanish in （%s）", fmt::sprintf("%04dyear%02dmonth%02dday%02dhour", utc.tm_year + 1900,
                                                        utc.tm_mon + 1, utc.tm_mday, utc.tm_hour));
}

std::string itemTitle(const std::string& name) {
    for (const char* stone : {"Ruby", "Emerald", "Sapphire", "Topaz"})
        if (name.starts_with(stone)) return stone;
    return name;
}

std::vector<RewardEntry> rewardEntries(const json& list) { return recordsFrom<RewardEntry>(list); }

GemBatchReply GemBatchReply::from(const json& payload) {
    return {rewardEntries(at(payload, 2)), rewardEntries(at(payload, 3))};
}

MedalPotionReply MedalPotionReply::from(const json& payload) {
    return {jnum(at(payload, 2)), jnum(at(payload, 3))};
}

std::vector<long long> openedJewels(const json& payload) { return positiveIds(at(payload, 2)); }

RuneUseReply RuneUseReply::from(const json& payload) {
    RuneUseReply r;
    r.userSkill = skillIds(at(payload, 2));
    r.userPvpSkill = skillIds(at(payload, 3));
    // The power sits at position 4, between the skill lists, so the last two lists are at 5 and 6.
    r.zhanli = jnum(at(payload, 4));
    r.userCvcSkill = skillIds(at(payload, 5));
    r.userBossSkill = skillIds(at(payload, 6));
    return r;
}

BoughtEntry BoughtEntry::from(const json& v) {
    BoughtEntry b;
    // Price, buytype and buyeid lie beside itemid and count in the same object, so the reward
    // reader takes v itself.
    b.entry = RewardEntry::from(v);
    b.price = jnum(field(v, "price"));
    b.buytype = jint(field(v, "buytype"));
    b.buyeid = jint(field(v, "buyeid"));
    return b;
}

}  // namespace game
