// The shop screen as the player sees it: the daily offers decoded into
// tiles, a purchase answered with gear (result 1) or goods (result 2), buy-all
// with its replies out of order, the paid refresh ladder with and without a
// sale, the secret shop and the dialogs its pictures open.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/Session.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipShopDetail.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/Dialog/ShopBuyCoin.h"
#include "src/UI/ShopUI.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using json = nlohmann::json;
using Ids = std::vector<long long>;

// The stand-in's daily offers, in the grid's order (higher slots first);
// 2233000 (r 0), 2214321 (bought) and 5 get no tile.
const Ids kTiles = {2318924, 140017225, 240056124, 402524, 6111022, 2130523, 120060213};

// Builds a goods reply, the kind with result 2. count is JSON because it is a number for items but
// a whole gear record when the goods are gear. In these tests a buytype of 1 is paid in gold and 2
// in gems.
json bought(long long itemid, const json& count, double price, int buytype) {
    return json::array({1, json::array({2, {{"itemid", itemid}, {"count", count}, {"price", price}, {"buytype", buytype}}})});
}

// Gives the player round balances and the server recorded shop replies. Tests replace single
// replies as they need, and act on the screen through the tile helpers.
struct Shop : challengetest::ChallengeFixture {
    void SetUp() override {
        // The base has to run first, since the client and user touched below come from it.
        ChallengeFixture::SetUp();
        user().ucoin = 100000;
        user().ug = 5000;
        user().ulv = 30;
        user().vip = 2;
        for (const char* func : {"getShopnew1", "getShopSM", "resetShopSM"})
            g.tc.server().replace(func, recorded(func));
        // This recording is a collection of replies, so one is picked out instead of using the
        // whole file as an answer.
        g.tc.server().replace("resetShop1", recorded("resetShop1")["replies"][0]);
    }
    // The result is dereferenced at once, so the shop screen has to exist already; tests call
    // open() first.
    game::ShopUI& shop() { return *c().gameUI().findScreen<game::ShopUI>(); }
    void open() {
        c().gameUI().switchTo("shopUI");
        settle();
    }
    // Copies the children, because a purchase redraws the grid and would change a list that is
    // merely referred to.
    std::vector<engine::NodePtr> tiles(const char* grid) {
        auto& list = shop().ui.scrollView(grid)->getChildren();
        return {list.begin(), list.end()};
    }
    static std::string read(const engine::NodePtr& tile, const char* name) {
        auto l = std::dynamic_pointer_cast<engine::ui::Text>(game::ui_(tile, name));
        return l ? l->getString() : "<none>";
    }
    // Null when the tile has no such part or it is no widget; callers that use the result directly
    // rely on the part being there.
    static std::shared_ptr<engine::ui::Widget> part(const engine::NodePtr& tile, const char* name) {
        return std::dynamic_pointer_cast<engine::ui::Widget>(game::ui_(tile, name));
    }
    static std::string texture(const engine::NodePtr& tile, const char* name) {
        return std::dynamic_pointer_cast<engine::ui::ImageView>(game::ui_(tile, name))->getTexturePath();
    }
    // Scrolls the tile's grid so that the tile shows at its top, then taps
    // the tile's widget, as a player would.
    void tapIn(const engine::NodePtr& tile, const char* name) {
        // A tile lies in the inner container, whose parent is the scroll view, hence the two steps
        // up. In any other parent there is nothing to scroll and the tap goes ahead as it is.
        if (auto* grid = dynamic_cast<engine::ui::ScrollView*>(tile->getParent()->getParent())) {
            const float top = tile->getPositionY() + tile->getContentSize().height;
            // Moves the container so that the tile's top edge meets the top of the view. In a view
            // 600 high with a tile whose top is at 900, the container goes to -300 and the edge to
            // 900 - 300 = 600.
            grid->setInnerContainerPosition({0, grid->getContentSize().height - top});
        }
        auto w = part(tile, name);
        // A missing part ends this helper before the tap, but not the calling test.
        ASSERT_TRUE(w) << name;
        const engine::Size s = w->getContentSize();
        g.tc.tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    // The tile of a goods id: tiles are drawn in the order of `goods` less the skipped ones.
    engine::NodePtr tileOf(long long id) {
        // Works out the position from kTiles, because bought tiles vanish and the rest move up.
        // For 120060213 at index 6, with 2130523 at index 5 already bought, one is skipped and the
        // tile is number 5. The id must be one of kTiles and not yet bought.
        auto all = tiles("list_item_1");
        auto it = std::find(kTiles.begin(), kTiles.end(), id);
        std::size_t skipped = 0;
        for (auto k = kTiles.begin(); k != it; ++k) skipped += shop().isGoodsInBuys(*k) ? 1 : 0;
        return all.at(static_cast<std::size_t>(it - kTiles.begin()) - skipped);
    }
    // The shop's own money labels (the main header has its own).
    std::string label(const char* name) { return shop().ui.label(name)->getString(); }
    // Agrees to the open question and waits for the request it sends to be answered.
    void yes() {
        g.tc.tap("btn_yes");
        settle();
    }
};

TEST_F(Shop, TheDailyOffersAreDecodedIntoTilesHigherSlotsFirst) {
    open();
    EXPECT_EQ(c().gameUI().getCurUIName(), "shopUI");
    EXPECT_EQ(sent("getShopnew1"), 1u);
    EXPECT_EQ(shop().curType, 1);
    // Ids above 10, sorted by slot: the bought one and the r-0 one among them.
    EXPECT_EQ(shop().goods, (Ids{2318924, 140017225, 240056124, 2214321, 2233000, 402524, 6111022, 2130523, 120060213}));
    // The bought offer also remains in goods; buys is what keeps it from getting a tile.
    EXPECT_EQ(shop().buys, (Ids{2214321}));
    EXPECT_EQ(text("lb_state"), "Items and Fortune Pts reset at 00:00 server time.");
    EXPECT_EQ(text("lbl_rate"), "100%");
    EXPECT_EQ(label("lbm_coin"), "100000");
    EXPECT_EQ(label("lbm_ug"), "5000");
    EXPECT_EQ(label("lbm_lv"), "Level: 30");
    EXPECT_EQ(label("bmf_vip"), "V2");
    EXPECT_TRUE(visible("btn_buyall") && visible("btn_buycoin") && visible("Image_13"));
    EXPECT_FALSE(visible("Image_13_0"));

    // What the player should see on a tile, in reading order, so a mistake in decoding shows up as
    // a wrong name, price or mark.
    struct Tile {
        const char* name;
        const char* price;
        const char* icon;
        const char* badge;  // "" none
        bool vip;
    };
    const Tile expected[] = {
        {"Gold Key", "24", "res/ui/icon/icon_02.png", "res/ui/images/img_210.png", true},
        {"Mithril Sword", "1760", "res/ui/icon/icon_02.png", "res/ui/images/img_208.png", true},
        {"Drakeskin Jerkin", "216", "res/ui/icon/icon_02.png", "", true},
        {"Artifact Shard", "1100", "res/ui/icon/icon_02.png", "res/ui/images/img_209.png", false},
        {"Medal Potion", "50", "res/ui/icon/icon_02.png", "", false},
        {"Bronze Key", "35", "res/ui/icon/icon_02.png", "res/ui/images/img_209.png", false},
        {"Steel Girdle", "48000", "res/ui/icon/icon_01.png", "res/ui/images/img_208.png", false},
    };
    auto shown = tiles("list_item_1");
    // Both sides must have the same length before the loop indexes one by the other.
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Tile& t = expected[i];
        SCOPED_TRACE(t.name);
        EXPECT_EQ(read(shown[i], "lbl_name"), t.name);
        EXPECT_EQ(read(shown[i], "txt_cost"), t.price);
        EXPECT_EQ(texture(shown[i], "icon_cost"), t.icon);
        // The badge widget is there on all tiles and merely hidden when there is no discount mark,
        // so its picture is checked only when one is expected.
        EXPECT_EQ(part(shown[i], "img_cheap")->isVisible(), *t.badge != 0);
        if (*t.badge) {
            EXPECT_EQ(texture(shown[i], "img_cheap"), t.badge);
        }
        EXPECT_EQ(part(shown[i], "img_vip")->isVisible(), t.vip);
        auto ground = std::dynamic_pointer_cast<engine::ui::Layout>(game::ui_(shown[i], "Panel_1947"));
        // Compared in both directions: VIP offers need this background, and the others must not
        // have it.
        EXPECT_EQ(ground->getBackGroundImage() == "res/ui/images/img_207.png", t.vip);
        EXPECT_FALSE(part(shown[i], "lb_cost_state")->isVisible());
    }
    // Three a row, rows 225 points apart.
    EXPECT_EQ(shown[0]->getPositionY() - shown[3]->getPositionY(), 225);
    // Tiles 0 and 2 are the ends of the first row; tile 3 begins the next.
    EXPECT_EQ(shown[0]->getPositionY(), shown[2]->getPositionY());
}

// The same tab button is used to ask again in both halves. First a good reply carries an extra
// text that must be shown, then a refusal clears the offers but leaves the picture of them in
// place.
TEST_F(Shop, ANoticeOfTheReplyIsARedToastAndAFailedFetchKeepsTheGrid) {
    open();
    json reply = recorded("getShopnew1");
    // The null only takes up a position. The notice has to come one place after it, so the two
    // pushes cannot be swapped.
    reply[1].push_back(nullptr);
    reply[1].push_back("Double Fortune today!");
    g.tc.server().replace("getShopnew1", reply);
    g.tc.tap("btn_1");
    settle();
    EXPECT_EQ(lastMessage(), "Double Fortune today!");

    g.tc.server().replace("getShopnew1", json::array({1, json::array({0, "The shop is closed."})}));
    g.tc.tap("btn_1");
    settle();
    EXPECT_EQ(lastMessage(), "The shop is closed.");
    EXPECT_TRUE(shop().goods.empty());
    // goods is already empty here, so the tiles seen are those drawn from the earlier reply.
    EXPECT_EQ(tiles("list_item_1").size(), kTiles.size()) << "the grid keeps its last tiles";
}

// Result 1 brings the gear record and a fresh user record. The balance is taken from that record,
// and neither n nor the rate moves, unlike with result 2.
TEST_F(Shop, GearBoughtWithResultOneIsBookedWithoutTheRate) {
    open();
    json uinfo = recorded("getUinfo")[1][2];
    // 5000 less the price of 1760, as the server would report it.
    uinfo["ug"] = 3240;
    const json gear = {{"eid", 9101}, {"ceid", 14001}, {"etype", 1}, {"lv", 40}, {"star", 5}};
    g.tc.server().replace("buyEquip", json::array({1, json::array({1, gear, uinfo})}));
    tapIn(tileOf(140017225), "btn_buy");
    ASSERT_EQ(sent("buyEquip"), 1u);
    EXPECT_EQ(g.tc.server().received("buyEquip")[0].param, json::array({140017225}));
    EXPECT_EQ(lastMessage(), "You got: Mithril Sword");
    EXPECT_TRUE(user().userEquips.count(9101)) << "stored as new gear";
    EXPECT_EQ(user().ug, 3240) << "the record of [3] applied";
    // The goods id goes into buys, not the gear's own eid 9101.
    EXPECT_EQ(shop().buys, (Ids{2214321, 140017225}));
    EXPECT_EQ(tiles("list_item_1").size(), kTiles.size() - 1);
    EXPECT_EQ(shop().n, 0);
    // Gives the rate label the time a turn would take, so an unwanted change would be visible by
    // now.
    g.tc.advance(1);
    EXPECT_EQ(text("lbl_rate"), "100%");
}

// Result 2 brings no user record, so the client subtracts the price itself, from gems or gold
// according to buytype. Each success adds one to n, on which the shown rate depends.
TEST_F(Shop, GoodsBoughtWithResultTwoArePaidForAndRaiseTheRate) {
    open();
    // An item for gems.
    g.tc.server().replace("buyEquip", bought(21, 3, 35, 2));
    tapIn(tileOf(2130523), "btn_buy");
    EXPECT_EQ(lastMessage(), "You've bought 3 Bronze Key.");
    EXPECT_EQ(c().bagUI().getItemCount(21), 3);
    // 5000 - 35 gems.
    EXPECT_EQ(user().ug, 4965);
    EXPECT_EQ(label("lbm_ug"), "4965");
    EXPECT_EQ(shop().n, 1);
    g.tc.advance(1);
    EXPECT_EQ(text("lbl_rate"), "119%") << "after the rate's turn";
    // The label turns over by its vertical scale while the rate changes and must be back at full
    // height afterwards.
    EXPECT_EQ(shop().ui.label("lbl_rate")->getScaleY(), 1);

    // Gear as goods, for gold.
    const json belt = {{"eid", 9103}, {"ceid", 12006}, {"etype", 6}, {"lv", 20}, {"star", 3}};
    // Here count holds the belt's record, so a piece of gear is stored and the message is the
    // general one instead of a name with a number.
    g.tc.server().replace("buyEquip", bought(6, belt, 48000, 1));
    tapIn(tileOf(120060213), "btn_buy");
    EXPECT_EQ(lastMessage(), "Completed!");
    EXPECT_TRUE(user().userEquips.count(9103));
    // 100000 - 48000 gold; the gems stay as they were.
    EXPECT_EQ(user().ucoin, 52000);
    EXPECT_EQ(label("lbm_coin"), "52000");
    EXPECT_EQ(shop().n, 2);
    EXPECT_EQ(shop().buys, (Ids{2214321, 2130523, 120060213}));

    // A refusal shows the server's text and changes nothing.
    g.tc.server().replace("buyEquip", json::array({1, json::array({0, "Not enough gems."})}));
    // No offer ahead of this one has been bought, so it is still the fourth tile. After the
    // refusal n, buys and the gems must be as before.
    tapIn(tileOf(402524), "btn_buy");
    EXPECT_EQ(lastMessage(), "Not enough gems.");
    EXPECT_EQ(shop().n, 2);
    EXPECT_EQ(shop().buys.size(), 3u);
    EXPECT_EQ(user().ug, 4965);
}

// Sends one request per open offer without waiting for the others, so a reply must find its offer
// through its own request, not through the order of arrival.
TEST_F(Shop, BuyAllSendsEveryOfferAtOnceAndBooksTheRepliesInAnyOrder) {
    open();
    g.tc.tap("btn_buyall");
    settle();
    EXPECT_EQ(testing_support::alertTitle(g.tc), "Buy All");
    EXPECT_EQ(testing_support::alertText(g.tc), "Buy all items?");
    // Held before agreeing, so that the requests pile up and the test can choose the order of the
    // replies.
    g.tc.server().hold("buyEquip");
    yes();
    // Every id not bought, in the order of the last sort; the undrawn r-0 offer too.
    Ids asked;
    for (const auto& r : g.tc.server().received("buyEquip")) asked.push_back(r.param[0].get<long long>());
    // Eight requests for seven tiles: 2233000 is not drawn but is still an offer that has not been
    // bought.
    EXPECT_EQ(asked, (Ids{2318924, 140017225, 240056124, 2233000, 402524, 6111022, 2130523, 120060213}));

    // Answered last first: each reply books itself.
    auto& http = g.tc.server().http();
    std::vector<engine::FakeHttpClient::RequestId> pending;
    // Other requests may be waiting too, so the purchases are picked by the function name in the
    // body. They are kept in the order sent, which matches asked.
    for (const auto& r : http.pendingRequests())
        if (r.body.find("func=buyEquip") != std::string::npos) pending.push_back(r.id);
    ASSERT_EQ(pending.size(), asked.size());
    // One answer per request, at the same index. The fifth, for 402524, is refused. The items
    // named are mostly not those of the offers, which shows that buys is filled from the requested
    // id and not from the reply.
    const json answers[] = {bought(23, 1, 24, 2), bought(21, 3, 35, 2), bought(21, 3, 35, 2),
                            bought(21, 3, 35, 2), json::array({1, json::array({0, "Not enough gems."})}),
                            bought(61, 1, 50, 2), bought(21, 3, 35, 2), bought(21, 3, 100, 1)};
    // Counts down from the last index to 0; the test comes before the decrement, so the unsigned
    // counter does not wrap inside the loop.
    for (std::size_t i = pending.size(); i-- > 0;) {
        http.respond(pending[i], 200, answers[i].dump());
        // Lets this reply be booked completely before the next one arrives.
        settle();
    }
    EXPECT_EQ(shop().n, 7) << "seven goods bought, one refused";
    // Gem prices are 24, four times 35, and 50, which leaves 4786. The eighth reply is paid in
    // gold and the refusal costs nothing.
    EXPECT_EQ(user().ug, 5000 - 24 - 4 * 35 - 50);
    EXPECT_EQ(user().ucoin, 100000 - 100);
    // Five replies bring 3 Bronze Keys: the second, third, fourth, seventh and eighth.
    EXPECT_EQ(c().bagUI().getItemCount(21), 15);
    EXPECT_EQ(sent("getShopnew1"), 1u) << "the refused offer's tile is left";
    ASSERT_EQ(tiles("list_item_1").size(), 1u);
    EXPECT_EQ(read(tiles("list_item_1")[0], "lbl_name"), "Artifact Shard");
    // The earlier purchase stays in front, followed by the ids in the order of the replies, the
    // reverse of asked without the refused one.
    EXPECT_EQ(shop().buys, (Ids{2214321, 120060213, 2130523, 6111022, 2233000, 240056124, 140017225, 2318924}));
}

TEST_F(Shop, BuyingTheLastTileFetchesTheDailyShopAgain) {
    // Two offers, one of them the kind that gets no tile. Buying the drawn one empties the grid
    // although 2233000 is still open, and it is the empty grid that has to bring the second fetch.
    g.tc.server().replace("getShopnew1",
                          json::array({1, json::array({1, {{"v", 1}, {"goods", "2130523,2233000"}, {"buys", ""}}})}));
    open();
    ASSERT_EQ(tiles("list_item_1").size(), 1u);
    g.tc.server().replace("buyEquip", bought(21, 3, 35, 2));
    tapIn(tiles("list_item_1")[0], "btn_buy");
    EXPECT_EQ(sent("getShopnew1"), 2u);
}

// Goes through both tabs twice, without and with a sale. The daily shop takes its new count from
// the reply, while the secret shop adds to its count itself, so the two are checked differently.
TEST_F(Shop, PaidRefreshesClimbTheLadderAndHalveDuringASale) {
    open();  // reset 1, reset1 0
    for (bool sale : {false, true}) {
        SCOPED_TRACE(sale);
        user().saleInfo.clear();
        // The sale is stored as an end time, here an hour ahead by the server's clock, so it lasts
        // for the whole pass.
        if (sale) user().saleInfo[10018] = game::serverNow(c()) + 3600;
        // The pass before ended on the secret tab, so the daily one has to be chosen again.
        g.tc.tap("btn_1");
        settle();
        g.tc.tap("btn_refresh");
        settle();
        EXPECT_EQ(testing_support::alertTitle(g.tc), "Refresh");
        EXPECT_EQ(testing_support::alertText(g.tc),
                  fmt::format("Spend {} Gems to refresh the shop. Are you sure?", sale ? 50 : 100));
        yes();
        EXPECT_EQ(sent("resetShop1"), sale ? 2u : 1u);
        // 2 in both passes, because the same recorded reply is given each time and its count
        // replaces the local one.
        EXPECT_EQ(shop().reset1, 2);
        EXPECT_EQ(shop().goods, (Ids{220015225, 6211022, 2330523, 2130521}));

        // The secret shop's count rises locally.
        g.tc.tap("btn_2");
        settle();
        // Read before the refresh, since the secret count goes on rising from one pass to the
        // next.
        const long long before = shop().reset2;
        g.tc.tap("btn_refresh");
        settle();
        // The price belongs to the refresh about to be made, hence before + 1. It is taken without
        // the sale and halved below, so the halving is checked apart from the ladder.
        const long long full = game::refreshCost(before + 1, false);
        EXPECT_EQ(testing_support::alertText(g.tc),
                  fmt::format("Spend {} Gems to refresh the shop. Are you sure?", sale ? full / 2 : full));
        yes();
        EXPECT_EQ(shop().reset2, before + 1);
        EXPECT_EQ(tiles("list_item_2").size(), 3u);
    }
    // A refusal is shown; another result shows nothing.
    g.tc.server().replace("resetShopSM", json::array({1, json::array({0, "Not enough gems."})}));
    g.tc.tap("btn_refresh");
    settle();
    yes();
    EXPECT_EQ(lastMessage(), "Not enough gems.");
    // Removes the refusal just shown; otherwise the check for silence would find it.
    clearMessages();
    g.tc.server().replace("resetShopSM", json::array({1, json::array({3, "quiet"})}));
    g.tc.tap("btn_refresh");
    settle();
    yes();
    EXPECT_TRUE(messages().empty());
}

// Sold offers here keep their tile and change its look, instead of vanishing as in the daily shop.
// Prices come in several currencies, named by a text in place of an icon.
TEST_F(Shop, TheSecretShopListsEveryRecordAndKeepsSoldTiles) {
    open();
    g.tc.tap("btn_2");
    settle();
    EXPECT_EQ(shop().curType, 2);
    EXPECT_EQ(text("lb_state"), "Refresh at 0:00, 18:00 and 21:00 every day.");
    EXPECT_FALSE(visible("btn_buyall") || visible("btn_buycoin") || visible("Image_13"));
    EXPECT_TRUE(visible("Image_13_0"));
    ASSERT_EQ(shop().buysct.size(), 1u);
    // index belongs to the record and is not the tile's position: the first tile's record has
    // index 7, as its purchase below shows.
    EXPECT_EQ(shop().buysct[0]->index, 3);

    struct Tile {
        const char* name;
        const char* kind;
        const char* price;
        bool sold, vip;
    };
    const Tile expected[] = {{"Gold Key", "Gems", "120", false, true},        {"Great Medal Potion", "Gems", "180", false, true},
                             {"Ruby Lv2", "Honor", "80", false, false},       {"Jewel Bag", "Rep", "150", true, false},
                             {"Drill", "Smelt Pts", "400", false, false},     {"Bronze Key", "Gold", "30000", false, false}};
    auto shown = tiles("list_item_2");
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Tile& t = expected[i];
        SCOPED_TRACE(t.name);
        EXPECT_EQ(read(shown[i], "lbl_name"), t.name);
        EXPECT_EQ(read(shown[i], "lb_cost"), t.kind);
        EXPECT_EQ(read(shown[i], "txt_cost"), t.price);
        EXPECT_FALSE(part(shown[i], "icon_cost")->isVisible());
        // The buy button and the sold mark exclude each other, so both are checked against the
        // same flag.
        EXPECT_EQ(part(shown[i], "btn_buy")->isVisible(), !t.sold);
        EXPECT_EQ(part(shown[i], "lb_cost_state")->isVisible(), t.sold);
        EXPECT_EQ(part(shown[i], "img_vip")->isVisible(), t.vip);
    }

    json uinfo = recorded("getUinfo")[1][2];
    // 5000 less the 120 gems of the first tile. The balance comes from this record, as with gear
    // from the daily shop.
    uinfo["ug"] = 4880;
    g.tc.server().replace("buyEquipNew",
                          json::array({1, json::array({1, json::array({{{"itemid", 23}, {"count", 1}}}), uinfo})}));
    tapIn(shown[0], "btn_buy");
    // The second number is the record's index; the tile's position would have been 0.
    EXPECT_EQ(g.tc.server().received("buyEquipNew")[0].param, json::array({2, 7}));
    EXPECT_EQ(lastMessage(), "You've bought 1 Gold Key.");
    EXPECT_EQ(c().bagUI().getItemCount(23), 1);
    EXPECT_EQ(label("lbm_ug"), "4880");
    ASSERT_EQ(shop().buysct.size(), 2u);
    EXPECT_EQ(shop().buysct[1]->index, 7);
    // Read from the grid again, so the checks also hold if the purchase drew new tiles.
    shown = tiles("list_item_2");
    ASSERT_EQ(shown.size(), 6u) << "sold tiles stay";
    EXPECT_FALSE(part(shown[0], "btn_buy")->isVisible());
    EXPECT_TRUE(part(shown[0], "lb_cost_state")->isVisible());
    // The sale was booked on the spot, without asking for the list again.
    EXPECT_EQ(sent("getShopSM"), 1u);
}

// The picture opens a detail dialog filled from the offer, and which one depends on whether it is
// an item or gear. A purchase made there must have the same effect on the shop as one made on the
// tile.
TEST_F(Shop, APictureOpensItsOfferAndTheGoldButtonItsDialog) {
    open();
    tapIn(tileOf(2130523), "item");
    auto* detail = c().dialogManager().findDialog<game::ItemDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isShown());
    EXPECT_EQ(detail->itemid, 21);
    // eid is the goods id here, the one a purchase sends, while itemid is the item it stands for.
    EXPECT_EQ(detail->eid, 2130523);
    EXPECT_EQ(detail->parent, &shop());
    EXPECT_EQ(detail->num, 3);
    EXPECT_EQ(detail->star, 3);
    EXPECT_EQ(detail->cheap, 5);
    EXPECT_EQ(detail->price, 35);
    EXPECT_EQ(detail->buytype, 2);
    // Bought from the popup, the shop follows.
    g.tc.server().replace("buyEquip", bought(21, 3, 35, 2));
    // The popup lies over the shop, so this tap reaches its own button of that name.
    g.tc.tap("btn_buy");
    settle();
    EXPECT_FALSE(detail->isShown());
    EXPECT_EQ(shop().buys.back(), 2130523);
    EXPECT_EQ(tiles("list_item_1").size(), kTiles.size() - 1);
    EXPECT_EQ(shop().n, 1);
    EXPECT_EQ(label("lbm_ug"), "4965");

    tapIn(tileOf(140017225), "item");
    auto* gear = c().dialogManager().findDialog<game::EquipShopDetail>();
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->isShown());
    // The gear is known by its table id 14001; the goods id of the offer is kept separately in the
    // dialog's eid.
    EXPECT_EQ(gear->equip.eid, 14001);
    EXPECT_EQ(gear->star, 5);
    EXPECT_EQ(gear->eid, 140017225);
    EXPECT_EQ(gear->parent, &shop());
    EXPECT_EQ(gear->cheap, 8);
    EXPECT_EQ(gear->price, 1760);
    EXPECT_EQ(gear->buytype, 2);
    g.tc.tap("btn_close");
    settle();
    EXPECT_FALSE(gear->isShown());

    g.tc.tap("btn_2");
    settle();
    tapIn(tiles("list_item_2")[0], "item");
    // The same dialog object is used for both shops, so its fields must now be those of the secret
    // offer and not of the keys bought before.
    EXPECT_TRUE(detail->isShown());
    EXPECT_EQ(detail->itemid, 23);
    // For a secret offer the dialog also holds the record, and it has to be there before its index
    // can be read.
    ASSERT_TRUE(detail->item);
    EXPECT_EQ(detail->item->index, 7);
    EXPECT_EQ(detail->price, 120);
    detail->close();

    // The gold button is hidden on the secret tab, so the daily one must come back first.
    g.tc.tap("btn_1");
    settle();
    g.tc.tap("btn_buycoin");
    settle();
    auto* coin = c().dialogManager().findDialog<game::ShopBuyCoin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->isShown());
    EXPECT_EQ(coin->v, &shop());
}

}  // namespace

// Both tabs as pictures (the test's temporary directory), in the standard
// window and a squat one, their texts checked.
TEST(ShopLook, BothTabsInBothWindows) {
    // A fresh client for each window size, so nothing laid out for the first can carry over to the
    // second.
    for (engine::Size win : {engine::Size{640, 960}, engine::Size{768, 1024}}) {
        testing_support::InGame g(testing_support::TestClientOptions{.winSize = win});
        auto& c = g.client();
        c.configData().loadCfgData();
        // In place before the shop opens, because opening it and changing tabs send these
        // requests.
        for (const char* func : {"getShopnew1", "getShopSM"})
            g.tc.server().replace(func, testing_support::recordedReplies(func));
        // A dialog left open from the start of the game would cover the shop in the pictures.
        c.dialogManager().closeAllDialog();
        c.gameUI().switchTo("shopUI");
        // Some frames for the reply to arrive and the tiles to be laid out before the picture is
        // taken.
        for (int i = 0; i < 4; ++i) g.tc.frame();
        // Part of the file names, so the second window does not overwrite the pictures of the
        // first.
        const std::string size = fmt::format("{}x{}", win.width, win.height);
        testing_support::shot(g.tc, "shop-daily-" + size);
        g.tc.tap("btn_2");
        for (int i = 0; i < 4; ++i) g.tc.frame();
        testing_support::shot(g.tc, "shop-secret-" + size);
    }
}
