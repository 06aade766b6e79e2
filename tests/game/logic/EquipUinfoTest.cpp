/*
 * Checks how server replies become the player record and what is recomputed from it. An equipment
 * reply fills props, skills, elements and research, after which the attribute sheet is rebuilt; a
 * user-info reply fills the basic fields, and a level change also brings new experience bounds and
 * a level report. Replies are queued on the test server and take effect at the next frame, while
 * some tests hand a reply straight to the handler. The currency cases add amounts locally and ask
 * the server again once the experience bound is reached.
 */
#include <gtest/gtest.h>

#include "src/User.h"
#include "tests/game/logic/InventoryTestUtil.h"

using namespace logictest;

namespace {

TEST(EquipLoad, StoresTheReplyIntoThePlayerRecordThenContinues) {
    Inventory inv;
    auto& u = inv.user();
    // Starts with three skills so that a shorter reply shows whether the list is replaced:
    // "2081,0,103" drops the 0 and leaves two.
    u.userSkill = {101, 102, 103};
    u.userManorSkill = {{7, 2}};
    u.ulv = 10;
    json record = {{"ep", "1|10,26|300,1|5"},  {"skill", "2081,0,103"},      {"pvpskill", "5"},
                   {"cvcskill", ""},           {"bossskill", "0,0"},         {"seniorskill", "401"},
                   {"element", "10003,30002"}, {"research", "101|3,,102|x"}, {"partnerid", "1005"},
                   {"partnerbuild", 0}};
    inv.tc.server().reply("getEquip", json::array({1, json::array({0, record})}));
    int next = 0;
    inv.equip().getEquip([&] { ++next; });
    EXPECT_EQ(next, 0) << "only when the reply arrives";
    inv.tc.frame();
    EXPECT_EQ(next, 1);

    // Prop 1 appears twice in the text and its values add up: 10 + 5 = 15.
    EXPECT_EQ(u.userEquipProps, (game::PropsTable{{1, 15}, {26, 300}}));
    EXPECT_EQ(u.userSkill, (std::vector<long long>{2081, 103})) << "an emptied place keeps no old skill";
    EXPECT_EQ(u.userPvpSkill, (std::vector<long long>{5}));
    EXPECT_TRUE(u.userCvcSkill.empty());
    EXPECT_TRUE(u.userBossSkill.empty());
    EXPECT_EQ(u.userSeniorSkill, (std::vector<long long>{401}));
    // Each number holds element and level together: 10003 is element 1 at level 3, and 30002 is
    // element 3 at level 2.
    EXPECT_EQ(u.elementLevel, (std::map<long long, long long>{{1, 3}, {2, 0}, {3, 2}, {4, 0}}))
        << "the levels the reply lacks are 0 once the screen is drawn";
    // Research is merged into the levels already held, so 7 stays. The empty piece between the
    // commas is skipped, and the unreadable level of 102 becomes 0.
    EXPECT_EQ(u.userManorSkill, (std::map<long long, long long>{{7, 2}, {101, 3}, {102, 0}}));
    EXPECT_EQ(u.partnerid, 1005);
    EXPECT_EQ(u.partnerBuild, 0);
    // The sheet was recomputed.
    EXPECT_EQ(u.userSkillProps, (game::PropsTable{{14, 250}, {48, 640}}));
    EXPECT_EQ(u.userManorProps, (game::PropsTable{{33, 60}, {48, 0}}));
}

TEST(EquipLoad, AnEmptyElementTextIsAllFourAtLevelZeroAndNoResearchKeepsTheLevels) {
    Inventory inv;
    auto& u = inv.user();
    u.elementLevel = {{1, 9}, {2, 9}};
    u.userManorSkill = {{101, 4}};
    // An empty text and a missing key differ: the empty element text resets the old levels of 9,
    // while the absent research leaves its levels alone.
    inv.equip().onEquip(json::array({1, json{{"element", ""}}}));
    EXPECT_EQ(u.elementLevel, (std::map<long long, long long>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(u.userManorSkill, (std::map<long long, long long>{{101, 4}}));
    inv.equip().onEquip(json("garbage"));
    EXPECT_EQ(u.elementLevel.size(), 4u);
}

TEST(AttributeSheet, BaseAttributesBoostedByThePercentagePropsThenTheDerivedOnes) {
    Inventory inv;
    auto& u = inv.user();
    u.ujob = 1;
    u.ulv = 10;
    u.elementLevel = {{1, 3}};          // damage 35 - 60
    u.userSeniorSkill = {401};          // STR +5%
    // Has to come before refreshUI(), which computes the sheet from these props. Percentages are
    // in hundredths, so 500 is 5%, and it adds to the 5% of skill 401 to make the factor 1.10.
    u.onEquipProps("1|60,4|9,41|500");  // STR +60, STA +9, STR +5%
    inv.equip().refreshUI();

    // STR: (41 + 60) x 1.10 = 111.1 -> 111; STA: 31 + 9 = 40.
    EXPECT_EQ(u.userProps[1], 41) << "the sheet keeps the base attributes";
    EXPECT_EQ(inv.equip().total(1), 111);
    EXPECT_EQ(inv.equip().total(4), 40);
    EXPECT_EQ(u.userProps[26], 400) << "STA total x 10";
    EXPECT_EQ(u.userProps[31], 111);
    // The sheet keeps the fraction, and total() drops it after adding the element's damage: 55.5 +
    // 35 = 90.5 becomes 90.
    EXPECT_EQ(u.userProps[10], 55.5) << "half the main attribute's total replaces the base 5";
    EXPECT_EQ(u.userProps[11], 111);
    EXPECT_EQ(inv.equip().total(11), 111 + 60);
    EXPECT_EQ(inv.equip().total(10), 90) << "55.5 + 35, made whole";
}

// --- the user-info copy

json uinfo(long long ulv, json extra = json::object()) {
    json r = {{"uid", 42},    {"ucoin", "1500"}, {"uname", "Mira"}, {"sex", 1},   {"bag", 60},  {"uexp", 9500},
              {"ug", 12},     {"ujob", 2},       {"vip", 3},        {"s1", 4},    {"cid", 77},  {"cname", "Owls"},
              {"nowchid", 2}, {"forgestar", 3},  {"senior", 7},     {"ulv", ulv}, {"mail", "2"}};
    r.update(extra);
    return r;
}

// The count covers the whole run of the client, so an unchanged number after a second copy means
// no new report.
std::size_t levelReports(TestClient& tc) { return tc.native().callsTo("TalkingDataLog.setLevel").size(); }

TEST(UinfoCopy, TheFirstCopyIsALevelChangeAndAnUnchangedLevelReportsNothing) {
    // Platform and channel are read during startup, so both are set before startClient().
    TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    tc.native().setResult("AppUtils.getAnrdoidPlatform", "local");
    tc.startClient();
    toLogin(tc);
    signIn(tc);
    tc.client().configData().loadCfgText(kInventoryTables);
    auto& u = tc.client().user();
    auto& game = tc.client().gameUI();
    // The record built by uinfo() has no gid, so this old value has to be cleared by the copy.
    u.gid = 9;

    game.onLoadUinfo(uinfo(15));
    EXPECT_EQ(u.ulv, 15);
    EXPECT_EQ(u.ucoin, 1500);
    EXPECT_EQ(u.uname, "Mira");
    EXPECT_EQ(u.usex, 1);
    EXPECT_EQ(u.cname, "Owls");
    EXPECT_EQ(u.uCheng, 2);
    EXPECT_EQ(u.nextstar, 3);
    EXPECT_EQ(u.mail, 2);
    EXPECT_EQ(u.gid, 0);
    EXPECT_EQ(u.ulvExpMin, 9000);
    EXPECT_EQ(u.ulvExpMax, 11000);
    EXPECT_EQ(levelReports(tc), 1u);

    // A marker value: if the bounds were taken again, it would be back at 9000.
    u.ulvExpMin = 1;
    game.onLoadUinfo(uinfo(15, {{"ucoin", 10}}));
    EXPECT_EQ(u.ucoin, 10);
    EXPECT_EQ(u.ulvExpMin, 1) << "bounds are taken only on a level change";
    EXPECT_EQ(levelReports(tc), 1u);

    json untitled = uinfo(15);
    untitled.erase("nowchid");
    game.onLoadUinfo(untitled);
    EXPECT_EQ(u.uCheng, 0) << "no title";
}

// Some guides fire on crossing a level: skill at 5, partner at 15, crossBattle at 90, so 90 to 90
// leaves crossBattle out. Others return at each check once the level is high enough, as powerEle
// does from 20 and senior and abyss do at 90. A jump from 0 to 20 collects each one it passes, in
// order.
TEST(UinfoCopy, LevelTriggersInTheirOrder) {
    struct Case {
        long long before, after;
        std::vector<std::string> guides;
    } cases[] = {
        {0, 1, {}},
        {4, 5, {"skill"}},
        {5, 14, {}},
        {14, 15, {"partner"}},
        {0, 20, {"skill", "partner", "powerEle"}},
        {20, 21, {"powerEle"}},
        {40, 41, {"powerEle", "enchant"}},
        {89, 90, {"powerEle", "enchant", "senior", "abyss", "crossBattle"}},
        {90, 90, {"powerEle", "enchant", "senior", "abyss"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        EXPECT_EQ(game::GameUI::levelGuides(c.before, c.after), c.guides);
    }
}

TEST(UinfoCopy, AFemalePlayersTitlesReadQueen) {
    Inventory inv;
    inv.tc.client().gameUI().onLoadUinfo(uinfo(3, {{"sex", 2}}));
    // A reference to the live tables: the first load rewrites the names in place, so the second
    // has to restore them.
    auto& titles = inv.tc.client().configData().cfg_chenghao;
    EXPECT_EQ(titles.at(1).name, "Queen of Queens");
    EXPECT_EQ(titles.at(2).name, "Queenslayer");
    EXPECT_EQ(titles.at(3).name, "Duke");
    // The next player of the run is male: the tables' own names again.
    inv.tc.client().gameUI().onLoadUinfo(uinfo(3, {{"sex", 1}}));
    EXPECT_EQ(titles.at(1).name, "King of Kings");
    EXPECT_EQ(titles.at(2).name, "Kingslayer");
}

TEST(UinfoCopy, LoadAsksTheServerAndCopiesOnlyOnSuccess) {
    Inventory inv;
    auto& u = inv.user();
    // The refusal is used up first and must leave the level at 0, without showing its text. In the
    // successful reply the record is the third entry of the inner list.
    inv.tc.server().reply("getUinfo", json::array({1, json::array({0, "no"})}));
    inv.tc.server().reply("getUinfo", json::array({1, json::array({1, 0, uinfo(2)})}));
    inv.tc.client().gameUI().loadUinfo();
    inv.tc.frame();
    EXPECT_EQ(u.ulv, 0);
    EXPECT_TRUE(floatingTexts(inv.tc).empty());
    inv.tc.client().gameUI().loadUinfo();
    inv.tc.frame();
    EXPECT_EQ(u.ulv, 2);
    EXPECT_EQ(u.ulvExpMax, 300);
}

TEST(CurrencyAdders, AddLocallyAndReReadTheRecordWhenTheLevelIsReached) {
    Inventory inv;
    auto& u = inv.user();
    auto& game = inv.tc.client().gameUI();
    game.onLoadUinfo(uinfo(1, {{"ucoin", 0}, {"ug", 0}, {"uexp", 0}, {"s1", 0}}));
    ASSERT_EQ(u.ulvExpMax, 100);
    game.addUserCoin("250");
    // A null or unreadable amount adds nothing, while numeric text counts as its number.
    game.addUserCoin(json());
    game.addUserUg(7.5);
    game.addUserSeniorExp("x");
    game.addUserJinghua(30);
    EXPECT_EQ(u.ucoin, 250);
    EXPECT_EQ(u.ug, 7.5);
    EXPECT_EQ(u.seniorexp, 0);
    // This currency is kept as item 3 in the bag.
    EXPECT_EQ(inv.bag().getItemCount(3), 30);

    // 99 stays below the bound of 100, so nothing is sent; one more point reaches it exactly,
    // which is enough.
    game.addUserExp(99);
    inv.tc.frame();
    EXPECT_TRUE(inv.tc.server().received("getUinfo").empty());
    EXPECT_TRUE(inv.tc.server().received("getGiftActivity3").empty());
    game.addUserExp("1");
    inv.tc.frame();
    EXPECT_EQ(inv.tc.server().received("getUinfo").size(), 1u) << "the server decides the new level";
    EXPECT_EQ(inv.tc.server().received("getGiftActivity3").size(), 1u) << "and the sales are asked for again";
    EXPECT_EQ(u.uexp, 100);
}

}  // namespace
