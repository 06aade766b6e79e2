// Jewels: the socket dialog (its state table, drilling, setting a jewel in
// and taking them out), the two pickers over the player's items, and the
// jewel upgrade with its prices, fortune bar and the booking of both outcomes.
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Model/Gem.h"
#include "src/UI/BagUI.h"
#include "src/UI/ClubMember.h"
#include "src/UI/Dialog/GemEmbed.h"
#include "src/UI/Dialog/GemSelect.h"
#include "src/UI/Dialog/GemUp.h"
#include "src/UI/Dialog/ItemSelect.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using json = nlohmann::json;

constexpr long long kGear = 9014;  // in the bag: two sockets, a Ruby Lv2 in the first

// Wraps a payload as the server's delivered answer, with a leading 1. The payload carries its own
// status in front, so ok({0, "text"}) is a reply that arrived but refuses the request, not a
// failed call.
json ok(const json& payload) { return json::array({1, payload}); }

struct Gems : challengetest::ChallengeFixture {
    // The base fixture has to run first, because the bag and the user belong to the context it
    // sets up. The wallet is overwritten after the bag is loaded so that the tests work with round
    // numbers. Items 41 and 10 are no jewels and 415 is owned 0 times, so a jewel picker has
    // something to leave out and should list just 101, 102 and 305. Level 30 lies above the level
    // 20 needed for sockets.
    void SetUp() override {
        ChallengeFixture::SetUp();
        c().bagUI().onBag(recorded("getBag")[1]);
        user().ulv = 30;
        user().ucoin = 100000;
        user().userItems = {{41, 2}, {101, 5}, {102, 1}, {305, 3}, {10, 120}, {415, 0}};
    }
    // Returns the bag's own record, not a copy, so reading it after a reply shows what was booked.
    // An unknown eid throws instead of quietly adding an empty gear.
    game::GearRecord& stored(long long eid) { return user().userEquips.at(eid); }
    // Changes only the fields given and keeps the rest, then writes the result to the bag and
    // returns a copy for the dialog. Bag and dialog therefore start out equal, and a difference
    // later comes from the code under test. The changes stay for the following calls: naming only
    // gemstr keeps the sock set before.
    game::GearRecord gearWith(const json& fields) {
        game::GearRecord g = stored(kGear);
        g.sock = fields.value("sock", g.sock);
        g.gemstr = fields.value("gemstr", g.gemstr);
        g.lv = fields.value("lv", g.lv);
        stored(kGear) = g;
        return g;
    }
    // Builds the gear record a server reply carries, identical to g except for the jewels, so a
    // test sees that the new gemstr came from the reply.
    json record(const game::GearRecord& g, const std::string& gemstr) {
        return {{"eid", g.eid}, {"ceid", g.ceid}, {"etype", g.etype}, {"lv", g.lv},  {"star", g.star},
                {"sock", g.sock}, {"gemstr", gemstr}, {"euser", g.euser}, {"lock", 0}};
    }
    // Shows the dialog and lets it settle before handing it out, so callers can query widgets and
    // tap straight away.
    game::GemEmbed& embed(const game::GearRecord& g) {
        auto& d = c().dialogManager().showDialog<game::GemEmbed>(g);
        settle();
        return d;
    }
    // The widgets of socket place i (1 to 4).
    game::UiDelegate socket(game::GemEmbed& d, int i) {
        // The four places repeat the same widget names, so a search from the dialog's root could
        // not tell them apart. Wrapping the panel's first child limits each lookup to one place: i
        // = 2 searches inside item_Panel_02. The panel must have a child, since front() has no
        // answer for an empty list.
        return game::UiDelegate(d.ui.layout(fmt::format("item_Panel_{:02d}", i))->getChildren().front());
    }
    // Taps a given node instead of a name, which is needed where sockets or list cells share
    // names. The centre is taken in the node's own coordinates and converted to world space, so
    // the tap lands right wherever the parents are placed.
    void tapNode(const engine::NodePtr& n) {
        auto s = n->getContentSize();
        g.tc.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    void tapSocket(game::GemEmbed& d, int i) { tapNode(socket(d, i).image("item_img_0")); }
    bool shown(const std::string& dialog) {
        auto v = c().dialogManager().getVisibleDialogs();
        return std::find(v.begin(), v.end(), dialog) != v.end();
    }
    // Keeps the order of the cells, so comparing with a list checks the sorting as well as the
    // selection.
    static std::vector<long long> cellIds(const game::ItemPicker& p) {
        std::vector<long long> ids;
        for (const auto& cell : p.itemList) ids.push_back(cell.itemid);
        return ids;
    }
};

TEST(GemFilter, AcceptsTheFourKindsAtLevelsOneToFifteen) {
    // The cases sit on the edges: 100 and 116 are just outside levels 1 to 15, 500 is past the
    // fourth hundred, and 1015 ends like a level 15 jewel but has a digit too many.
    const std::pair<long long, bool> cases[] = {{100, false}, {101, true},  {115, true},  {116, false},
                                                {201, true},  {315, true},  {401, true},  {415, true},
                                                {500, false}, {41, false},  {42, false},  {43, false},
                                                {0, false},   {-101, false}, {1015, false}};
    for (auto [id, jewel] : cases) EXPECT_EQ(game::isJewel(id), jewel) << id;
}

TEST(GemFilter, SocketsAndPrices) {
    game::GearRecord g;
    // Sockets count from 1, and the state needs both fields: sock says how many are drilled,
    // gemstr what they hold. With sock 3 and "102,0", the first holds 102, the second has an
    // explicit 0, the third has no entry, and the fourth is beyond sock.
    g.sock = 3;
    g.gemstr = "102,0";
    EXPECT_EQ(game::socketAt(g, 1).state, game::SocketState::Holding);
    EXPECT_EQ(game::socketAt(g, 1).gem, 102);
    EXPECT_EQ(game::socketAt(g, 2).state, game::SocketState::Empty);
    EXPECT_EQ(game::socketAt(g, 3).state, game::SocketState::Empty) << "drilled, not in gemstr yet";
    EXPECT_EQ(game::socketAt(g, 4).state, game::SocketState::Undrilled);
    // The blank between the commas must still take up a place. If it were skipped, 305 would slide
    // into the second socket.
    g.gemstr = "x,,305";
    EXPECT_EQ(game::socketAt(g, 1).state, game::SocketState::Empty) << "not a number counts 0";
    EXPECT_EQ(game::socketAt(g, 3).gem, 305);
    g.lv = 37;
    // A thousand gold for each gear level: 37 * 1000.
    EXPECT_EQ(game::drillCoin(g), 37000);
    EXPECT_EQ(game::drillItem(2), 41);
    EXPECT_EQ(game::drillItem(4), 43);
    // The discount is in ten-thousandths, so 1000 takes off a tenth: 16000 - 1600 = 14400. For
    // 1001 the exact result would be 900.9, and the fraction is dropped.
    EXPECT_EQ(game::upgradeCoin(16000, 1000), 14400);
    EXPECT_EQ(game::upgradeCoin(1001, 1000), 900) << "rounded down";
    EXPECT_EQ(game::luckPercent(30, 100), 30);
    // The bar cannot go past full, and a maximum of 0 or less counts as full, which also avoids
    // dividing by zero.
    EXPECT_EQ(game::luckPercent(120, 100), 100);
    EXPECT_EQ(game::luckPercent(5, 0), 100);
    EXPECT_EQ(game::luckPercent(5, -3), 100);
}

TEST_F(Gems, EachSocketShowsItsState) {
    struct Case {
        long long sock;
        const char* gemstr;
        const char* state[4];  // e empty, h holding, u undrilled
    };
    const Case cases[] = {
        {0, "", {"u", "u", "u", "u"}},
        {2, "102,0", {"h", "e", "u", "u"}},
        {4, "0,201,0,415", {"e", "h", "e", "h"}},
        {1, "", {"e", "u", "u", "u"}},
    };
    for (const Case& k : cases) {
        auto& d = embed(gearWith({{"sock", k.sock}, {"gemstr", k.gemstr}}));
        for (int i = 1; i <= 4; ++i) {
            game::UiDelegate s = socket(d, i);
            const std::string state = k.state[i - 1];
            const std::string where = fmt::format("sock {} gemstr '{}' socket {}", k.sock, k.gemstr, i);
            EXPECT_EQ(s.image("Image_select")->isVisible(), state == "e") << where;
            EXPECT_EQ(s.image("Image_noSock")->isVisible(), state == "u") << where;
            EXPECT_EQ(s.image("item")->isVisible(), state == "h") << where;
            EXPECT_EQ(s.label("lbl_add")->isVisible(), state == "h") << where;
            // The name label serves two states, showing the jewel's name when one is set and the
            // word Drill when the socket is closed. Only an open, empty socket hides it.
            EXPECT_EQ(s.label("ug_name")->isVisible(), state != "e") << where;
            if (state == "u") {
                EXPECT_EQ(s.label("ug_name")->getString(), "Drill") << where;
            }
        }
        // Each case opens the dialog with a different gear, so the previous one is closed first.
        d.close();
    }
    // One jewel of each kind, so each line has its own attribute and colour. A jewel whose bonus
    // is 0 still gets its text, "STA +0".
    auto& d = embed(gearWith({{"sock", 4}, {"gemstr", "102,201,305,415"}}));
    const std::pair<std::string, engine::Color3B> lines[] = {
        {"STR +8", {255, 0, 0}}, {"DEX +4", {0, 255, 33}}, {"INT +64", {0, 204, 255}}, {"STA +0", {255, 204, 0}}};
    for (int i = 1; i <= 4; ++i) {
        auto add = socket(d, i).label("lbl_add");
        EXPECT_EQ(add->getString(), lines[i - 1].first) << i;
        const auto colour = add->getTextColor();
        EXPECT_EQ((engine::Color3B{colour.r, colour.g, colour.b}), lines[i - 1].second) << i;
    }
    EXPECT_EQ(socket(d, 1).label("ug_name")->getString(), "Ruby Lv2");
    // No level was passed to gearWith, so the 20 is the one from the recorded bag.
    EXPECT_EQ(text("Label_53"), "Lv 20 " + c().configData().cfg_equip.at(stored(kGear).ceid).ename);
}

TEST_F(Gems, DrillingAsksThePriceAndSendsOnlyForTheNextSocket) {
    // One socket is drilled, so the second is next. Tapping the third names the second in the
    // alert and must not send anything, even after yes.
    auto& d = embed(gearWith({{"sock", 1}, {"gemstr", "0"}}));
    tapSocket(d, 3);
    EXPECT_EQ(alertTitle(g.tc), "Drilling");
    EXPECT_EQ(alertText(g.tc), "Please drill the 2 socket.");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(sent("openSock"), 0u) << "yes only closes the alert";

    tapSocket(d, 2);
    EXPECT_EQ(alertText(g.tc), "Drilling costs a Drill.");
    // The reply has to be in place before yes is tapped. It holds the status, the new number of
    // sockets and the changes to book: item 41 by -1, gold as itemid 1 by -50 and gems as itemid 2
    // by -5. Two numbers come as strings on purpose, since both forms must be understood.
    g.tc.server().replace("openSock", ok(json::array({1, "2", json::array({{{"itemid", 41}, {"count", -1}}, {{"itemid", 1}, {"count", -50}}, {{"itemid", 2}, {"count", "-5"}}})})));
    // SetUp does not set the gems, so the balance is remembered and only the difference is
    // checked.
    const double gems = user().ug;
    g.tc.tap("btn_yes");
    settle();
    ASSERT_EQ(sent("openSock"), 1u);
    EXPECT_EQ(g.tc.server().received("openSock")[0].param, json::array({kGear}));
    EXPECT_EQ(d.equip.sock, 2);
    EXPECT_EQ(stored(kGear).sock, 2) << "the bag holds the drilled gear";
    EXPECT_EQ(user().userItems[41], 1);
    EXPECT_EQ(user().ucoin, 100000 - 50);
    EXPECT_EQ(user().ug, gems - 5);
    EXPECT_FALSE(c().bagUI().needRefresh) << "the bag is redrawn";
    EXPECT_TRUE(socket(d, 2).image("Image_select")->isVisible());
    d.close();

    // A refusal changes nothing.
    auto& again = embed(gearWith({{"sock", 0}, {"gemstr", ""}, {"lv", 37}}));
    tapSocket(again, 1);
    EXPECT_EQ(alertText(g.tc), "Drilling costs 37000 Gold.");
    g.tc.server().replace("openSock", ok(json::array({0, "Not enough gold."})));
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(lastMessage(), "Not enough gold.");
    EXPECT_EQ(again.equip.sock, 0);
    // Still the balance left by the first drilling, 99950, so the refused one took nothing.
    EXPECT_EQ(user().ucoin, 100000 - 50);

    // Below level 20 nothing is asked.
    user().ulv = 19;
    // Old messages are dropped so that the refusal text above cannot be mistaken for a new one.
    clearMessages();
    tapSocket(again, 1);
    EXPECT_EQ(lastMessage(), "Unlocks at Lv.20");
    EXPECT_FALSE(alertText(g.tc));
}

TEST_F(Gems, AJewelPickedGoesIntoAnOpenSocket) {
    auto& d = embed(gearWith({{"sock", 2}, {"gemstr", "102,0"}}));
    tapSocket(d, 1);
    EXPECT_FALSE(shown("GemSelect")) << "a socket holding a jewel does nothing";
    tapSocket(d, 2);
    auto& select = c().dialogManager().dialog<game::GemSelect>();
    ASSERT_EQ(cellIds(select), (std::vector<long long>{101, 102, 305})) << "jewels held, ascending";
    EXPECT_FALSE(visible("lbl_message"));
    g.tc.server().replace("onGem", ok(json::array({1, record(d.equip, "102,305")})));
    // Cell 2 is the third in the ascending list, jewel 305.
    tapNode(select.itemList[2].ui.image("item_img"));
    EXPECT_FALSE(shown("GemSelect"));
    ASSERT_EQ(sent("onGem"), 1u);
    EXPECT_EQ(g.tc.server().received("onGem")[0].param, json::array({kGear, 305}));
    // The reply contains only the gear, so the client itself takes the used jewel off the stock: 3
    // - 1 = 2.
    EXPECT_EQ(user().userItems[305], 2);
    EXPECT_EQ(stored(kGear).gemstr, "102,305");
    EXPECT_FALSE(c().bagUI().needRefresh) << "the bag is redrawn";
    EXPECT_TRUE(socket(d, 2).label("lbl_add")->isVisible());
    EXPECT_EQ(g.tc.audio().effects().back(), "res/sound/coin.mp3");

    g.tc.server().replace("onGem", ok(json::array({0, "One jewel of each kind."})));
    // The second socket is emptied again in the bag and in the dialog's own copy. Without the
    // second assignment the dialog would still see 305 there, and the tap would do nothing.
    gearWith({{"gemstr", "102,0"}});
    d.equip = stored(kGear);
    tapSocket(d, 2);
    // The reference from the first opening is used again, which relies on the dialog manager
    // showing the same GemSelect object each time.
    tapNode(select.itemList[0].ui.image("item_img"));
    EXPECT_EQ(lastMessage(), "One jewel of each kind.");
    EXPECT_EQ(user().userItems[101], 5);
    EXPECT_EQ(stored(kGear).gemstr, "102,0");
}

TEST_F(Gems, TakingOutReturnsTheJewelsTheGearHeldWhenSent) {
    auto& d = embed(gearWith({{"sock", 3}, {"gemstr", "102,0,305"}}));
    // Holding the answer before the tap keeps the request open, which gives the test time to
    // change the gear in between.
    g.tc.server().hold("offGem");
    g.tc.server().replace("offGem", ok(json::array({1, record(d.equip, "0,0,0")})));
    g.tc.tap("btn_do");
    settle();
    d.equip.gemstr = "101";  // changed while the request was out
    g.tc.server().release("offGem");
    settle();
    EXPECT_EQ(g.tc.server().received("offGem")[0].param, json::array({kGear}));
    // The jewels sent with the request, 102 and 305, each come back once: 1 + 1 and 3 + 1. Had the
    // gemstr at reply time been read, 101 would have risen to 6 instead.
    EXPECT_EQ(user().userItems[102], 2);
    EXPECT_EQ(user().userItems[305], 4);
    EXPECT_EQ(user().userItems[101], 5);
    EXPECT_EQ(stored(kGear).gemstr, "0,0,0");
    EXPECT_TRUE(socket(d, 3).image("Image_select")->isVisible());

    // A gear without jewels still sends; a refusal without a message shows none.
    clearMessages();
    // The reply is a bare status without a text behind it, so reading the message must cope with a
    // missing element.
    g.tc.server().replace("offGem", ok(json::array({0})));
    g.tc.tap("btn_do");
    settle();
    EXPECT_EQ(sent("offGem"), 2u);
    EXPECT_EQ(lastMessage(), "");
    // A reply without the gear's record keeps the gear.
    g.tc.server().replace("offGem", ok(json::array({1, "broken"})));
    g.tc.tap("btn_do");
    settle();
    EXPECT_EQ(stored(kGear).gemstr, "0,0,0");
    EXPECT_EQ(d.equip.eid, kGear);
}

TEST_F(Gems, ThePickerListsOwnedItemsFiveToARow) {
    user().userItems.clear();
    // Eleven items fill two rows of five and leave one over, so row breaks and a partial last row
    // are both covered. Item 302 is in the map with a count of 0 and must not get a cell.
    for (long long id : {101, 102, 103, 104, 105, 201, 202, 203, 204, 205, 301}) user().userItems[id] = 1;
    user().userItems[302] = 0;
    long long picked = 0;
    auto& p = c().dialogManager().showDialog<game::ItemSelect>(game::ItemPicker::Filter{},
                                                               [&](long long id) { picked = id; });
    settle();
    ASSERT_EQ(p.itemList.size(), 11u) << "no filter: every owned item, none at 0";
    auto y = [&](std::size_t i) { return p.itemList[i].ui.rootWidget()->getPositionY(); };
    auto x = [&](std::size_t i) { return p.itemList[i].ui.rootWidget()->getPositionX(); };
    EXPECT_EQ(y(0), y(4));
    // The y axis points up, so a lower row has the smaller y. Cells 4 and 5 are the end of the
    // first row and the start of the second, 180 apart.
    EXPECT_EQ(y(4) - y(5), 180);
    EXPECT_EQ(y(5) - y(10), 180);
    EXPECT_EQ(x(10), x(0));
    EXPECT_LT(x(0), x(1));
    // Three rows of 180 need only 540, so the minimum of 560 applies.
    EXPECT_EQ(p.ui.scrollView("item_list")->getInnerContainerSize().height, 560) << "three rows, at least 560";
    EXPECT_FALSE(visible("lbl_message"));
    tapNode(p.itemList[3].ui.button("btn_select"));
    EXPECT_EQ(picked, 104);  // the fourth cell
    EXPECT_FALSE(shown("ItemSelect"));

    // Nothing passes: the empty grid and its message; closing hands back nothing.
    picked = 0;
    auto& none = c().dialogManager().showDialog<game::ItemSelect>(game::ItemPicker::Filter([](long long id) { return id > 1000; }),
                                                                  [&](long long id) { picked = id; });
    settle();
    EXPECT_TRUE(none.itemList.empty());
    EXPECT_TRUE(visible("lbl_message"));
    g.tc.tap("btn_close");
    settle();
    EXPECT_FALSE(shown("ItemSelect"));
    EXPECT_EQ(picked, 0);
}

struct GemUpgrade : Gems {
    game::GemUp& open(long long gem) {
        auto& d = c().dialogManager().showDialog<game::GemUp>(gem);
        settle();
        return d;
    }
    // The payload starts with the status, then the outcome: 1 for a successful upgrade followed by
    // the new jewel and its count, 2 for a failed one followed by the fortune points.
    void reply(const json& payload) { g.tc.server().replace("upGemnew", ok(payload)); }
};

TEST_F(GemUpgrade, PricesLuckAndTheGuildDiscount) {
    user().uluck = 30;
    // The loaded table is changed before the dialog opens so that the expected share is easy to
    // follow: 30 of 100 fills 30 percent.
    c().configData().cfg_gem.at(104).maxluck = 100;
    auto& d = open(104);
    EXPECT_EQ(text("Label_23"), "Ruby Lv4");
    EXPECT_EQ(text("Label_expend2"), "Gold: 16000 (Owned: 100000)");
    // Raising a jewel uses up three of the next level, not of its own. None are owned, so the line
    // turns red, while 100000 gold covers the 16000 and its line stays white.
    EXPECT_EQ(text("Label_expend1"), "Ruby Lv5*3 (Owned: 0)");
    const auto red = d.ui.label("Label_expend1")->getTextColor();
    EXPECT_EQ((engine::Color3B{red.r, red.g, red.b}), (engine::Color3B{255, 0, 0})) << "short of jewels";
    const auto white = d.ui.label("Label_expend2")->getTextColor();
    EXPECT_EQ((engine::Color3B{white.r, white.g, white.b}), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(text("lbl_luck"), "30/100");
    EXPECT_EQ(d.ui.loadingBar("luck_bar")->getPercent(), 30);

    user().uluck = 140;
    c().configData().cfg_gem.at(105).maxluck = 0;
    // Opening again shows another jewel in the same dialog object, so d stays valid and the
    // returned reference can be ignored.
    open(105);
    EXPECT_EQ(d.ui.loadingBar("luck_bar")->getPercent(), 100) << "a maximum of 0 fills the bar";
    EXPECT_FALSE(visible("Label_expend1")) << "no further jewel";
    c().configData().cfg_gem.at(104).maxluck = 100;
    open(104);
    EXPECT_EQ(d.ui.loadingBar("luck_bar")->getPercent(), 100) << "at or above the maximum";

    c().configData().cfg_gem.at(105).coin = 0;
    open(105);
    EXPECT_FALSE(visible("Label_expend2")) << "a price of 0 hides the gold line";

    // The discount is read from the club record of the ClubMember screen, so that screen has to
    // exist before the dialog asks for a price.
    c().gameUI().initUI<game::ClubMember>().myclub = game::ClubRecord::from({{"cskill3", 305}});
    // Less than the reduced price, so the line shows 14400 as needed and 14000 as owned: 16000
    // less a tenth.
    user().ucoin = 14000;
    open(104);
    EXPECT_EQ(d.needCoin, 14400) << "guild skill 3 worth 1000";
    EXPECT_EQ(text("Label_expend2"), "Gold: 14400 (Owned: 14000)");
}

TEST_F(GemUpgrade, BothOutcomesBookThePrice) {
    // Seven are enough for both attempts at three each: 7 - 3 = 4 after the failure, then 4 - 3 +
    // 1 = 2 when the success adds the new jewel.
    user().userItems[103] = 7;
    user().uluck = 7;
    auto& d = open(102);  // 4000 gold and three Ruby Lv3
    reply(json::array({1, 2, "12"}));
    g.tc.tap("btn_up");
    settle();
    EXPECT_EQ(g.tc.server().received("upGemnew")[0].param, json::array({102}));
    EXPECT_EQ(lastMessage(), "Failed, Fortune Pts increased!");
    EXPECT_EQ(user().ucoin, 100000 - 4000);
    EXPECT_EQ(user().userItems[103], 4);
    EXPECT_EQ(user().userItems[102], 1) << "the jewel itself stays";
    // The number in the reply is the new total, not an increase, otherwise 7 would have become 19.
    // It arrives as a string.
    EXPECT_EQ(user().uluck, 12);
    EXPECT_EQ(text("lbl_luck"), "12/20");
    EXPECT_EQ(d.gem->itemid, 102);
    // Unlike the socket dialog, this one only marks the bag as outdated and leaves the redrawing
    // for later.
    EXPECT_TRUE(c().bagUI().needRefresh);
    EXPECT_EQ(g.tc.audio().effects().back(), "res/sound/coin.mp3");

    reply(json::array({1, 1, 103, 1}));
    g.tc.tap("btn_up");
    settle();
    EXPECT_EQ(lastMessage(), "Upgrading successful!");
    EXPECT_EQ(user().ucoin, 100000 - 8000);
    EXPECT_EQ(user().userItems[102], 0);
    EXPECT_EQ(user().userItems[103], 4 - 3 + 1);
    // A success clears the fortune points although the reply does not mention them.
    EXPECT_EQ(user().uluck, 0);
    EXPECT_EQ(d.gem->itemid, 103) << "the dialog moves on to the new jewel";
    // Both parts belong to the new state, the price of jewel 103 and the balance after two
    // payments of 4000.
    EXPECT_EQ(text("Label_expend2"), "Gold: 9000 (Owned: 92000)");

    reply(json::array({0, "Not enough gold."}));
    g.tc.tap("btn_up");
    settle();
    EXPECT_EQ(lastMessage(), "Not enough gold.");
    EXPECT_EQ(user().ucoin, 100000 - 8000);
}

TEST_F(GemUpgrade, TheTileOpensThePickerAndNoJewelAsksForOne) {
    auto& d = open(999);  // no such jewel: nothing chosen
    EXPECT_FALSE(d.gem);
    g.tc.tap("btn_up");
    settle();
    EXPECT_EQ(lastMessage(), "Please select the Jewels you want to upgrade");
    // The missing choice is caught in the client, before a request goes out.
    EXPECT_EQ(sent("upGemnew"), 0u);
    g.tc.tap("item_img_main");
    settle();
    auto& picker = c().dialogManager().dialog<game::ItemSelect>();
    ASSERT_TRUE(shown("ItemSelect"));
    ASSERT_EQ(cellIds(picker), (std::vector<long long>{101, 102, 305})) << "jewels only";
    // Picking a cell must reach the dialog that is already open, which then shows 101 in place of
    // nothing.
    tapNode(picker.itemList[0].ui.button("btn_select"));
    EXPECT_EQ(d.gem->itemid, 101);
    EXPECT_EQ(text("Label_23"), "Ruby Lv1");
}

}  // namespace
