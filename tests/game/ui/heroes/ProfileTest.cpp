// Another player's profile as the player sees it: who it shows, the totals
// computed from that player's record, the gear tiles, and the friend and
// block buttons by where the profile was opened from.
#include <gtest/gtest.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Model/PlayerCard.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Chat.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/PlayerDetail.h"
#include "src/UI/Dialog/PvpDetail.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/User.h"
#include "tests/game/ui/Picture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Recorded.h"

namespace {

using json = nlohmann::json;
using testing_support::InGame;

// Builds the player part of a profile reply. The power is sent as text on purpose, and a title id
// of 0 means that no title is worn.
json card(long long uid, const char* name, long long job, long long level, long long chid = 0) {
    return {{"uid", uid},       {"uname", name},       {"ulv", level}, {"ujob", job}, {"sex", 1},
            {"senior", 0},      {"zhanli", "18400"},   {"cname", "Dawnguard"}, {"nowchid", chid}};
}
// Wraps the player part as a granted reply. Gear is read by position after the equipment record,
// so it is added only together with that record; gear passed alone is dropped.
json reply(const json& uinfo, std::optional<json> equip = std::nullopt, json gear = json::array()) {
    json payload = json::array({1, uinfo});
    if (equip) {
        payload.push_back(*equip);
        payload.push_back(gear);
    }
    return json::array({1, payload});
}

struct Profile : ::testing::Test {
    InGame g;
    game::User& user = g.client().user();
    game::ConfigData& cfg = g.client().configData();

    // The origin tells the profile where it was opened from, for example "chat", which decides the
    // buttons. The short advance lets a reply that is not held arrive.
    game::PvpDetail& show(long long uid, const std::string& origin = "") {
        auto& d = g.client().dialogManager().showDialog<game::PvpDetail>(uid, origin);
        g.tc.advance(0.1);
        return d;
    }
    std::string label(game::PvpDetail& d, const std::string& name) { return d.ui.label(name)->getString(); }
    bool visible(game::PvpDetail& d, const std::string& name) { return d.ui.widget(name)->isVisible(); }
    // Null until the battle screen has made its chat, so callers have to check it.
    game::Chat* chat() { return g.client().battleUI().chatUI.get(); }
};

TEST_F(Profile, FromTheChatBeforeTheBattleScreenTheBlockButtonDoesNothing) {
    // The chat instance comes with the battle screen; before it the button shows and does nothing.
    if (chat()) GTEST_SKIP() << "the entry made the battle screen's chat";
    // No equipment record is sent, since the buttons do not depend on it.
    g.tc.server().replace("getPvpDetail", reply(card(20003, "Morrow", 1, 12)));
    auto& d = show(20003, "chat");
    EXPECT_TRUE(visible(d, "btn_ignore"));
    g.tc.tap("btn_ignore");
    EXPECT_TRUE(visible(d, "btn_ignore"));
    // Neither a message nor a change of the button follows the tap, although the button can be
    // seen.
    EXPECT_EQ(testing_support::lastFloatingText(g.tc), "");

    g.tc.server().replace("reqFriend", json::array({1, json::array({1})}));
    g.tc.tap("btn_friend");
    g.tc.advance(0.1);
    ASSERT_EQ(g.tc.server().received("reqFriend").size(), 1u);
    // The request names the player whose profile is shown, not the one who is playing.
    EXPECT_EQ(g.tc.server().received("reqFriend").back().param, json::array({20003}));
    EXPECT_EQ(testing_support::lastFloatingText(g.tc), "Request sent!");
}

TEST_F(Profile, WithoutGearRecordTheTotalsAreTheJobsBase) {
    // A Warrior of level 10: STR 41, DEX 19, INT 19, STA 31 and what they yield.
    user.userSkillProps = {{14, 5000}};  // the player's own bonus tables count nothing here
    g.tc.server().replace("getPvpDetail", reply(card(20003, "Morrow", 1, 10)));
    auto& d = show(20003);
    EXPECT_EQ(label(d, "lbl_title"), "Lv.10 Morrow");
    EXPECT_EQ(label(d, "lbl_power"), "Power: 18400");
    EXPECT_EQ(label(d, "lbl_club"), "Dawnguard");
    // The labels are checked against fixed numbers, not against a second calculation. For example,
    // STA 31 in lbl_4 goes with 310 in lbl_26, ten times as much.
    const std::pair<const char*, const char*> expected[] = {
        {"lbl_1", "41"},  {"lbl_2", "19"},   {"lbl_3", "19"}, {"lbl_4", "31"},  {"lbl_5", "0"},    {"lbl_6", "19"},
        {"lbl_7", "84"},  {"lbl_8", "3"},  {"lbl_9", "31"}, {"lbl_12", "19"}, {"lbl_26", "310"}, {"lbl_27", "200"},
        {"lbl_dmg", "20-41"}};
    for (auto [name, text] : expected) EXPECT_EQ(label(d, name), text) << name;
    EXPECT_FALSE(visible(d, "img_chenghao")) << "no title";
    EXPECT_TRUE(d.uskill.empty());
    // All four elements are present at level 0 even when the reply has no equipment record.
    EXPECT_EQ(d.uele, (std::map<long long, long long>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST_F(Profile, ViewedBonusesStayTheProfilesAndProp27IsNotBoosted) {
    cfg.cfg_skill[401].sid = 401;
    // The text holds a property and its value: property 27 gets 150.
    cfg.cfg_skill[401].seniorvalue = "27|150";
    cfg.cfg_chenghao[3] = {.chid = 3, .name = "Guild Hero", .tableName = "Guild Hero", .type = 3, .tips = ""};
    // Five stars double medal effects, but these are the stars of the player looking on. If they
    // counted, the 150 below would become 300 and the total 600.
    user.seniorstar = 5;
    // The equipment bonuses are property|value pairs parted by commas. The 0 after 401 names no
    // skill, so the medal table below holds one entry.
    const json equip = {{"ep", "27|100,40|5000,1|9"}, {"skill", "0"}, {"seniorskill", "401,0"}, {"element", ""}};
    // The gear's etype is the number of its tile: this one fills equip_3 and leaves equip_5 empty.
    json gear = json::array({{{"eid", 9}, {"etype", 3}, {"ceid", 1}, {"star", 2}}});
    // Job 9 is one the game does not know, which tests the fallbacks for base values and images.
    g.tc.server().replace("getPvpDetail", reply(card(20001, "Ironwood", 9, 10, 3), equip, gear));
    auto& d = show(20001);
    // 200 + 100 gear + 150 medal (not doubled by the player's own five stars); prop 40 boosts nothing.
    EXPECT_EQ(label(d, "lbl_27"), "450");
    EXPECT_EQ(label(d, "lbl_1"), "9") << "an unknown job has no base: the gear's STR alone";
    // The medal bonus is kept in the dialog's own table, so looking at someone else cannot change
    // the player's own totals.
    EXPECT_EQ(d.seniorProps, (game::PropsTable{{27, 150}}));
    EXPECT_TRUE(user.userSeniorProps.empty()) << "the player's own table is untouched";
    EXPECT_TRUE(visible(d, "img_chenghao"));
    EXPECT_EQ(label(d, "lbl_chenghao"), "Guild Hero");
    EXPECT_EQ(d.ui.image("icon_job")->getTexturePath(), "res/ui/images/img_08.png") << "job 1's images";

    // A tile with gear opens the read-only detail; an empty one nothing.
    g.tc.tap("equip_5");
    // The lookup gives null because the empty tile has not even created the detail dialog.
    EXPECT_EQ(g.client().dialogManager().findDialog<game::EquipDetail>(), nullptr);
    g.tc.tap("equip_3");
    auto* detail = g.client().dialogManager().findDialog<game::EquipDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isShown());
}

TEST_F(Profile, AnAnswerForAnotherPlayerIsDropped) {
    // Holding the replies lets a second profile be opened while the first is still waiting for its
    // answer.
    g.tc.server().hold("getPvpDetail");
    g.tc.server().reply("getPvpDetail", reply(card(20001, "Ironwood", 1, 55)));
    g.tc.server().reply("getPvpDetail", reply(card(20002, "Selka", 2, 27)));
    show(20001, "chat");
    auto& d = show(20002, "chat");
    // Both answers come in now. The one for 20001 no longer matches the player on show and must
    // not overwrite 20002.
    g.tc.server().release("getPvpDetail");
    g.tc.advance(0.1);
    EXPECT_EQ(label(d, "lbl_title"), "Lv.27 Selka");
    ASSERT_TRUE(d.uinfo);
    EXPECT_EQ(d.uinfo->uid, 20002);

    // A refusal shows its text and redraws nothing.
    g.tc.server().replace("getPvpDetail", json::array({1, json::array({0, "No such player."})}));
    show(20003);
    EXPECT_EQ(testing_support::lastFloatingText(g.tc), "No such player.");
    // The title stays with the last player who was answered, although 20003 was asked for.
    EXPECT_EQ(label(d, "lbl_title"), "Lv.27 Selka");
}

TEST(ProfileRecord, BadAnswersReadAsNothing) {
    // The cases go from an empty reply through wrong kinds in each place to one whose good and bad
    // parts are mixed.
    const json cases[] = {json::array(), json::array({1}), json::array({1, "x", 5, "y"}),
                          json::array({1, json::object(), json::array({1, 2}), json::object({{"a", 1}})}),
                          json::array({1, {{"uid", "20001"}}, {{"ep", 7}, {"element", "x,99999,-10001"}},
                                       json::array({{{"etype", 0}}, "gear", {{"etype", "3"}}})})};
    for (const json& c : cases) {
        SCOPED_TRACE(c.dump());
        const auto r = game::PvpProfileRecord::from(c);
        // Only the last case has usable gear, and just one piece: a tile number of 0 and a plain
        // text are skipped, while "3" given as text counts.
        EXPECT_LE(r.uequips.size(), 1u);
        // The last case sends a word, 99999 and -10001 as elements; whatever is kept must have a
        // key from 1 to 4.
        for (const auto& [element, level] : r.uequip.element) EXPECT_TRUE(element >= 1 && element <= 4);
    }
    const auto r = game::PvpProfileRecord::from(cases[4]);
    // One bad part must not spoil the rest: the id sent as text is still read as a number.
    EXPECT_EQ(r.uinfo.uid, 20001);
    EXPECT_EQ(r.uequips.count(3), 1u);
}

TEST_F(Profile, TheRecordedCardReadsOnScreen) {
    // Uses a recorded reply rather than a built one, and produces a picture without checking any
    // label.
    g.tc.server().replace("getPvpDetail", testing_support::recordedReplies("getPvpDetail")["cases"]["20001"]);
    show(20001);
    uitest::picture(g.tc, "pvp-detail.png");
}

}  // namespace
