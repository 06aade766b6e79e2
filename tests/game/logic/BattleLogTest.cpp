/*
 * Checks how a fight's log is read from loosely typed JSON and replayed tick by tick. Turns hold
 * entries, entries hold comma-separated action strings, and a cursor walks them and hands out the
 * actions that belong to one tick. A helper plays a log to its end and writes the ticks as short
 * strings, so a whole replay compares as one list. The last tests cover the effect of an action on
 * health and mana and the lookup of fighters by id.
 */
#include <gtest/gtest.h>

#include "src/Model/BattleLog.h"

namespace {

using game::BattleAction;
using game::BattleLogRecord;
using game::ReplayCursor;
using json = nlohmann::json;

// Wraps the action strings in the object form of a log entry, {"log": [...]}.
json entry(std::initializer_list<const char*> actions) {
    json log = json::array();
    for (const char* a : actions) log.push_back(a);
    return {{"log", log}};
}

// Ticks until the end; each tick's action codes joined by "+".
std::vector<std::string> ticks(const BattleLogRecord& log, int limit = 100) {
    ReplayCursor c;
    c.start(log);
    std::vector<std::string> out;
    // The limit stops a cursor that never reports the end, so a broken replay fails the comparison
    // instead of hanging the run.
    for (int i = 0; i < limit; ++i) {
        bool over = false;
        auto actions = c.step(log, over);
        std::string s;
        for (const auto& a : actions) s += (s.empty() ? "" : "+") + std::to_string(a.action.code);
        // The final step can carry actions and the end at once, so its codes are written before
        // the end mark. An empty tick before the end shows up as an empty string; an end without
        // actions adds just the mark.
        if (!s.empty() || !over) out.push_back(s);
        if (over) {
            out.push_back("end@" + std::to_string(c.playCount));
            break;
        }
    }
    return out;
}

TEST(BattleAction, SixNumbersWithMissingOrNonNumericFieldsAsZero) {
    auto a = BattleAction::parse("1,10,5,20,2,130");
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(a.actor, 10);
    EXPECT_EQ(a.arg, 5);
    EXPECT_EQ(a.target, 20);
    EXPECT_EQ(a.kind, 2);
    EXPECT_EQ(a.amount, 130);
    // Covers three kinds of gap: a field that is no number, an empty field, and trailing fields
    // that are missing.
    auto b = BattleAction::parse("1,x,,20");
    EXPECT_EQ(b.actor, 0);
    EXPECT_EQ(b.arg, 0);
    EXPECT_EQ(b.target, 20);
    EXPECT_EQ(b.amount, 0);
    EXPECT_EQ(BattleAction::parse("").code, 0);
}

TEST(ReplayCursor, ASkillAndTheBuffChangesAfterItShareATickABuffOpeningAnEntryTakesItsOwn) {
    // The first entry opens with a skill and the two 1001 actions join its tick. In the second
    // entry 1001 comes first and stands alone, so the skill after it needs a tick of its own:
    // three ticks, with playCount at 2.
    json log = {1,
                {json::array(), json::array()},
                {{entry({"1,10,1,20,1,5", "1001,10,7,1,0,0", "1001,10,8,2,0,0"}),
                  entry({"1001,20,7,1,0,0", "1,20,1,10,1,3"})}}};
    auto r = BattleLogRecord::from(log);
    EXPECT_EQ(ticks(r), (std::vector<std::string>{"1+1001+1001", "1001", "1", "end@2"}));
}

TEST(ReplayCursor, TheLastActionEndsTheFightInItsOwnTickWithoutCountingIt) {
    json turn = json::array();
    for (int i = 0; i < 10; ++i) turn.push_back(entry({"1,10,1,20,1,1"}));
    auto r = BattleLogRecord::from(json{1, json::array(), {turn}});
    auto t = ticks(r);
    // Ten entries give ten ticks, and the end mark is the eleventh string.
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(t[9], "1");
    EXPECT_EQ(t[10], "end@9") << "a replay of T ticks leaves playCount at T - 1";
}

// Bad logs end or skip cleanly: the turns that stand are played in order.
TEST(BattleLogRecord, BadLogsEndOrSkipCleanly) {
    struct Case {
        const char* what;
        json log;
        std::vector<std::string> ticks;
    };
    // Slots without a playable action cost no tick, so a good entry behind them is still played at
    // once. Turns given as an object with the key "1" play like a list. A null action reads as
    // code 0 and the bare number 1001 as its own code, which makes it share the tick: "0+1001".
    const std::vector<Case> cases = {
        {"not a list", json("oops"), {"end@0"}},
        {"no turns", json{1, json::array()}, {"end@0"}},
        {"turns not a list", json{1, json::array(), 7}, {"end@0"}},
        {"a missing turn and an empty one",
         json{1, json::array(), {nullptr, json::array(), {entry({"1,10,1,20,1,1"})}}},
         {"1", "end@0"}},
        {"entries without log, with an empty log, not records",
         json{1, json::array(), {{json::object(), {{"log", json::array()}}, 5, entry({"2,10,1,10,6,0"})}}},
         {"2", "end@0"}},
        {"a turn keyed 1..n", json{1, json::array(), {{"1", {entry({"1"}), entry({"5,10"})}}}}, {"1", "5", "end@1"}},
        {"a non-string action", json{1, json::array(), {{{{"log", {nullptr, 1001}}}}}}, {"0+1001", "end@0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ticks(BattleLogRecord::from(c.log)), c.ticks) << c.what;
}

TEST(BattleLogRecord, RewardsWithMissingEssenceGemsMedalAndBadDropsCountAsNothing) {
    json gear = {{"eid", 9}, {"equipid", 1}, {"star", 2}};
    // The slots after the turns are experience, gold and drops; essence, gems, medal and items are
    // cut off here and must read as nothing. Of the five drops, the gear and the {2, 3, 40, 5}
    // entry survive, the latter with gold 40 and essence 5.
    auto r =
        BattleLogRecord::from(json{1,
                                   {{{{"name", "Me"}, {"hp", "300"}}}, {{{"name", "Wolf"}, {"isboss", 0}}, "junk"}},
                                   json::array(),
                                   "12",
                                   30,
                                   {{1, gear}, {1, "no gear"}, {2, 3, 40, 5}, "junk", {9}}});
    EXPECT_EQ(r.own.size(), 1u);
    EXPECT_EQ(r.own[0].hp, 300);
    ASSERT_EQ(r.enemies.size(), 1u) << "a role that is no record is left out";
    // Tells whether the key was present, not its value: isboss is 0 here.
    EXPECT_TRUE(r.enemies[0].hasIsboss);
    EXPECT_EQ(r.exp, 12);
    EXPECT_EQ(r.gold, 30);
    ASSERT_EQ(r.drops.size(), 2u);
    EXPECT_EQ(r.drops[0].gear->eid, 9);
    EXPECT_EQ(r.drops[1].gold, 40);
    EXPECT_EQ(r.drops[1].essence, 5);
    EXPECT_EQ(r.essence, 0);
    EXPECT_EQ(r.gems, 0);
    EXPECT_EQ(r.medalExp, 0);
    EXPECT_TRUE(r.items.empty());
}

TEST(ReplayRules, TheKindTableWithItsClamps) {
    struct Case {
        long long kind;
        double amount;
        double targetHp, actorMp;
    };
    // actor hp 100/100 mp 50/40; target hp 80/100 mp 0
    const std::vector<Case> cases = {
        {1, 30, 50, 40}, {2, 90, 0, 40},  {3, 5, 75, 40},  {4, 30, 100, 40}, {5, 10, 70, 40},
        {6, 30, 80, 40}, {7, 30, 80, 50}, {17, 60, 80, 0}, {8, 10, 70, 40},  {99, 10, 70, 40},
    };
    for (const auto& c : cases) {
        game::RoleState actor{"a", {100, 100}, {50, 40}}, target{"t", {100, 80}, {0, 0}};
        game::applyKind(c.kind, c.amount, actor, target);
        EXPECT_EQ(target.hp.cur, c.targetHp) << "kind " << c.kind;
        EXPECT_EQ(actor.mp.cur, c.actorMp) << "kind " << c.kind;
    }
    game::Gauge empty{0, 0};
    EXPECT_EQ(empty.percent(), 0) << "a maximum of 0 draws an empty bar";
}

TEST(ReplayRules, RoleIdsOutsideTheSidesNameNobody) {
    game::Sides s;
    s.own.resize(2);
    s.enemy.resize(3);
    for (long long id : {10, 11, 20, 21, 22}) EXPECT_NE(s.role(id), nullptr) << id;
    // Own fighters count from 10 and enemies from 20. With sizes 2 and 3, ids 12 and 23 are the
    // first past each end; -10 and 110 would slip through a lookup that dropped the sign or looked
    // at the last two digits alone.
    for (long long id : {0, 9, 12, 19, 23, 30, -10, 110}) EXPECT_EQ(s.role(id), nullptr) << id;
}

}  // namespace
