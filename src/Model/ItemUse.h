#pragma once
// The replies of the item popup's uses and purchases, once accepted.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/Gear.h"

namespace game {

// The one use an item allows, by the first row that matches it.
enum class ItemAction {
    Jewel,           // item type 2, id kind * 100 + level, kind 1..4, level 1..15
    MedalPotion,     // 61, 62, 63
    JewelBag,        // 12, 13
    ArtifactPieces,  // 4
    BossTicket,      // 11
    SkillRune,       // item type 3
    TimedItem,       // item type 4 whose record's buffts is not 0
    None,            // anything else: only the close button
};
ItemAction itemAction(long long itemid, long long itemtype, long long buffts);
// The level 1..15 of a jewel id of kind 1..4; 0 for any other id.
long long jewelLevel(long long itemid);

// A timed item's expiry, in UTC whatever the host's zone:
// "Vanish in （2026year12month28day14hour）".
std::string vanishText(long long endts);
// A title from an item's name: a jewel's name is shortened to its stone
// ("Ruby Lv4" to "Ruby"); any other name is shown whole.
std::string itemTitle(const std::string& name);

// The reward entries of a list ({itemid, count}, a gear record for item 6);
// anything but a list gives none.
std::vector<RewardEntry> rewardEntries(const nlohmann::json& list);

// `upGemnew1`: [2] the costs, [3] the gains.
struct GemBatchReply {
    std::vector<RewardEntry> costs;
    std::vector<RewardEntry> gains;
    static GemBatchReply from(const nlohmann::json& payload);
};

// `useItems`: [2] the advanced-medal experience gained, [3] the potions used.
struct MedalPotionReply {
    double exp = 0;
    double used = 0;
    static MedalPotionReply from(const nlohmann::json& payload);
};

// `openGem`: [2] one jewel item id per jewel obtained; ids not above 0 are skipped.
std::vector<long long> openedJewels(const nlohmann::json& payload);

// `upgradeSkill`: the skill lists (each a comma-separated text or a list of
// ids) and the power.
struct RuneUseReply {
    std::vector<long long> userSkill;      // [2] PvE
    std::vector<long long> userPvpSkill;   // [3]
    double zhanli = 0;                     // [4]
    std::vector<long long> userCvcSkill;   // [5] team battle
    std::vector<long long> userBossSkill;  // [6]
    static RuneUseReply from(const nlohmann::json& payload);
};

// One bought entry of `buyEquip` result 2 ([2]) or of `buyHonorShop` ([2]).
struct BoughtEntry {
    RewardEntry entry;      // itemid and count (a gear record for item 6)
    double price = 0;       // gold or gems (`buyEquip`), honour (`buyHonorShop`)
    long long buytype = 0;  // `buyEquip`: 1 gold, else gems
    long long buyeid = 0;   // `buyHonorShop`: the goods id bought
    static BoughtEntry from(const nlohmann::json& v);
};

}  // namespace game
