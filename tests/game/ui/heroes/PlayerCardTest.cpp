// The player's own card, the signature editor and the titles, as the player
// sees them and as the server receives what they change.
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/ConfigData.h"
#include "src/UI/Dialog/ChengHaoManage.h"
#include "src/UI/Dialog/PlayerInfo.h"
#include "src/UI/DialogManager.h"
#include "src/User.h"
#include "tests/game/logic/LogicTestUtil.h"
#include "tests/game/ui/Picture.h"

namespace {

using json = nlohmann::json;
using testing_support::InGame;
using testing_support::lastFloatingText;

// InGame stands first because the two references below are taken from it, and members are
// initialised in the order they are declared.
struct Card : ::testing::Test {
    InGame g;
    game::User& user = g.client().user();
    game::ConfigData& cfg = g.client().configData();

    void SetUp() override {
        cfg.cfg_jobs = {{1, "Warrior"}, {2, "Hunter"}, {3, "Mage"}};
        user.uname = "Brand";
        user.uid = 200001;
        user.ujob = 1;
        user.ulv = 34;
        // Experience is shown relative to the level's bounds: 1500 - 1000 = 500 of 3000 - 1000 =
        // 2000.
        user.uexp = 1500;
        user.ulvExpMin = 1000;
        user.ulvExpMax = 3000;
        // Zero stands for no guild, no monthly card and no title worn; tests that need one set it
        // before opening the card.
        user.cid = 0;
        user.mooncard = 0;
        user.uCheng = 0;
        // The table is emptied first so that it holds exactly the four titles below, which the
        // claimed and left counts rely on. Id 4 is skipped, so ids and positions differ.
        cfg.cfg_chenghao.clear();
        title(1, "Arena King", 4);
        title(2, "Tower Climber", 2);
        title(3, "Guild Hero", 3);
        title(5, "Kingmaker", 3);
    }
    // The last argument is the grade that the title list sorts by. Name and table name get the
    // same text.
    void title(long long chid, const char* name, long long type) {
        cfg.cfg_chenghao[chid] = {.chid = chid, .name = name, .tableName = name, .type = type, .tips = "Earned."};
    }
    // By default the server grants an empty signature. The short advance lets the reply arrive
    // before the labels are read.
    game::PlayerInfo& open(const json& sig = json::array({1, json::array({1, ""})})) {
        g.tc.server().replace("getUserSig", sig);
        auto& card = g.client().dialogManager().showDialog<game::PlayerInfo>();
        g.tc.advance(0.1);
        return card;
    }
    std::string label(game::View& v, const std::string& name) { return v.ui.label(name)->getString(); }
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
};

TEST_F(Card, ShowsThePlayersRecord) {
    user.uCheng = 9;  // worn, but no row of the table names it
    // Item 8 of the player's items is the count that the reputation label shows.
    user.userItems[8] = 37;
    auto& card = open();
    EXPECT_EQ(label(card, "lbl_exp"), "Exp: 500/2000");
    EXPECT_EQ(label(card, "lbl_id"), "My ID: 200001");
    EXPECT_EQ(label(card, "lbl_job"), "Class: Warrior");
    // With no guild the labels hold one space, not an empty text.
    EXPECT_EQ(label(card, "lbl_cname"), " ");
    EXPECT_EQ(label(card, "lbl_cid"), " ");
    EXPECT_FALSE(card.ui.label("lbl_charge")->isVisible());
    EXPECT_EQ(label(card, "lbl_chengname"), "N/A");
    EXPECT_EQ(label(card, "lbl_popularity"), "Rep: 37");
    // The server sent an empty signature, so the card falls back to its default line.
    EXPECT_EQ(label(card, "lbl_sig"), "I'm doing well.");
    EXPECT_FALSE(card.ui.button("btn_sound")->isVisible());

    user.cid = 1007;
    user.cname = "Dawnguard";
    user.mooncard = 12;
    user.uCheng = 3;
    // Opening again updates the same dialog: the reference from the first opening is used for the
    // checks that follow.
    open(json::array({1, json::array({1, "For the guild!"})}));
    EXPECT_EQ(label(card, "lbl_cname"), "Guild: Dawnguard");
    EXPECT_EQ(label(card, "lbl_cid"), "Guild ID: 1007");
    EXPECT_EQ(label(card, "lbl_charge"), "Monthly Card: 12D Left.");
    EXPECT_EQ(label(card, "lbl_chengname"), "Guild Hero");
    EXPECT_EQ(label(card, "lbl_sig"), "For the guild!");

    // A refusal keeps the signature shown.
    open(json::array({1, json::array({0, "Busy."})}));
    // The refusal's own text is what floats up; the label below must still hold the earlier
    // signature.
    EXPECT_EQ(lastFloatingText(g.tc), "Busy.");
    EXPECT_EQ(label(card, "lbl_sig"), "For the guild!");
    uitest::picture(g.tc, "player-info.png");
}

TEST_F(Card, TypedSignaturesReachTheServerIntact) {
    open();
    g.tc.tap("btn_changesig");
    ASSERT_TRUE(g.tc.visible("box_sig"));
    // The editor takes the card's place, so the card has to be shown anew after a save.
    EXPECT_FALSE(g.client().dialogManager().findDialog<game::PlayerInfo>()->isShown());
    // Accents, a wide character, quotes and signs such as &, =, + and % are the ones that faulty
    // escaping would change or cut.
    const std::string typed = "Día & noche = 夜 + 100% \"ok\"";
    logictest::type(g.tc, "box_sig", typed);
    g.tc.server().replace("setUserSig", json::array({1, json::array({1})}));
    // Counted before the save, so that any further read caused by the reopened card would show up
    // as a difference.
    const std::size_t asked = sent("getUserSig");
    g.tc.tap("btn_yes");
    g.tc.advance(0.1);
    EXPECT_EQ(g.tc.server().received("setUserSig").back().param, json::array({typed}));
    EXPECT_EQ(lastFloatingText(g.tc), "Settings applied.");
    auto* card = g.client().dialogManager().findDialog<game::PlayerInfo>();
    ASSERT_TRUE(card && card->isShown());
    EXPECT_EQ(label(*card, "lbl_sig"), typed);
    EXPECT_EQ(sent("getUserSig"), asked) << "the card reopened with the text asks nothing";

    // The box counts its limit in characters: 33 two-byte letters keep 32.
    g.tc.tap("btn_changesig");
    std::string typed33, kept;
    // This letter takes two bytes in UTF-8, so 33 of them are 66 bytes. A limit of 32 bytes would
    // keep 16 letters instead of 32.
    for (int i = 0; i < 33; ++i) typed33 += "é";
    for (int i = 0; i < 32; ++i) kept += "é";
    logictest::type(g.tc, "box_sig", typed33);
    EXPECT_EQ(logictest::boxText(g.tc, "box_sig"), kept);

    // An empty signature shows empty on the reopened card, the default later.
    logictest::type(g.tc, "box_sig", "");
    g.tc.server().replace("setUserSig", json::array({1, json::array({1})}));
    g.tc.tap("btn_yes");
    g.tc.advance(0.1);
    // The saved text is handed over as it is, so no default steps in here. The plain open() that
    // follows asks the server, and its empty answer brings the default line.
    EXPECT_EQ(label(*card, "lbl_sig"), "");
    open();
    EXPECT_EQ(label(*card, "lbl_sig"), "I'm doing well.");

    // A refused save opens nothing.
    g.tc.tap("btn_changesig");
    g.tc.server().replace("setUserSig", json::array({1, json::array({0, "Too long."})}));
    g.tc.tap("btn_yes");
    g.tc.advance(0.1);
    EXPECT_EQ(lastFloatingText(g.tc), "Too long.");
    // The card was hidden by the editor, and only a granted save shows it again.
    EXPECT_FALSE(card->isShown());
}

struct Titles : Card {
    // Hides Card::open, so title tests always go through the list of owned titles. That reply is
    // set before the dialog is shown, as showing it sends the request.
    game::ChengHaoManage& open(const json& owned) {
        g.tc.server().replace("getAllChenghao", json::array({1, json::array({1, owned})}));
        auto& d = g.client().dialogManager().showDialog<game::ChengHaoManage>();
        g.tc.advance(0.1);
        return d;
    }
    // Lists the ids of the whole table as the dialog sorted them, whether owned or not.
    std::vector<long long> order(const game::ChengHaoManage& d) {
        std::vector<long long> ids;
        for (const auto& e : d.allCheng) ids.push_back(e.row.chid);
        return ids;
    }
    // chid -> (ticked, usable) of each owned box.
    std::map<long long, std::pair<bool, bool>> boxes(const game::ChengHaoManage& d) {
        // A map makes the comparison independent of the order in which the boxes were built.
        std::map<long long, std::pair<bool, bool>> out;
        for (const auto& b : d.boxlist) out[b.chid] = {b.box->isSelected(), b.box->isTouchEnabled()};
        return out;
    }
};

TEST_F(Titles, NoneOwnedCommitsNone) {
    auto& d = open(json::array());
    EXPECT_EQ(label(d, "lbl_myCheng"), "Title(s) claimed: 0 (4 left)");
    EXPECT_TRUE(d.boxlist.empty());
    // The grades are 4 for title 1, 3 for titles 3 and 5, and 2 for title 2.
    EXPECT_EQ(order(d), (std::vector<long long>{1, 3, 5, 2})) << "by grade, equal grades by id";
    g.tc.server().replace("setChenghao", json::array({1, json::array({1, 0})}));
    g.tc.tap("btn_commit");
    g.tc.advance(0.1);
    // With nothing ticked the commit still goes out, with 0 as the id.
    EXPECT_EQ(g.tc.server().received("setChenghao").back().param, json::array({0}));
}

TEST_F(Titles, OneWornAtATimeAndSwitchingTakesAnUntick) {
    user.uCheng = 2;
    // Ids may come as text or as numbers: "2" has to match the worn title 2 all the same.
    auto& d = open(json::array({{{"chid", "2"}}, {{"chid", 3}}, {{"chid", 1}}}));
    EXPECT_EQ(label(d, "lbl_myCheng"), "Title(s) claimed: 3 (1 left)");
    // Title 2 has the lowest grade but leads because it is worn; the others follow by grade.
    EXPECT_EQ(order(d), (std::vector<long long>{2, 1, 3, 5}));
    // Only the worn title can be touched. The others stay dimmed until it is unticked, which keeps
    // two from being ticked at once.
    EXPECT_EQ(boxes(d), (std::map<long long, std::pair<bool, bool>>{
                            {2, {true, true}}, {1, {false, false}}, {3, {false, false}}}));
    uitest::picture(g.tc, "chenghao.png");

    // Untick the worn title, tick another: the rest dims again.
    d.boxlist[0].box->setSelected(false);
    // The box is changed from code rather than by a tap, so the test itself calls the method that
    // updates the other boxes.
    d.checkboxEnable();
    EXPECT_EQ(boxes(d)[1], (std::pair<bool, bool>{false, true}));
    d.boxlist[1].box->setSelected(true);
    d.checkboxDisable();
    EXPECT_EQ(boxes(d)[2], (std::pair<bool, bool>{false, false}));
    // The id in the reply comes as text and must still end up as the number 1 in the player's
    // record.
    g.tc.server().replace("setChenghao", json::array({1, json::array({1, "1"})}));
    g.tc.tap("btn_commit");
    g.tc.advance(0.1);
    EXPECT_EQ(g.tc.server().received("setChenghao").back().param, json::array({1}));
    EXPECT_EQ(user.uCheng, 1);
    EXPECT_EQ(lastFloatingText(g.tc), "Changed");
    // The dialog stays open after a change, so the refusal below can be tried on the same showing.
    EXPECT_TRUE(d.isShown()) << "the dialog stays";

    // A refusal keeps the worn title.
    g.tc.server().replace("setChenghao", json::array({1, json::array({0, "Not yours."})}));
    g.tc.tap("btn_commit");
    g.tc.advance(0.1);
    EXPECT_EQ(user.uCheng, 1);
    EXPECT_EQ(lastFloatingText(g.tc), "Not yours.");
}

TEST_F(Titles, AWornTitleNotOwnedStandsFirstWithoutABox) {
    user.uCheng = 5;
    auto& d = open(json::array({{{"chid", 3}}, {{"chid", 2}}}));
    EXPECT_EQ(order(d).front(), 5);
    // Neither owned box is ticked, since the worn title 5 has none; both are dimmed while it is
    // worn.
    EXPECT_EQ(boxes(d), (std::map<long long, std::pair<bool, bool>>{{3, {false, false}}, {2, {false, false}}}));

    // A refused fetch builds from the titles last known.
    g.tc.server().replace("getAllChenghao", json::array({1, json::array({0, "Later."})}));
    g.client().dialogManager().showDialog<game::ChengHaoManage>();
    g.tc.advance(0.1);
    // The count comes from the first reply, titles 3 and 2; the refused one brought no list.
    EXPECT_EQ(d.myChengNum, 2);
}

}  // namespace
