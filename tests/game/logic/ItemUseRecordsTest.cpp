// The records of the item popup's replies: the first matching action row,
// the expiry text in UTC, and replies in either list form or broken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "src/Json.h"
#include "src/Model/ItemUse.h"
#include "src/Model/SecretShopRecord.h"

namespace {

using game::ItemAction;
using json = nlohmann::json;

// Both id and type decide: 101 is a jewel as type 2 and nothing as type 1. A type 4 item also
// needs a buffts above 0, as 71 shows with 0 and 1.
TEST(ItemAction, TheFirstMatchingRowWins) {
    struct Case {
        long long itemid, itemtype, buffts;
        ItemAction want;
    };
    const Case cases[] = {
        {101, 2, 0, ItemAction::Jewel},         {415, 2, 0, ItemAction::Jewel},
        {116, 2, 0, ItemAction::None},          {501, 2, 0, ItemAction::None},
        {101, 1, 0, ItemAction::None},          {61, 1, 0, ItemAction::MedalPotion},
        {63, 1, 0, ItemAction::MedalPotion},    {12, 1, 0, ItemAction::JewelBag},
        {13, 1, 0, ItemAction::JewelBag},       {4, 1, 0, ItemAction::ArtifactPieces},
        {11, 1, 0, ItemAction::BossTicket},     {1011, 3, 0, ItemAction::SkillRune},
        {71, 4, 0, ItemAction::None},           {71, 4, 1, ItemAction::TimedItem},
        {72, 4, 2, ItemAction::TimedItem},      {21, 1, 0, ItemAction::None},
        {3, 1, 0, ItemAction::None},
    };
    for (const Case& k : cases)
        EXPECT_EQ(game::itemAction(k.itemid, k.itemtype, k.buffts), k.want)
            << k.itemid << " type " << k.itemtype << " buffts " << k.buffts;
}

TEST(ItemAction, ExpiryIsWrittenInUtcWhateverTheHostZone) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, since changing the variable may overwrite the text that getenv points
    // to.
    const std::string saved = old ? old : "";
    // Nine hours east of UTC, without any zone file.
    setenv("TZ", "XYZ-9", 1);
    // Makes the C library take in the new zone; without it, local time conversions could keep the
    // old one.
    tzset();
    // 2026-12-28 14:00:00 UTC, which the host calls the 29th, 23 o'clock.
    EXPECT_EQ(game::vanishText(1798466400), "Vanish in （2026year12month28day14hour）");
    EXPECT_EQ(game::vanishText(0), "Vanish in （1970year01month01day00hour）");
    // Restores the zone for tests that follow in this process. A variable that was unset is unset
    // again, since an empty TZ is not the same as none. A failed EXPECT does not leave the
    // function, so this step is still reached.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The cut takes the whole level, one digit or two, and a name without a level comes back
// unchanged.
TEST(ItemAction, AJewelTitleIsItsStone) {
    EXPECT_EQ(game::itemTitle("Ruby Lv4"), "Ruby");
    EXPECT_EQ(game::itemTitle("Sapphire Lv12"), "Sapphire");
    EXPECT_EQ(game::itemTitle("Medal Potion"), "Medal Potion");
}

TEST(ItemUseReplies, SkillListsAreReadFromTextOrArraysAlike) {
    // The places after the leading 1 are userSkill, userPvpSkill, zhanli, userCvcSkill and
    // userBossSkill. Zeros and words in a list are dropped, so the first text gives two ids.
    const json asText = json::array({1, "1011,1021,0,x", "2011", 5400, "", "3011,3021"});
    // The inner brace lists start with numbers, so the JSON library builds arrays from them, not
    // objects of keys and values.
    const json asArrays = json::array({1, {1011, "1021", 0}, {2011}, "5400", json::array(), {3011, 3021}});
    for (const json& p : {asText, asArrays}) {
        const game::RuneUseReply r = game::RuneUseReply::from(p);
        EXPECT_EQ(r.userSkill, std::vector<long long>({1011, 1021})) << p.dump();
        EXPECT_EQ(r.userPvpSkill, std::vector<long long>({2011}));
        EXPECT_EQ(r.zhanli, 5400);
        EXPECT_TRUE(r.userCvcSkill.empty());
        EXPECT_EQ(r.userBossSkill, std::vector<long long>({3011, 3021}));
    }
    // Keyed "1", "2", ... as the server may send a list.
    EXPECT_EQ(game::RuneUseReply::from(json::array({1, {{"1", 1011}, {"2", 1021}}})).userSkill,
              std::vector<long long>({1011, 1021}));
}

// The inputs run from null and bare scalars to arrays that are too short or hold wrong types. What
// cannot be read must fall back to 0 or an empty list.
TEST(ItemUseReplies, BrokenRepliesGiveNothingInsteadOfFailing) {
    const json bad[] = {json(), json(7), json("x"), json::array({1}), json::array({1, "x", {{"a", 1}}, nullptr}),
                        json::array({1, json::object(), json::array({"y", nullptr, -3})})};
    for (const json& p : bad) {
        SCOPED_TRACE(p.dump());
        // Declared outside the EXPECT_NO_THROW statements so that the parsed results can be
        // checked afterwards.
        game::GemBatchReply g;
        game::RuneUseReply r;
        game::BoughtEntry b;
        game::SecretShopRecord s;
        EXPECT_NO_THROW(g = game::GemBatchReply::from(p));
        EXPECT_NO_THROW(game::MedalPotionReply::from(p));
        EXPECT_NO_THROW(r = game::RuneUseReply::from(p));
        EXPECT_NO_THROW(b = game::BoughtEntry::from(game::at(p, 2)));
        EXPECT_NO_THROW(s = game::SecretShopRecord::from(game::at(p, 2)));
        EXPECT_TRUE(game::openedJewels(p).empty());
        EXPECT_TRUE(r.userSkill.empty());
        EXPECT_EQ(b.price, 0);
        EXPECT_EQ(s.index, 0);
    }
    // Jewel ids are taken from numbers or digit text alike; the 0 and the word are dropped.
    EXPECT_EQ(game::openedJewels(json::array({1, {101, "201", 0, "x"}})), std::vector<long long>({101, 201}));
    EXPECT_EQ(game::costTypeName(3), "Smelt Pts");
    EXPECT_EQ(game::costTypeName(6), "");
}

}  // namespace
