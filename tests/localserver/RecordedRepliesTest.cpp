// Every reply the local server sends from its data directory, asked for by
// every character it knows, read through the client's own record readers: a
// reply of a shape the client does not read, or one that shows the player
// another character's fields, fails here.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "src/Json.h"
#include "src/Model/Cultivation.h"
#include "src/Model/Abyss.h"
#include "src/Model/Account.h"
#include "src/Model/ArenaEntry.h"
#include "src/Model/BattleLog.h"
#include "src/Model/Buff.h"
#include "src/Model/Club.h"
#include "src/Model/ForgeInfo.h"
#include "src/Model/CrossBattle.h"
#include "src/Model/EventBanner.h"
#include "src/Model/Gear.h"
#include "src/Model/Gem.h"
#include "src/Model/Guide.h"
#include "src/Model/ItemUse.h"
#include "src/Model/ManorBuild.h"
#include "src/Model/OfflineReport.h"
#include "src/Model/Partner.h"
#include "src/Model/PlayerCard.h"
#include "src/Model/RankRow.h"
#include "src/Model/RunNotation.h"
#include "src/Model/Rune.h"
#include "src/Model/SecretShopRecord.h"
#include "src/Model/Senior.h"
#include "src/Model/Server.h"
#include "src/Model/ShopGoods.h"
#include "src/Model/Skill.h"
#include "src/Model/Tower.h"
#include "tools/localserver/LocalServer.h"

namespace fs = std::filesystem;
using game::at;
using game::field;
using game::jint;
using game::jnum;
using game::jstr;
using nlohmann::json;

namespace {

// Built from a path the build passes in, so the tests find the data whatever directory they are
// run from.
const fs::path kData = fs::path(IDLE_RESOURCE_ROOT) / "tools/localserver/data";

// A missing or malformed file makes the parser throw, which fails the test that asked for it
// instead of passing on an empty value.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// The character a reply is answered to (null before sign-in).
struct Me {
    // Only a reference: the record has to outlive this object. The test below builds one per check
    // from the characters it holds until its end.
    const json& record;
    std::string name() const { return jstr(field(record, "uname")); }
    long long lv() const { return jint(field(record, "ulv")); }
};

// The player's own fighter, as the fights show it.
void isMe(const game::RoleRecord& role, const Me& me) {
    // Name, level and job together tie the fighter to the caller, so a fight written for one
    // character fails when another asks for it. The hit points are only checked to be above 0.
    EXPECT_EQ(role.name, me.name());
    EXPECT_EQ(role.lv, me.lv());
    EXPECT_EQ(role.job, jint(field(me.record, "ujob")));
    EXPECT_GT(role.hp, 0);
}

// A fight to replay, or (a sweep) only its outcome.
void battleLog(const json& v, const Me& me, bool replayed = true) {
    // Reads the log through the client's reader and takes the first fighter on the own side as the
    // player. With replayed false the turns have to be empty: a sweep that carried turns fails
    // just as a fight without them does.
    auto log = game::BattleLogRecord::from(v);
    // An ASSERT_ leaves only this function, and the caller carries on. It is needed here because
    // own[0] is read below.
    ASSERT_FALSE(log.own.empty()) << v.dump().substr(0, 200);
    ASSERT_FALSE(log.enemies.empty());
    EXPECT_EQ(log.turns.empty(), !replayed);
    isMe(log.own[0], me);
    for (const auto& e : log.enemies) EXPECT_FALSE(e.name.empty());
}

// A guild's list rows: each names its guild.
void guildRows(const json& list) {
    // Used for search results and for the list a player without a guild gets. The member count may
    // equal the maximum, so a full guild passes.
    auto rows = game::ClubListRow::listFrom(list);
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) EXPECT_TRUE(r.cid > 0 && !r.cname.empty() && r.maxcount >= r.count) << r.cname;
}

// The membership and the guild of an answer 1: one guild.
void guildRecords(const json& p) {
    // at() counts from 1, so position 1 is the result code, 2 the membership and 3 the guild. The
    // shared cid shows that the two records belong together.
    auto membership = game::ClubRecord::from(at(p, 2));
    auto guild = game::ClubInfoRecord::from(at(p, 3));
    EXPECT_GT(guild.cid, 0);
    EXPECT_EQ(membership.cid, guild.cid);
    EXPECT_FALSE(guild.cname.empty());
    EXPECT_GE(guild.clv, 1);
}

// Serves all the fighting functions, because the reply's own type says what its log holds: the two
// types named below carry a report of time away, and the rest a battle to replay.
void fight(const json& p, const Me& me) {
    auto reply = game::FightReply::from(at(p, 2));
    if (reply.type == "rework" || reply.type == "pvequick") {
        auto report = game::OfflineReportRecord::from(reply.log);
        EXPECT_GT(report.offlinetime, 0);
        EXPECT_EQ(report.mapid, jint(field(me.record, "nowmid"))) << "the map the header names";
        // The report's old level has to be the one in the caller's record. The new level may equal
        // it, as a report need not bring a level.
        EXPECT_EQ(report.oldlv, me.lv());
        EXPECT_GE(report.newlv, report.oldlv);
    } else {
        battleLog(reply.log, me);
    }
}

// Takes player boards and the guild board alike: a row passes with either a player level or a
// guild level above 0, so a row that has neither is what fails.
void rankRows(const json& p, const Me&) {
    auto rows = game::RankRowRecord::listFrom(at(p, 2));
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        EXPECT_FALSE(r.uname.empty());
        EXPECT_TRUE(r.ulv > 0 || r.clv > 0) << r.uname;
    }
}

// The server's record of the player: the caller's own.
// A forge info: the server's clock, and a gear or an item on every tab.
void forgeInfo(const json& p, const Me&) {
    // Position 2 holds the whole offer. Both the plain forge queries and forged() come through
    // here, so a change to these expectations touches all of them.
    const auto f = game::ForgeInfo::from(at(p, 2));
    EXPECT_GT(f.forgets, 0) << "[2] forgets, the server clock";
    // The ?: binds more loosely than &&, so this reads as: for an item its id, otherwise a gear
    // that is present and has an id. The presence test has to stand in front of the dereference.
    EXPECT_TRUE(f.isItem() ? f.item > 0 : f.equip && f.equip->ceid > 0) << "the normal offer";
    EXPECT_TRUE(f.equip2 && f.equip2->ceid > 0) << "the orange offer";
    // The third offer is judged by advp instead of ceid, unlike the two before it.
    EXPECT_TRUE(f.equip3 && f.equip3->advp > 0) << "the artifact offer";
}

// A forge: the new forge info and what it made.
void forged(const json& p, const Me& me) {
    // A forge answers with the next offer at position 2, in the same shape as a plain query, and
    // the thing made at position 3.
    forgeInfo(p, me);
    const auto made = game::ForgeOffer::from(at(p, 3));
    EXPECT_TRUE(made.isItem() ? made.item > 0 : made.equip && made.equip->ceid > 0) << "[3] the result";
}

void uinfo(const json& rec, const Me& me) {
    // Stops before the field lookups if the record is no object, and prints only the first 200
    // characters, since a record can be long.
    ASSERT_TRUE(rec.is_object()) << rec.dump().substr(0, 200);
    // The id, name and level must equal those stored for the caller. This is what catches a reply
    // file with one character's values written in where placeholders belong.
    EXPECT_EQ(jint(field(rec, "uid")), jint(field(me.record, "uid")));
    EXPECT_EQ(jstr(field(rec, "uname")), me.name());
    EXPECT_EQ(jint(field(rec, "ulv")), me.lv());
}

// Event banners: each listed one names an event and a picture the client takes.
void banners(const json& list) {
    // A banner without a picture is accepted; one that names a picture must name it in a form the
    // client can use.
    auto rows = game::EventBannerRecord::listFrom(list);
    ASSERT_FALSE(rows.empty());
    for (const auto& b : rows)
        EXPECT_TRUE(b.said > 0 && (b.imgs.empty() || game::bannerImageKeyUsable(b.imgs))) << b.said;
}

// The daily shop: goods ids that decode into offers with a tile.
void shopGoods(const json& p, const Me&) {
    const auto r = game::ShopReply::from(at(p, 2));
    ASSERT_FALSE(r.goods.empty());
    std::size_t drawn = 0;
    // An id that does not decode gives r == 0. Such ids are tolerated as long as one offer on the
    // page can be drawn: of four ids with one bad, drawn is 3 and the check passes.
    for (long long id : r.goods) drawn += game::decodeGoods(id).r != 0 ? 1 : 0;
    EXPECT_GT(drawn, 0u);
}

// The secret shop: records of items with a cost kind.
void secretShop(const json& p, const Me&) {
    const auto records = game::recordsFrom<game::SecretShopRecord>(at(p, 2));
    ASSERT_FALSE(records.empty());
    for (const auto& r : records) {
        EXPECT_GT(r.itemid, 0) << r.index;
        // The cost kind has to be one the client has a name for; an unknown number gives an empty
        // name and fails.
        EXPECT_FALSE(game::costTypeName(r.ctype).empty()) << r.index;
    }
}

// A list of objects, each with the given field present.
void objects(const json& list, const char* key) {
    // Checks the shape, not the amount: an empty array passes, since the loop then has nothing to
    // look at.
    ASSERT_TRUE(list.is_array()) << list.dump().substr(0, 200);
    for (const auto& o : list) EXPECT_FALSE(game::absent(field(o, key))) << key << " in " << o.dump();
}

// Runes, as many as a draw brings.
void runes(const std::vector<game::ItemGain>& entries, std::size_t n) {
    // Each rune comes as an entry of its own with count 1, so n is the number of entries and not a
    // sum of counts. Two equal runes have to be listed twice.
    ASSERT_EQ(entries.size(), n);
    for (const auto& e : entries) {
        EXPECT_TRUE(e.itemid >= 1000 && game::runeGrade(e.itemid) >= 1) << e.itemid;
        EXPECT_EQ(e.count, 1);
    }
}

using Check = std::function<void(const json& payload, const Me& me)>;

// What the client reads from each game function's successful reply.
const std::map<std::string, Check>& checks() {
    // Built on the first call and kept until the program ends, so iterators and references into it
    // stay valid. The key is the function name, which is also the reply file's name without its
    // extension. A nullptr entry means that the general checks on the reply are enough; a function
    // with no entry at all fails its test.
    static const std::map<std::string, Check> c = {
        {"TopClub", rankRows},
        {"TopFaShi", rankRows},
        {"TopLieRen", rankRows},
        {"TopUlv", rankRows},
        {"TopZhanLi", rankRows},
        {"TopZhanShi", rankRows},
        {"getPvprank", rankRows},
        {"TopTop",
         [](const json& p, const Me& me) {
             ASSERT_TRUE(at(p, 2).is_array());
             // Position 2 holds several boards. Each is wrapped as [1, board], so that rankRows()
             // finds its rows at position 2, just as in the reply of a single board.
             for (const auto& board : at(p, 2)) rankRows(json::array({1, board}), me);
         }},
        {"buyPvb", [](const json& p, const Me& me) { uinfo(at(p, 2), me); }},
        {"buyPvp", [](const json& p, const Me& me) { uinfo(at(p, 2), me); }},
        {"login", [](const json& p, const Me& me) { uinfo(at(p, 3), me); }},
        {"getUinfo", [](const json& p, const Me& me) { uinfo(at(p, 3), me); }},
        {"loginAccount",
         [](const json& p, const Me&) {
             EXPECT_FALSE(jstr(at(p, 2)).empty());
             auto key = game::UidKey::from(at(p, 3));
             // An account with one character gets its key directly and is done here. With several,
             // the reply lists the characters to choose from, and each is compared with its stored
             // record below.
             if (!key.isList()) {
                 EXPECT_FALSE(key.key().empty());
                 return;
             }
             const json characters = readJson(kData / "characters.json");
             for (const auto& c : key.characters()) {
                 SCOPED_TRACE(c.uid);
                 // Has to stop here when the id is missing: characters is const, and [] on a const
                 // JSON object must not be used with a key it does not hold.
                 ASSERT_TRUE(characters.contains(c.uid)) << "a character the server has no record of";
                 const json& rec = characters[c.uid];
                 // The choice shows what the game then shows.
                 EXPECT_EQ(c.summary.uname, jstr(field(rec, "uname")));
                 EXPECT_EQ(c.summary.ulv, jint(field(rec, "ulv")));
                 EXPECT_EQ(c.summary.ujob, jint(field(rec, "ujob")));
                 EXPECT_EQ(c.summary.vip, jint(field(rec, "vip")));
                 EXPECT_EQ(c.summary.zhanli, jnum(field(rec, "zhanli")));
             }
         }},
        {"getBag",
         [](const json& p, const Me&) {
             auto bag = game::BagReply::from(p);
             // The list is optional in the record, so its presence is checked before the loop
             // dereferences it. A bag that is present but empty passes.
             ASSERT_TRUE(bag.equips);
             for (const auto& g : *bag.equips) EXPECT_GT(g.ceid, 0);
         }},
        {"getEquip",
         [](const json& p, const Me&) {
             ASSERT_TRUE(at(p, 2).is_object());
             // The result is dropped on purpose: the call is there to run the client's reader over
             // the object, while the lines below look at the raw texts.
             game::EquipInfoRecord::from(at(p, 2));
             // Each fight mode has its own comma-separated skill list, and a text such as
             // "1,2,3,4" splits into the four slots expected.
             for (const char* mode : {"skill", "pvpskill", "cvcskill", "bossskill"})
                 EXPECT_EQ(game::splitText(jstr(field(at(p, 2), mode)), ',').size(), 4u) << mode << ": four slots";
             // One learned class skill per medal star, up to five.
             EXPECT_LE(game::splitText(jstr(field(at(p, 2), "seniorskill")), ',').size(), 5u);
         }},
        {"setEquip",
         [](const json& p, const Me& me) {
             EXPECT_FALSE(jstr(at(p, 2)).empty()) << "[2] the worn gear's props";
             uinfo(at(p, 3), me);
         }},
        {"lockEquip",
         [](const json& p, const Me&) {
             EXPECT_FALSE(jstr(at(p, 2)).empty());
             // Compared as JSON values, so the lock has to be a number: true is not equal to 1
             // here.
             EXPECT_TRUE(at(p, 3) == 0 || at(p, 3) == 1) << "[3] the lock";
         }},
        {"sellEquip", [](const json& p, const Me&) { EXPECT_GT(game::GearSaleRecord::from(p).gold, 0); }},
        {"sellEquipByStar", [](const json& p, const Me&) { EXPECT_GT(game::StarSaleRecord::from(p).sold, 0); }},
        {"getForgeInfonew", forgeInfo},
        {"resetForgenew", forgeInfo},
        {"resetForgenew2", forgeInfo},
        {"dazaoForgeEquip", forged},
        {"dazaoForgeEquip2", forged},
        {"delEquipnew",
         [](const json& p, const Me&) {
             EXPECT_GT(jint(at(p, 2)), 0) << "[2] the smelt points";
             // Entries count from 1, hence i <= count. The gear of a bonus entry sits at its
             // second position, which makes three nested at() calls: the list, the entry, the
             // gear. With no bonus gear the loop does not run.
             for (std::size_t i = 1; i <= game::count(at(p, 3)); ++i)
                 EXPECT_GT(game::GearRecord::from(at(at(at(p, 3), i), 2)).ceid, 0) << "[3] bonus gear " << i;
             for (const auto& item : game::recordsFrom<game::RewardEntry>(at(p, 5))) EXPECT_GT(item.itemid, 0);
         }},
        {"getBagBuff",
         [](const json& p, const Me&) {
             auto timed = game::timedItemsFrom(p);
             // The number two is tied to the data file: one item held twice with different end
             // times shows that the reader keeps the two apart instead of merging them.
             ASSERT_EQ(timed.size(), 2u) << "two end times of one item";
             EXPECT_EQ(timed[0].itemid, timed[1].itemid);
             EXPECT_NE(timed[0].endts, timed[1].endts);
         }},
        {"buyBag", [](const json& p, const Me& me) {
             // The bag must be ten larger than in the caller's stored record: a record with 50
             // needs a reply with 60. The record is not updated between requests, so asking again
             // gives the same expectation.
             EXPECT_EQ(jint(field(at(p, 2), "bag")), jint(field(me.record, "bag")) + 10);
         }},
        {"upEquip", [](const json& p, const Me&) { EXPECT_GT(game::GearRecord::from(at(p, 2)).uplv, 0); }},
        {"openSock",
         [](const json& p, const Me&) {
             EXPECT_GT(jint(at(p, 2)), 0) << "[2] the sockets drilled";
             // Costs are listed as rewards with a negative count, so an entry that gives something
             // to the player fails here.
             for (std::size_t i = 1; i <= game::count(at(p, 3)); ++i)
                 EXPECT_LT(game::RewardEntry::from(at(at(p, 3), i)).count, 0) << "a cost";
         }},
        {"onGem",
         [](const json& p, const Me&) { EXPECT_TRUE(game::socketAt(game::GearRecord::from(at(p, 2)), 2).gem); }},
        {"offGem", [](const json& p, const Me&) { EXPECT_GT(game::GearRecord::from(at(p, 2)).eid, 0); }},
        {"upGemnew",
         [](const json& p, const Me&) {
             // Position 2 tells how the upgrade went, and position 3 changes its meaning with it:
             // a jewel id after 1, fortune points after 2. Any other value fails.
             if (jint(at(p, 2)) == 1)
                 EXPECT_TRUE(game::isJewel(jint(at(p, 3))));
             else
                 EXPECT_EQ(jint(at(p, 2)), 2) << "a failure, [3] the fortune points";
         }},
        {"upGemnew1",
         [](const json& p, const Me&) { EXPECT_GT(game::count(at(p, 2)) * game::count(at(p, 3)), 0u); }},
        {"downGem", [](const json& p, const Me&) { EXPECT_GT(game::count(at(p, 2)), 0u); }},
        {"getShopnew1", shopGoods},
        {"resetShop1", shopGoods},
        {"getShopSM", secretShop},
        {"resetShopSM", secretShop},
        {"buyEquip",
         [](const json& p, const Me& me) {
             // The result code picks the layout: 1 brings a gear record and the player's updated
             // record, 2 a single bought entry with its price.
             if (jint(at(p, 1)) == 1) {
                 EXPECT_GT(game::GearRecord::from(at(p, 2)).ceid, 0) << "[2] the gear bought";
                 uinfo(at(p, 3), me);
                 return;
             }
             ASSERT_EQ(jint(at(p, 1)), 2);
             const auto b = game::BoughtEntry::from(at(p, 2));
             // An entry with itemid 6 carries a gear, so its real id is the gear's ceid; for other
             // entries the itemid itself is checked.
             EXPECT_GT(b.entry.itemid == 6 ? b.entry.gear.ceid : b.entry.itemid, 0);
             EXPECT_GT(b.price, 0);
             EXPECT_TRUE(b.buytype == 1 || b.buytype == 2);
         }},
        {"buyEquipNew",
         [](const json& p, const Me& me) {
             // The reward list must not be empty, and the player's record after the purchase has
             // to be the caller's own.
             EXPECT_FALSE(game::rewardEntries(at(p, 2)).empty());
             uinfo(at(p, 3), me);
         }},
        {"getGuideInfo", [](const json& p, const Me&) { ASSERT_TRUE(at(p, 2).is_object()); }},
        {"setSeniorTask",
         [](const json& p, const Me&) { EXPECT_TRUE(game::seniorClass(game::SeniorTaskRecord::from(at(p, 2)).senior)); }},
        {"getSeniorTask",
         [](const json& p, const Me&) {
             auto claim = game::SeniorClaimReply::from(p);
             EXPECT_TRUE(game::seniorClass(claim.senior));
             EXPECT_FALSE(claim.rewards.empty());
         }},
        {"resetSeniorTask", nullptr},
        {"getUserSeniorSkill",
         [](const json& p, const Me&) { EXPECT_EQ(game::seniorSkillIds(at(p, 2)).size(), 5u) << "five class skills"; }},
        {"upgradeSeniorStar",
         [](const json& p, const Me& me) {
             // One star more than in the caller's stored record: with seniorstar 2 the reply has
             // to say 3. The value must therefore depend on who is asking.
             EXPECT_EQ(game::SeniorStarReply::from(p).star, jint(field(me.record, "seniorstar")) + 1);
         }},
        {"upgradeSeniorSkill",
         [](const json& p, const Me&) { EXPECT_FALSE(game::SeniorMasteryReply::from(p).lists[0].empty()); }},
        {"changeUserSenior",
         [](const json& p, const Me&) { EXPECT_TRUE(game::seniorClass(game::SeniorChangeReply::from(p).senior)); }},
        {"pve", fight},
        {"pvb", fight},
        {"pvt", fight},
        {"pva", fight},
        {"pvp", fight},
        {"pvequick", fight},
        {"pvbQuick",
         [](const json& p, const Me& me) {
             // A sweep keeps the layout of a fight but has no turns, which the false asks for. The
             // fighters are still checked, and so is that the sweep brought gold.
             const json log = game::FightReply::from(at(p, 2)).log;
             battleLog(log, me, false);
             EXPECT_GT(game::BattleLogRecord::from(log).gold, 0);
         }},
        {"getFriendBattleLog", [](const json& p, const Me& me) { battleLog(at(p, 2), me); }},
        {"getMyCbLog", [](const json& p, const Me& me) { battleLog(at(p, 2), me); }},
        {"getSysPvtOpen",
         [](const json& p, const Me&) {
             // The type is checked apart from the range, so that a number sent as text is reported
             // as such.
             EXPECT_TRUE(at(p, 2).is_number_integer()) << "[2] the highest difficulty open";
             EXPECT_GE(jint(at(p, 2)), 1);
             EXPECT_LE(jint(at(p, 2)), 3);
             EXPECT_TRUE(at(p, 3).is_string() && !jstr(at(p, 3)).empty()) << "[3] the text of a closed difficulty";
         }},
        {"getMyPvtInfo",
         [](const json& p, const Me&) {
             ASSERT_TRUE(at(p, 2).is_object());
             auto s = game::TowerStateRecord::from(at(p, 2));
             EXPECT_TRUE(game::hasFloor(s.maxtid1));
             // The fought floors are kept as text. stoll() throws on text that does not start with
             // a number, which also fails the test.
             for (const auto& tid : s.fought()) EXPECT_TRUE(game::hasFloor(std::stoll(tid))) << tid;
         }},
        {"getPvtRank",
         [](const json& p, const Me& me) {
             // Each row has to name a floor that exists, and one row has to carry the caller's
             // name, so the board cannot be the same fixed list for all characters.
             ASSERT_TRUE(at(p, 2).is_array());
             bool mine = false;
             for (const auto& e : at(p, 2)) {
                 auto entry = game::TowerRankEntry::from(e);
                 EXPECT_TRUE(game::hasFloor(entry.tid));
                 mine = mine || entry.uname == me.name();
             }
             EXPECT_TRUE(mine) << "the player holds a floor";
         }},
        {"pvtQuickAll",
         [](const json& p, const Me&) {
             auto sweep = game::SweepResult::from(at(p, 2));
             // An empty sweep would make the loop below pass without looking at a floor, so it is
             // ruled out first.
             ASSERT_FALSE(sweep.log.empty());
             for (const auto& f : sweep.log) EXPECT_TRUE(game::hasFloor(f.tid));
         }},
        {"getMyPvaInfo",
         [](const json& p, const Me&) {
             auto a = game::AbyssInfoRecord::from(at(p, 2));
             EXPECT_GT(a.level, 0);
             EXPECT_FALSE(a.bname.empty());
             EXPECT_FALSE(a.items.empty());
         }},
        {"getPvaRank",
         [](const json& p, const Me& me) {
             ASSERT_TRUE(at(p, 2).is_array());
             bool mine = false;
             for (const auto& r : at(p, 2)) {
                 auto climber = game::AbyssClimberRecord::from(r);
                 EXPECT_GT(climber.level, 0);
                 // Name and level have to match in the same row; the right name beside another
                 // character's level does not count.
                 mine = mine || (climber.uname == me.name() && climber.ulv == me.lv());
             }
             EXPECT_TRUE(mine) << "the player's own row";
         }},
        {"getpvp",
         [](const json& p, const Me& me) {
             // Position 2 lists the rivals and position 3 is the caller's own entry. Only that one
             // is compared with the stored record.
             auto rivals = game::ArenaEntryRecord::listFrom(at(p, 2));
             ASSERT_FALSE(rivals.empty());
             auto own = game::ArenaEntryRecord::from(at(p, 3));
             EXPECT_EQ(own.uname, me.name());
             EXPECT_EQ(own.ulv, me.lv());
         }},
        {"getPvpNew",
         [](const json& p, const Me&) {
             // The season record is looked at only for result 1, while position 3 must be an array
             // whatever the result is.
             if (jint(at(p, 1)) == 1) {
                 EXPECT_GT(game::SeasonRecord::from(at(p, 2)).seasonts, 0);
             }
             EXPECT_TRUE(at(p, 3).is_array()) << "the arena's own card";
         }},
        {"getUserCbBattle",
         [](const json& p, const Me&) {
             // Result 2 means that no match is on yet, and position 2 then carries the time waited
             // for. Otherwise the same position holds the match, and its opponent must have a
             // name.
             if (jint(at(p, 1)) == 2) {
                 EXPECT_GT(game::WaitingRecord::from(at(p, 2)).nts, 0);
             } else {
                 EXPECT_FALSE(game::MatchRecord::from(at(p, 2)).opponent.uname2.empty());
             }
         }},
        {"getMyCbList",
         [](const json& p, const Me&) {
             ASSERT_TRUE(at(p, 2).is_array());
             // An empty history is fine, but a listed fight needs an id above 0.
             for (const auto& e : at(p, 2)) EXPECT_GT(jint(game::CbFightEntry::from(e).logid), 0);
         }},
        {"getCbRankTop10",
         [](const json& p, const Me& me) {
             // Looks for the caller by name among the rows, so the reply has to place the asking
             // character on the board.
             ASSERT_TRUE(at(p, 2).is_array());
             bool mine = false;
             for (const auto& r : at(p, 2)) mine = mine || game::CbTopRow::from(r).uname == me.name();
             EXPECT_TRUE(mine) << "the player's own row";
         }},
        {"getCfgCbGift",
         [](const json& p, const Me&) {
             ASSERT_TRUE(at(p, 2).is_array());
             for (const auto& line : at(p, 2)) EXPECT_TRUE(line.is_string());
         }},
        {"getUserBuff",
         [](const json& p, const Me&) {
             auto buffs = game::buffListFrom(at(p, 2));
             // The reader gives no list when the reply has the wrong shape, which is different
             // from an empty list: no active buffs is a valid answer.
             ASSERT_TRUE(buffs);
             for (const auto& b : *buffs) EXPECT_GT(b.endts, 0) << b.name;
         }},
        {"getFuwenInfo", [](const json& p, const Me&) { EXPECT_GT(game::FuwenInfo::from(p).pieces, 0); }},
        {"buyFuwenOnce", [](const json& p, const Me&) { runes(game::RuneEntries::from(p).entries, 1); }},
        {"buyFuwenTen", [](const json& p, const Me&) { runes(game::RuneEntries::from(p).entries, 11); }},
        {"getFuwenByLevel",
         [](const json& p, const Me&) {
             // At most five runes, all of the same grade as the first. With none held the loop
             // body does not run, so front() is not called on an empty list.
             const auto held = game::RunesOfGrade::from(p).runes;
             EXPECT_LE(held.size(), 5u);
             for (long long id : held) EXPECT_EQ(game::runeGrade(id), game::runeGrade(held.front())) << id;
         }},
        {"upgradeFuwen1",
         [](const json& p, const Me&) {
             const auto r = game::FusionReply::from(p);
             // Needed before front() is used in both branches below.
             ASSERT_FALSE(r.rewards.empty());
             // On success the first reward is the new rune, one entry with count 1; otherwise it
             // is the pieces given back. The rewards after the first are not checked.
             if (r.result == 1)
                 runes({r.rewards.front()}, 1);
             else
                 EXPECT_EQ(r.rewards.front().itemid, game::kRunePiece) << "not fused: pieces";
         }},
        {"exchangeFuwen",
         [](const json& p, const Me&) {
             const auto r = game::RuneEntries::from(p);
             // The pieces spent appear among the entries with a positive count, unlike the socket
             // costs above, which are negative. Their position in the list does not matter.
             EXPECT_TRUE(std::any_of(r.entries.begin(), r.entries.end(),
                                     [](const game::ItemGain& e) { return e.itemid == game::kRunePiece && e.count > 0; }))
                 << "the pieces spent";
         }},
        {"getUserAllSkill",
         [](const json& p, const Me& me) {
             auto learnt = game::learntSkillIds(p);
             ASSERT_FALSE(learnt.empty());
             const long long job = jint(field(me.record, "ujob")), cls = jint(field(me.record, "senior"));
             if (job == 0) return;  // no character made yet
             for (long long sid : learnt) {
                 // The owner is the skill's base id without its last two digits: a base id of 1204
                 // gives 1204 / 100 = 12, which has to be the character's job or its class.
                 const long long owner = game::skillBase(sid) / 100;
                 EXPECT_TRUE(owner == job || owner == cls) << sid << ": a skill of the character's job or class";
             }
         }},
        // Asked without a list, the setters hand back none; the PvE one the player's power.
        {"setSkill",
         [](const json& p, const Me& me) {
             auto reply = game::SkillSetReply::from(p);
             EXPECT_TRUE(reply.accepted.empty());
             // The power comes from the caller's record, so a fixed number in the reply file would
             // fail for a character with another one.
             EXPECT_EQ(reply.power, jnum(field(me.record, "zhanli")));
         }},
        {"setPvpSkill", [](const json& p, const Me&) { EXPECT_TRUE(game::SkillSetReply::from(p).accepted.empty()); }},
        {"setCvcSkill", [](const json& p, const Me&) { EXPECT_TRUE(game::SkillSetReply::from(p).accepted.empty()); }},
        {"setBossSkill", [](const json& p, const Me&) { EXPECT_TRUE(game::SkillSetReply::from(p).accepted.empty()); }},
        {"getMyClub",
         [](const json& p, const Me&) {
             // Result 1 is a player with a guild, with membership and guild records. For other
             // results position 2 lists guilds instead.
             if (jint(at(p, 1)) == 1)
                 guildRecords(p);
             else
                 guildRows(at(p, 2));
         }},
        {"joinClub", [](const json& p, const Me&) { guildRecords(p); }},
        {"createClub",
         [](const json& p, const Me& me) {
             guildRecords(p);
             // The new guild is named after the caller: a character called Tester has to get
             // "Tester's Band".
             EXPECT_EQ(game::ClubInfoRecord::from(at(p, 3)).cname, me.name() + "'s Band");
         }},
        {"findClub", [](const json& p, const Me&) { guildRows(at(p, 2)); }},
        {"getClubRank",
         [](const json& p, const Me&) {
             auto rows = game::ClubRankRow::listFrom(at(p, 2));
             // Both a guild name and a player name are required in each row, so an empty board is
             // ruled out here before the loop.
             ASSERT_FALSE(rows.empty());
             for (const auto& r : rows) EXPECT_TRUE(r.cid > 0 && !r.cname.empty() && !r.uname.empty()) << r.cname;
         }},
        {"getCvcInfo", [](const json& p, const Me&) { EXPECT_GT(jnum(at(p, 3)), 0) << "the countdown"; }},
        {"getServerTime", [](const json& p, const Me&) { EXPECT_GT(jnum(at(p, 2)), 1.7e9) << "a Unix time"; }},
        {"getRandName", [](const json& p, const Me&) { EXPECT_FALSE(jstr(at(p, 2)).empty()); }},
        {"getTradeCodeNew", [](const json& p, const Me&) { EXPECT_GT(jint(at(p, 2)), 0); }},
        {"friendReqlist", [](const json& p, const Me&) { objects(at(p, 2), "uname"); }},
        {"getChatRecent",
         [](const json& p, const Me& me) {
             auto players = game::PlayerSummary::listFrom(at(p, 2));
             // players[0] is read next, so an empty list has to end the check here.
             ASSERT_FALSE(players.empty());
             EXPECT_EQ(players[0].uname, me.name()) << "the player's own line";
             for (const auto& pl : players) EXPECT_GT(pl.ulv, 0) << pl.uname;
         }},
        {"getPvpDetail",
         [](const json& p, const Me& me) {
             // The reader takes the whole payload, because the card, the gear props and the worn
             // gear lie at different places in it.
             auto profile = game::PvpProfileRecord::from(p);
             const auto& card = profile.uinfo;
             // The uid asked for comes back, so that the profile knows the answer is its own.
             EXPECT_FALSE(field(at(p, 2), "uid").is_null());
             // A profile with gear props lists its worn gear, one per slot.
             EXPECT_EQ(profile.uequip.ep.empty(), profile.uequips.empty()) << card.uname;
             // Only the caller's own card (for a uid it does not list) may be of a player yet unnamed.
             EXPECT_TRUE(!card.uname.empty() || me.name().empty());
         }},
        {"getAllChenghao", [](const json& p, const Me&) { EXPECT_FALSE(game::ownedTitleIds(at(p, 2)).empty()); }},
        {"setChenghao", nullptr},
        {"getUserSig", [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_string()); }},
        {"setUserSig", nullptr},
        {"getMyIssuesInfo", [](const json& p, const Me&) { objects(at(p, 2), "issid"); }},
        {"getGiftInfoNew", [](const json& p, const Me&) { objects(at(p, 2), "id"); }},
        {"getPartner",
         [](const json& p, const Me&) {
             // Every hero is listed: each has an id of its own.
             EXPECT_EQ(game::partnerListFrom(at(p, 2)).size(), game::count(at(p, 2)));
         }},
        {"setPartnerEquip",
         [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_string()) << "the hero's gear props"; }},
        {"upPartner", [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_string()) << "the bonus on offer"; }},
        {"upPartnerTen",
         [](const json& p, const Me&) { EXPECT_FALSE(game::CultivationBatch::from(p).results.empty()); }},
        {"skillzhuanjingTen",
         [](const json& p, const Me&) { EXPECT_FALSE(game::GrowthBatch::from(p).results.empty()); }},
        {"getoldzhuanjing", [](const json& p, const Me&) { EXPECT_EQ(game::count(at(p, 2)), 5u); }},
        {"getPartnerskill", [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_string()) << "the new skills"; }},
        {"getRenameTsLeft", [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_number()) << "the cooldown"; }},
        {"getServiceInfo", [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_object()); }},
        {"getMyPktime", [](const json& p, const Me&) { EXPECT_TRUE(field(at(p, 2), "pkleft").is_number()); }},
        {"getGiftActivity3", [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_object()); }},
        {"resetPvt", [](const json& p, const Me&) { EXPECT_FALSE(jstr(at(p, 2)).empty()); }},
        {"checkServiceOpen", [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_number()); }},
        {"viewGuide", [](const json& p, const Me&) { EXPECT_TRUE(at(p, 2).is_number()); }},
        {"getGiftActivity", [](const json& p, const Me&) { banners(at(p, 2)); }},
        {"getGiftActivity2", [](const json& p, const Me&) { banners(at(p, 2)); }},
        {"checkActOpen2", nullptr},
        {"getMyBuildInfo",
         [](const json& p, const Me&) {
             auto r = game::ManorBuildRecord::from(at(p, 2));
             EXPECT_FALSE(r.bname.empty());
             // Building types count from 1 up to and including kManorBuildings, and each needs a
             // level in the record.
             for (int type = 1; type <= game::kManorBuildings; ++type) EXPECT_TRUE(r.hasLevel(type)) << type;
         }},
        // A result alone.
        {"getMapAllInfo", nullptr},
        {"setClubZhanli", nullptr},
        {"getUserSeniorTask1", nullptr},
        {"cleanMyPktime", nullptr},
        {"cleanMyPvttime", nullptr},
        {"closeIssue", nullptr},
        {"logout", nullptr},
        {"logreport", nullptr},
        {"mailToFriendBattleLog", nullptr},
        {"reqFriend", nullptr},
        {"matchcb", nullptr},
        {"setAutoSell", nullptr},
        {"setPartner", nullptr},
        {"comfirmPartner", nullptr},
        {"comfirmzhuanjing", nullptr},
        {"changeUname", nullptr},
        {"changePname", nullptr},
        {"submitIssue", nullptr},
        {"useItems", [](const json& p, const Me&) { EXPECT_GT(game::MedalPotionReply::from(p).used, 0); }},
        {"openGem",
         [](const json& p, const Me&) {
             // Opening may yield nothing, so an empty list passes; whatever is yielded has to be a
             // jewel.
             for (long long id : game::openedJewels(p)) EXPECT_TRUE(game::isJewel(id)) << id;
         }},
        {"upgradeSkill",
         [](const json& p, const Me&) {
             const auto r = game::RuneUseReply::from(p);
             // Both skill lists must come out filled, whichever of the two forms the reply uses
             // for them.
             EXPECT_FALSE(r.userSkill.empty());
             EXPECT_FALSE(r.userBossSkill.empty()) << "a list of ids reads as the texts do";
         }},
        {"useActItem", [](const json& p, const Me&) { EXPECT_FALSE(game::rewardEntries(at(p, 2)).empty()); }},
        {"useBuff", nullptr},
        {"useItem", nullptr},
        {"setUinfo", nullptr},
    };
    return c;
}

// Lists the names that the parameterized test runs over. Files in subdirectories and files without
// the .json extension are left out.
std::vector<std::string> replyFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kData / "game"))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // The order in which a directory is listed is not specified. Sorting keeps the number gtest
    // gives each function the same from one run to the next.
    std::sort(out.begin(), out.end());
    return out;
}

// The largest number of replies answered in turn anywhere in a reply file.
std::size_t turns(const json& v) {
    // A plain reply counts as 1. For cases {"solo": a reply, "party": two replies in turn} with a
    // plain default, the result is max(1, 1, 2, 1) = 2. The function calls itself for cases and
    // the default, because each may hold a list of its own.
    std::size_t n = 1;
    if (v.is_object() && v.contains("replies")) n = std::max<std::size_t>(n, v["replies"].size());
    if (v.is_object() && v.contains("cases"))
        for (const auto& c : v["cases"]) n = std::max(n, turns(c));
    if (v.is_object() && v.contains("default")) n = std::max(n, turns(v["default"]));
    return n;
}

// Escapes everything but letters and digits, which is more than needed but always decodes to the
// same text: '[' is 0x5B and becomes "%5B".
std::string encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes of non-ASCII names, 0x80 and above, are valid for isalnum() and give
    // table indexes from 0 to 15.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The parameter is a function name from replyFiles(). Each instance starts a server of its own, so
// replies given in turn begin with the first one whatever ran before.
class RecordedReplies : public ::testing::TestWithParam<std::string> {};

// Each function is asked by every character as often as its file answers in
// turn (and, for replies chosen by a parameter, once with each case's value).
TEST_P(RecordedReplies, EveryCharacterReadsEachReplyThroughTheClientsReaders) {
    const std::string func = GetParam();
    auto check = checks().find(func);
    // Makes a new reply file fail until it has an entry in checks(), and stops before the iterator
    // is dereferenced below.
    ASSERT_NE(check, checks().end()) << "game/" << func << ".json has no entry in the table of readers";
    const json file = readJson(kData / "game" / (func + ".json"));
    const json characters = readJson(kData / "characters.json");

    // Parameters to ask with: those that choose a case, or none.
    std::vector<json> params = {json::array()};
    // value() gives "" when there is no "by", so files chosen by uid or not at all keep the single
    // empty parameter.
    if (file.is_object() && file.value("by", "").rfind("param", 0) == 0) {
        // "param2" without its first five characters is "2", so n is 2: the second parameter
        // chooses the case. For the key "solo" the array becomes ["local", "solo"], with n - 1
        // fillers in front.
        const std::size_t n = std::stoul(file["by"].get<std::string>().substr(5));
        params.clear();
        // A name meant to match no case, so that the default reply is read as well.
        std::vector<std::string> keys = {"nobody"};
        for (const auto& [key, reply] : file["cases"].items()) keys.push_back(key);
        for (const auto& key : keys) {
            json p = json::array();
            for (std::size_t i = 1; i < n; ++i) p.push_back("local");
            p.push_back(key);
            params.push_back(p);
        }
    }
    // The account login is the one function here that is asked without a character, so its body
    // has cmd=g and no uid.
    const bool preLogin = func == "loginAccount";
    localserver::LocalServer server(localserver::Options{});
    server.start();
    httplib::Client http("127.0.0.1", server.httpPort());
    for (const auto& [uid, record] : characters.items()) {
        // Before sign-in the request does not say which character asks, so further rounds would
        // send the same bodies again. The first character still goes through all parameters and
        // turns.
        if (preLogin && uid != characters.begin().key()) break;  // asked before a character is chosen
        for (const json& param : params)
            for (std::size_t turn = 0; turn < turns(file); ++turn) {
                SCOPED_TRACE(func + " for " + uid + " " + param.dump() + " turn " + std::to_string(turn + 1));
                std::string body = preLogin ? "cmd=g&ver=3.4.0&func=" + func
                                            : "cmd=c&ver=3.4.0&func=" + func + "&uid=" + uid + "&uidkey=k";
                // Without parameters an empty object is sent, not the empty array that stands for
                // them in the list above.
                body += "&platform=local&param=" + encode(param.empty() ? "{}" : param.dump());
                auto res = http.Post("/game", body, "application/x-www-form-urlencoded");
                ASSERT_TRUE(res);
                ASSERT_EQ(res->status, 200) << res->body;
                const json envelope = json::parse(res->body, nullptr, false);
                ASSERT_TRUE(envelope.is_array()) << res->body;
                // Position 1 of the outer array is the transport status and position 2 the
                // payload. A refusal by the game still has status 1 here and is told apart by the
                // payload's own result.
                ASSERT_EQ(jint(at(envelope, 1)), 1) << "the transport status";
                const json& payload = at(envelope, 2);
                // Searches the raw text, so a placeholder is found wherever it stands in the
                // reply, even in a field that no reader looks at.
                EXPECT_EQ(res->body.find("{{"), std::string::npos) << "a field left unfilled: " << res->body;
                // This reply is a number and not an array, so it has to be handled before the
                // array check below.
                if (func == "setUinfo") {
                    EXPECT_TRUE(payload.is_number()) << "the bare result";
                    continue;
                }
                ASSERT_TRUE(payload.is_array() && at(payload, 1).is_number()) << res->body;
                const long long result = jint(at(payload, 1));
                // A refusal has no records to read, so its text or number is checked and the
                // table's reader is skipped.
                if (result == 0) {
                    EXPECT_TRUE(at(payload, 2).is_string() || at(payload, 2).is_number()) << "a refusal's text";
                    continue;
                }
                // A wait (the farming fights' result 2) is a number of seconds.
                if (func == "pve" && result == 2) {
                    EXPECT_GT(jint(at(payload, 2)), 0);
                    continue;
                }
                // An empty function, from a nullptr in the table, is false here; such replies have
                // already passed the checks above. The record belongs to characters, which lives
                // until the test ends, so the reference in Me stays valid.
                if (check->second) check->second(payload, Me{record});
            }
    }
}

// Makes one test per reply file when the tests are registered. A file added to the directory is
// picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Data, RecordedReplies, ::testing::ValuesIn(replyFiles()));

// The server configuration: its server records read as the client reads them.
TEST(RecordedConfiguration, ServerRecordsReadAsTheClientReadsThem) {
    localserver::LocalServer server(localserver::Options{});
    server.start();
    httplib::Client http("127.0.0.1", server.httpPort());
    // The full list and the detail query give records of the same kind, so both go through the
    // same reader.
    for (const char* query : {"/config?func=serverlist", "/config?func=serverlistdetail&sids=1,2,3"}) {
        SCOPED_TRACE(query);
        auto res = http.Post(query, "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        const json reply = json::parse(res->body);
        // An empty list would let the loop pass without reading a record, so it counts as a
        // failure.
        ASSERT_TRUE(reply["serverlist"].is_array() && !reply["serverlist"].empty());
        for (const auto& r : reply["serverlist"]) {
            auto record = game::ServerRecord::from(r);
            EXPECT_GT(record.index, 0);
            EXPECT_FALSE(record.name.empty());
            // The address has to be that of this very server, whose port is only known once it
            // runs; a URL fixed in the data file would not match.
            EXPECT_EQ(record.url, server.hostUrl() + "/game");
        }
    }
    auto news = http.Post("/config?func=servernews", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(news);
    const json notice = json::parse(news->body)["news"];
    ASSERT_TRUE(notice.is_string());
    auto runs = game::parseRunNotation(notice.get<std::string>());
    // The parser gives no result for text it cannot read, so this comes before the list is looked
    // at. A notice that parses to no runs at all fails too.
    ASSERT_TRUE(runs) << "the notice's runs";
    EXPECT_FALSE(runs->empty());
}

}  // namespace
