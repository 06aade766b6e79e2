/*
 * Checks the texts, colours, image paths and orderings that screens show for gear, titles, jobs,
 * props and sales. Pure helpers are called as static User functions on gear built from JSON, while
 * helpers that look up names or levels go through a Display, whose tables supply the rows.
 * Expected values therefore depend on those tables as well as on the code under test. The sales
 * case also sets the clock and queues server replies, and a queued reply takes effect at the next
 * frame.
 */
#include <gtest/gtest.h>

#include "src/User.h"
#include "tests/game/logic/DisplayTestUtil.h"

using namespace logictest;
using engine::Color3B;
using game::User;

namespace {

TEST(DisplayHelpers, StarGradesHaveTheirNamesAndColoursAndSuitPiecesAreRed) {
    struct Case {
        // A red of 1 replaces the grade's colour but not its name, so grade 3 stays Purple in red
        // text. A red of 2 changes nothing. Grades outside the named ones put their number in the
        // name and are red.
        long long star, red;
        const char* name;
        Color3B color;
    } cases[] = {
        {0, 0, "White", {99, 99, 99}},           {1, 0, "Green", {19, 255, 19}},  {2, 0, "Blue", {0, 153, 255}},
        {3, 0, "Purple", {255, 51, 255}},        {4, 0, "Orange", {255, 204, 0}}, {7, 0, "Unknown Color7", {255, 0, 0}},
        {-1, 0, "Unknown Color-1", {255, 0, 0}}, {3, 1, "Purple", {255, 0, 0}},   {4, 2, "Orange", {255, 204, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.star << " red " << c.red);
        EXPECT_EQ(User::starToText(c.star), c.name);
        EXPECT_EQ(User::starToColor(c.star, c.red), c.color);
    }
    // A grade sent as numeric text is read as the number.
    EXPECT_EQ(User::starToColor(gear({{"star", "2"}}).star), (Color3B{0, 153, 255}));
}

// The look follows the type in the title's row: title 1 has type 2 and is blue, title 2 has type
// "3" as text and is purple. An unknown title has a null row but still gets the grade 2 look, so
// callers must test row before reading a name from it.
TEST(DisplayHelpers, TitlesTakeTheirGradesColourBadgeAndTipColour) {
    Display d;
    struct Case {
        long long chid;
        bool known;
        Color3B color;
        const char* badge;
        Color3B tips;
    } cases[] = {
        {1, true, {0, 153, 255}, "res/ui/images/img_232.png", {95, 215, 245}},
        {2, true, {255, 51, 255}, "res/ui/images/img_231.png", {190, 146, 241}},
        {3, true, {255, 204, 0}, "res/ui/images/img_275.png", {204, 204, 0}},
        {4, true, {255, 0, 0}, "", {99, 99, 99}},  // a grade outside 2..4
        {99, false, {0, 153, 255}, "res/ui/images/img_232.png", {95, 215, 245}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chid);
        auto t = d.user().getChengHao(c.chid);
        EXPECT_EQ(t.row != nullptr, c.known);
        EXPECT_EQ(t.color, c.color);
        EXPECT_EQ(t.badge, c.badge);
        EXPECT_EQ(d.user().getChengHaoTipsColor(c.chid), c.tips);
    }
    EXPECT_EQ(d.user().getChengHao(2).row->name, "Kingslayer");
}

// Mode 0 prefers the player's own class when it is not 0, mode 2 goes by the job alone although
// the player has class 5, and mode 3 takes the class passed in, falling back to the job when that
// is 0.
TEST(DisplayHelpers, JobNamesByMode) {
    Display d;
    struct Case {
        long long playerClass, job, mode, cls;
        const char* name;
    } cases[] = {
        {0, 2, 0, 0, "Hunter"},   {5, 2, 0, 0, "Paladin"},  // the player's own class wins
        {5, 3, 2, 0, "Mage"},     {0, 1, 3, 0, "Warrior"},  // mode 2 and a card without a class
        {0, 1, 3, 9, "Conjurer"}, {0, 7, 2, 0, ""},         // a class on a card; an unknown job
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerClass << " " << c.job << " " << c.mode << " " << c.cls);
        d.user().senior = c.playerClass;
        EXPECT_EQ(d.user().getJobName(c.job, c.mode, c.cls), c.name);
    }
}

TEST(DisplayHelpers, GearNamesCarryTheLevelInFivesAndTheEnhancement) {
    Display d;
    auto& u = d.user();
    // The level is rounded down to a multiple of five, so 57 shows as 55. Level 3 would round to 0
    // and is shown as 1.
    EXPECT_EQ(u.getEquipName(gear({{"ceid", 5001}, {"uplv", 3}})), "Lv55 Blade+3");
    EXPECT_EQ(u.getEquipName(gear({{"ceid", 5005}, {"uplv", 0}})), "Lv1 Blade");
    // The second argument replaces the table's name; level and enhancement are still added around
    // it.
    EXPECT_EQ(u.getEquipName(gear({{"ceid", 5002}, {"uplv", "12"}}), "MassacreBelt"), "Lv60 MassacreBelt+12");
    EXPECT_EQ(u.getEquipName(gear({{"ceid", 4242}, {"uplv", 3}})), "Wrong gear");
    EXPECT_EQ(u.equipLevel(5005), 1);
    // 0 marks gear without a table row, which keeps it apart from the lowest shown level, 1.
    EXPECT_EQ(u.equipLevel(4242), 0);
}

// Props of ntype 2 are percentages held in hundredths: 150 shows as 1.5%. The factor list and the
// multiplier both apply, so 10 x 1.5 x 1.2 gives 18 and 150 x 2 x 1.2 gives 360, shown as 3.6%.
TEST(DisplayHelpers, PropsAsText) {
    Display d;
    auto& u = d.user();
    struct Case {
        long long prop;
        double value;
        const char* factors;
        double multiplier;
        const char* str;
    } cases[] = {
        {1, 12, "", 1, "STR +12"},
        {1, -2.7, "", 1, "STR -2"},                // "%+d" truncates toward zero
        {1, 10, "4|2,1|1.5,1|9", 1.2, "STR +18"},  // the first pair naming the prop counts
        {14, 150, "", 1, "DMG Bonus +1.5%"},
        {14, 150, "14|2", 1.2, "DMG Bonus +3.6%"},
        {26, 999, "27|3", 1, "Weapon Min DMG +999"},  // a list that does not name the prop
        {77, 5, "", 1, ""},                           // no prop row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.str);
        EXPECT_EQ(u.getPropStr(c.prop, c.value, c.factors, c.multiplier), c.str);
    }
    // The second form drops the name but keeps the plus sign; the third drops the plus as well,
    // though a minus remains.
    EXPECT_EQ(u.getPropStr2(1, 7.9), "+7");
    EXPECT_EQ(u.getPropStr2(14, 1234), "+12.3%");
    EXPECT_EQ(u.getPropStr3(14, 1234), "12.3%");
    EXPECT_EQ(u.getPropStr3(1, 7.9), "7");
    EXPECT_EQ(u.getPropStr3(1, -3), "-3");
    // Lines come out by prop number, 1 before 14, although the input names 14 first. The factor 2
    // applies to prop 1 alone, and each line ends in a newline, the last one too.
    EXPECT_EQ(u.itemPropTableToText2({{14, 200}, {1, 10}}, "1|2", 1), "STR +20\nDMG Bonus +2.0%\n");
    EXPECT_EQ(u.itemPropTableToText2({}, "", 1), "");
}

TEST(DisplayHelpers, GearPredicatesReadOneFieldEach) {
    auto g = [](const json& f) { return gear(f); };
    EXPECT_FALSE(User::isEquiped(g({})));
    EXPECT_TRUE(User::isEquiped(g({{"euser", 1}})));
    EXPECT_FALSE(User::isEquipedByPartner(g({{"euser", 1}}))) << "worn by the player";
    // A euser of 1 is the player, while 1005 is a partner's id.
    EXPECT_TRUE(User::isEquipedByPartner(g({{"euser", 1005}})));
    EXPECT_TRUE(User::isLocked(g({{"lock", "1"}})));
    EXPECT_FALSE(User::isLocked(g({{"lock", ""}})));
    EXPECT_TRUE(User::isEnchanted(g({{"enclv", 2}})));
    EXPECT_TRUE(User::isUpLv(g({{"uplv", 1}})));
    EXPECT_TRUE(User::isAdvEquip(g({{"advp", 39}})));
    // A large advp is needed for the second kind: 999 is not enough, 39040 is.
    EXPECT_FALSE(User::isAdv2Equip(g({{"advp", 999}})));
    EXPECT_TRUE(User::isAdv2Equip(g({{"advp", 39040}})));
    EXPECT_TRUE(User::isSuitEquip(g({{"issuit", 1}})));
    EXPECT_TRUE(User::isGemEquip(g({{"gemstr", "0,0"}})));
    EXPECT_FALSE(User::isGemEquip(g({{"gemstr", ""}})));
    // An ejob of 0 fits a player of job 3 as well; otherwise the two must be equal.
    EXPECT_TRUE(User::isJobFit(g({{"ejob", 0}}), 3));
    EXPECT_TRUE(User::isJobFit(g({{"ejob", "3"}}), 3));
    EXPECT_FALSE(User::isJobFit(g({{"ejob", 1}}), 3));
}

TEST(DisplayHelpers, GearOrderAndTheListSentToTheServer) {
    Display d;
    auto& u = d.user();
    auto a = gear({{"ceid", 5002}});
    auto b = gear({{"ceid", 5003}});
    a.score = 100;
    b.score = 90;
    EXPECT_TRUE(u.equipCompare(a, b));
    EXPECT_FALSE(u.equipCompare(b, a));
    // With equal scores the level decides, taken from the tables by ceid, where 5003 has its 55
    // stored as text.
    b.score = 100;
    EXPECT_TRUE(u.equipCompare(a, b)) << "level 60 before level 55";
    b.advp = 5;
    EXPECT_TRUE(u.equipCompare(b, a)) << "an artifact first";
    // A sort needs a strict order; true for equal gear would make the behaviour of std::sort
    // undefined.
    EXPECT_FALSE(u.equipCompare(a, a)) << "false for equal gear";

    EXPECT_EQ(User::equipToString({gear({{"eid", 31}}), gear({{"eid", "7"}}), gear({{"eid", 12}})}), "31,7,12");
    EXPECT_EQ(User::equipToString({}), "");
}

// Job and sex choose the portrait and the head, and a sex of 0 gets the same kind of picture as 2.
// A class other than 0 replaces the job icon with number 376 + class, so 8 gives img_384. An
// unknown job yields empty paths.
TEST(DisplayHelpers, CharacterImages) {
    struct Case {
        long long job, sex, cls;
        const char* portrait;
        const char* head;
        const char* jobIcon;
    } cases[] = {
        {1, 1, 0, "res/hero/imghero_005.jpg", "res/hero/hero_005.png", "res/ui/images/img_08.png"},
        {2, 1, 0, "res/hero/imghero_001.jpg", "res/hero/hero_001.png", "res/ui/images/img_07.png"},
        {3, 1, 8, "res/hero/imghero_003.jpg", "res/hero/hero_003.png", "res/ui/images/img_384.png"},
        {1, 2, 4, "res/hero/imghero_006.jpg", "res/hero/hero_006.png", "res/ui/images/img_380.png"},
        {2, 0, 7, "res/hero/imghero_002.jpg", "res/hero/hero_002.png", "res/ui/images/img_383.png"},
        {3, 2, 9, "res/hero/imghero_004.jpg", "res/hero/hero_004.png", "res/ui/images/img_385.png"},
        {4, 1, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.job << " " << c.sex << " " << c.cls);
        EXPECT_EQ(User::getUserImg(c.job, c.sex, c.cls), c.portrait);
        EXPECT_EQ(User::getUserHeadImg(c.job, c.sex, c.cls), c.head);
        EXPECT_EQ(User::getUserJobIcon(c.job, c.cls), c.jobIcon);
    }
    EXPECT_EQ(User::getPartnerHead(json{{"picindex", "12"}}), "res/hero/p_12.png");
    // Only a whole number goes into the path.
    EXPECT_EQ(User::getPartnerHead(json{{"picindex", "../../x"}}), "res/hero/p_0.png");
}

TEST(DisplayHelpers, SalesRunUntilTheirEndAtTheServersNow) {
    Display d;
    auto& u = d.user();
    d.tc.clock().setWallTime(1767225600.5);
    d.tc.client().session().timeDiff = 100;  // the device runs 100 s ahead of the server
    const double serverNow = 1767225500;     // in whole seconds

    u.saleInfo[1] = serverNow + 1000;  // dropped by the reply
    // The first queued reply answers the first request. std::to_string on a double writes
    // 1767225501.000000, so an end time has to be readable from decimal text as well as from a
    // number.
    d.tc.server().reply(
        "getGiftActivity3",
        json::array(
            {1, json::array(
                    {1, {{"20003", std::to_string(serverNow + 1)}, {"10018", serverNow}, {"oops", serverNow + 5}}})}));
    // The inner 0 marks a refusal, and its text is what the player sees floating.
    d.tc.server().reply("getGiftActivity3", json::array({1, json::array({0, "Sales are closed."})}));
    u.refreshSaleInfo();
    d.tc.frame();
    ASSERT_EQ(d.tc.server().received("getGiftActivity3").size(), 1u);
    EXPECT_EQ(d.tc.server().received("getGiftActivity3")[0].form.at("param"), "{}");
    EXPECT_EQ(u.saleInfo.size(), 2u) << "a sale id that is not a number is left out";
    // This sale ends one second after the server's now, so it still runs here and is over once the
    // clock has advanced by 1 s.
    EXPECT_TRUE(u.onSaleOrNot(20003));
    EXPECT_FALSE(u.onSaleOrNot(10018)) << "a sale ending at the server's now is over";
    EXPECT_FALSE(u.onSaleOrNot(1));
    EXPECT_FALSE(u.onSaleOrNot(20002)) << "unknown sale";
    d.tc.advance(1);
    EXPECT_FALSE(u.onSaleOrNot(20003));

    // A sale that would still be running is put back, so that the empty map below can only come
    // from the failed request.
    u.saleInfo[20003] = serverNow + 1000;
    u.refreshSaleInfo();
    d.tc.frame();
    EXPECT_TRUE(u.saleInfo.empty()) << "a failed request leaves no sale running";
    EXPECT_FALSE(u.onSaleOrNot(20003));
    EXPECT_EQ(floatingTexts(d.tc), std::vector<std::string>{"Sales are closed."});
}

}  // namespace
