// The gem purchase hand-off: the tap lock, the price row, the trade code and
// the order handed to the channel, and the follow-up of a reported payment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Platform/PlatformAdapter.h"
#include "src/UI/Dialog/Charge.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "tests/game/logic/LogicTestUtil.h"

using namespace logictest;

namespace {

// Stands in for the real payment channel. It overrides only pay, which files the order in pays and
// answers nothing, so a purchase stays open until a test reports the payment itself through
// onChargeSuccess.
class RecordingAdapter final : public game::PlatformAdapter {
public:
    using PlatformAdapter::PlatformAdapter;
    struct Pay {
        std::string orderId;
        double price;
        double gems;
        std::string product;
    };
    void pay(const std::string& orderId, double price, double gems, const std::string& product) override {
        pays.push_back({orderId, price, gems, product});
    }
    std::vector<Pay> pays;
};

void tapOn(testing_support::TestClient& tc, const engine::NodePtr& n) {
    engine::Size s = n->getContentSize();
    tc.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
}

// A player in the game on `channel`, whose adapter records what it is asked to pay.
struct Purchase {
    // Puts the player on the given channel with a recording adapter in place. The raw pointer is
    // taken before the unique_ptr is moved into the platform, which owns the adapter from then on,
    // so `adapter` is valid only while `g` and its platform keep it. Server index 7 supplies the
    // tail of the order ids: trade code 812 becomes "812_7".
    explicit Purchase(const char* channel) {
        testing_support::queueEntryReplies(g.tc);
        auto& p = g.tc.client().platform();
        p.platformType = channel;
        auto a = std::make_unique<RecordingAdapter>(g.tc.client());
        adapter = a.get();
        p.platform = std::move(a);
        g.tc.client().user().server.index = 7;
    }
    game::Platform& platform() { return g.tc.client().platform(); }
    std::size_t orders() { return g.tc.server().received("getTradeCodeNew").size(); }

    testing_support::InGame g;
    RecordingAdapter* adapter = nullptr;
};

// The lock runs from the last tap, accepted or not, and a gap of exactly two seconds is still
// inside it. In {0, 1, 2, 5} the taps at 1 and 2 are ignored, but each renews the lock, and 5
// comes three seconds after 2, so two orders pass. In {0, 2, 4, 6} every gap is exactly two, so
// only the first passes.
TEST(Purchase, TapsWithinTwoSecondsOfTheLastAreIgnoredAndRenewTheLock) {
    const std::vector<std::vector<double>> taps = {{0, 1, 2, 5}, {0, 2, 4, 6}};
    const std::vector<std::size_t> accepted = {2, 1};
    for (std::size_t i = 0; i < taps.size(); ++i) {
        // A new client for each sequence, so no lock carries over from the one before. This
        // channel pays inside buyItem without asking the server, which lets the payments be
        // counted with no replies queued.
        Purchase z("zolmios");
        double at = 0;
        for (double t : taps[i]) {
            // The taps are absolute times while advance takes a duration, hence the difference
            // from the previous tap.
            z.g.tc.advance(t - at);
            at = t;
            z.platform().buyItem(2, 1);
        }
        EXPECT_EQ(z.adapter->pays.size(), accepted[i]) << i;
    }
}

TEST(Purchase, OnItsOwnIosChannelTheOrderGoesStraightToTheStore) {
    Purchase z("zolmios");
    z.platform().buyItem(2, 1);
    ASSERT_EQ(z.adapter->pays.size(), 1u);
    EXPECT_EQ(z.adapter->pays[0].orderId, "11");
    EXPECT_EQ(z.adapter->pays[0].price, 518);
    EXPECT_EQ(z.adapter->pays[0].gems, 5180);
    EXPECT_EQ(z.adapter->pays[0].product, "");
    // Commands reach the server on a frame, so without this one the zero below would hold even if
    // a trade code had been requested.
    z.g.tc.frame();
    EXPECT_EQ(z.orders(), 0u);
}

// The two replies are used in the order they are queued. Inside the outer array, [1, 812] grants
// trade code 812 and [0, "Store closed"] refuses with a text. Only a granted code leads to a call
// of pay.
TEST(Purchase, ATradeCodeNamesTheOrderAndARefusalShowsTheServersMessage) {
    Purchase l("local");
    l.g.tc.server().reply("getTradeCodeNew", json::array({1, json::array({1, 812})}));
    l.g.tc.server().reply("getTradeCodeNew", json::array({1, json::array({0, "Store closed"})}));
    l.platform().buyItem(200, 3);
    l.g.tc.frame();
    ASSERT_EQ(l.orders(), 1u);
    // The request carries channel, kind, price and gems. buyItem takes the row first and the kind
    // second, so buyItem(200, 3) is sent as kind 3 at price 200 for 2000 gems.
    EXPECT_EQ(l.g.tc.server().received("getTradeCodeNew")[0].param, json::array({"local", 3, 200, 2000}));
    ASSERT_EQ(l.adapter->pays.size(), 1u);
    EXPECT_EQ(l.adapter->pays[0].orderId, "812_7");
    EXPECT_EQ(l.adapter->pays[0].product, "2000Gems");

    // Three seconds clear the tap lock, otherwise the second order would be ignored and its
    // refusal never arrive. The purge removes earlier messages, so the refusal must be the only
    // floating text.
    l.g.tc.advance(3);
    l.g.tc.client().messageManager().purgeMessages();
    l.platform().buyItem(1, 2);
    l.g.tc.frame();
    EXPECT_EQ(l.g.tc.server().received("getTradeCodeNew")[1].param, json::array({"local", 2, 30, 300}));
    EXPECT_EQ(l.adapter->pays.size(), 1u) << "nothing is paid";
    EXPECT_EQ(floatingTexts(l.g.tc), std::vector<std::string>{"Store closed"});
}

// The same row and kind give different orders by channel: row 2 of kind 1 costs 2500 for 5000 gems
// on "gangtai" but 2490 for 4980 on "gangtaiios". The "gangtiosen" card at 14.99 shows that a
// price must not be rounded on its way to the server or to the adapter.
TEST(Purchase, EachChannelOrdersFromItsOwnTableAndPricesKeepTheirFractions) {
    struct Case {
        const char* channel;
        int row, kind;
        json order;  // what getTradeCodeNew carries
        const char* product;
    };
    const Case cases[] = {
        {"gangtai", 2, 1, json::array({"gangtai", 1, 2500, 5000}), "5000Gems"},
        {"gangtaiios", 2, 1, json::array({"gangtaiios", 1, 2490, 4980}), "4980Gems"},
        {"gangtiosen", 1, 2, json::array({"gangtiosen", 2, 14.99, 300}), "Monthly Card"},
        {"gangtaien", 1, 2, json::array({"gangtaien", 2, 15, 300}), "Monthly Card"},
        {"cmgameios", 5, 1, json::array({"cmgameios", 1, 100, 1000}), "1000Gems"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        Purchase p(c.channel);
        p.g.tc.server().reply("getTradeCodeNew", json::array({1, json::array({1, 9})}));
        p.platform().buyItem(c.row, c.kind);
        p.g.tc.frame();
        ASSERT_EQ(p.orders(), 1u);
        EXPECT_EQ(p.g.tc.server().received("getTradeCodeNew")[0].param, c.order);
        ASSERT_EQ(p.adapter->pays.size(), 1u);
        EXPECT_EQ(p.adapter->pays[0].product, c.product);
        // The expected price is the third element of the order, so the server and the channel must
        // be given the same amount.
        EXPECT_EQ(p.adapter->pays[0].price, c.order[2].get<double>());
    }
}

// A reported payment schedules a later refresh, and leaving the game must drop both that refresh
// and the list of open orders. The same report is made twice, once while order "5_7" is known and
// once after leaving, when only the text passed in is left to show.
TEST(Purchase, LeavingTheGameForgetsOpenOrdersAndCancelsTheRefresh) {
    Purchase l("local");
    l.g.tc.server().reply("getTradeCodeNew", json::array({1, json::array({1, 5})}));
    l.platform().buyItem(1, 2);
    l.g.tc.frame();
    ASSERT_EQ(l.adapter->pays.size(), 1u);
    l.platform().onChargeSuccess(game::Platform::text_charge_success, "5_7", 30, false);
    // Counted after the payment report but before leaving, so requests made on entering the game
    // are not mistaken for the refresh. The six seconds that follow outlast the refresh delay.
    const std::size_t uinfo = l.g.tc.server().received("getUinfo").size();
    l.g.tc.client().gameUI().doExitGame();
    l.g.tc.advance(6);
    EXPECT_EQ(l.g.tc.server().received("getUinfo").size(), uinfo) << "no refresh after leaving";
    // An order the client no longer knows shows the channel's own text.
    l.g.tc.client().messageManager().purgeMessages();
    l.platform().onChargeSuccess(game::Platform::text_charge_success, "5_7", 30, false);
    l.g.tc.frame();
    l.g.tc.frame();
    EXPECT_EQ(floatingTexts(l.g.tc), std::vector<std::string>{game::Platform::text_charge_success});
}

TEST(Purchase, ThePurchaseDialogSellsTheChannelsPacksAndHidesEmptyOnes) {
    Purchase c("cmgame");
    c.g.tc.server().reply("getTradeCodeNew", json::array({1, json::array({1, 5})}));
    auto& dialog = c.g.tc.client().dialogManager().showDialog<game::Charge>();
    std::vector<bool> shown;
    // Panel names count from 1, while the vector counts from 0. This channel fills four of the
    // panels and the rest must be hidden.
    for (int row = 1; row <= game::Charge::kPacks; ++row)
        shown.push_back(dialog.ui.layout("pnl_buy_" + std::to_string(row))->isVisible());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false, false}));
    // The labels and the button have the same names in each pack, so the lookup has to start from
    // that pack's own panel.
    auto pack = [&](int row) { return game::UiDelegate(dialog.ui.layout("pnl_buy_" + std::to_string(row))); };
    EXPECT_EQ(pack(1).label("lbl_ug")->getString(), "Monthly Card");
    EXPECT_EQ(pack(4).label("lbl_ug")->getString(), "1000 Gems");
    EXPECT_EQ(pack(4).label("lbl_price")->getString(), "100");

    tapOn(c.g.tc, pack(1).button("btn_buy"));
    // Without this wait the second tap would fall inside the tap lock and only one request would
    // be sent.
    c.g.tc.advance(3);
    tapOn(c.g.tc, pack(3).button("btn_buy"));
    c.g.tc.frame();
    auto sent = c.g.tc.server().received("getTradeCodeNew");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].param, json::array({"cmgame", 2, 30, 300}));
    EXPECT_EQ(sent[1].param, json::array({"cmgame", 1, 20, 200}));
    EXPECT_EQ(c.adapter->pays[0].product, "Monthly Card");
}

// The channel "gangtaien" through the scripted native side, from the tap to the refresh.
TEST(Purchase, AMonthlyCardPaidThroughTheChannelShowsItsTextAndRefreshesTheRecordLater) {
    // The client is not started yet because the scripted native result must be in place before
    // startClient, or the channel would not be "gangtaien".
    testing_support::TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
    tc.native().setResult("AppUtils.getAnrdoidPlatform", "gangtaien");
    tc.startClient();
    toLogin(tc);
    signIn(tc);
    testing_support::queueEntryReplies(tc);
    tc.client().gameUI().battle = {[] {}, [] {}, [] {}};
    testing_support::enterGame(tc);
    tc.advance(2);  // the main page's own requests go out first
    tc.client().user().server.index = 7;
    tc.client().user().ulv = 12;
    tc.server().reply("getTradeCodeNew", json::array({1, json::array({1, 812})}));
    // This answers the gift request made by the refresh. Its last value, 30, is what
    // user().mooncard must hold at the end.
    tc.server().replace("getGiftInfoNew", json::array({1, json::array({1, json::array(), 0, 30})}));

    tc.client().platform().buyItem(1, 2);
    tc.frame();
    EXPECT_EQ(tc.server().received("getTradeCodeNew").back().param, json::array({"gangtaien", 2, 15, 300}));
    auto pay = tc.native().callsTo("MyPlatform.PlatformPay");
    ASSERT_EQ(pay.size(), 1u);
    // The level set above travels as 12 and the server index as the text "7". The callback is
    // argument 3 counting from zero, the position used below to invoke it.
    EXPECT_EQ(pay[0].args, json::array({"812_7", 15, 12, "<callback>", "7"}));
    auto analytics = tc.native().callsTo("TalkingDataLog.doChargeRequest");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].args, json::array({"812_7", "Monthly Card", 15, 300, "gangtaien"}));

    // invokeCallback needs an index into the full list of native calls, which also holds others
    // such as the analytics call, so the list is searched from its end for PlatformPay. The
    // post-decrement leaves `at` on the match. Without a match it would wrap round, which the
    // check for exactly one pay call rules out.
    const auto& calls = tc.native().calls();
    std::size_t at = calls.size();
    while (at-- > 0 && calls[at].method != "PlatformPay") {
    }
    const std::size_t uinfoBefore = tc.server().received("getUinfo").size();
    const std::size_t giftsBefore = tc.server().received("getGiftInfoNew").size();
    tc.client().messageManager().purgeMessages();
    // The native side answers with the outcome and the order id joined by a bar. The id lets the
    // client find the open order and pick the monthly card text over the general one.
    ASSERT_TRUE(tc.native().invokeCallback(at, 3, "success|812_7"));
    EXPECT_TRUE(floatingTexts(tc).empty()) << "the message waits for the next frame";
    tc.frame();
    EXPECT_EQ(floatingTexts(tc), std::vector<std::string>{game::Platform::text_charge_mooncard_success});
    // The refresh must still be pending after 4.5 seconds and have run one second later, which
    // brackets its delay without fixing the exact frame.
    tc.advance(4.5);
    EXPECT_EQ(tc.server().received("getGiftInfoNew").size(), giftsBefore);
    tc.advance(1);
    EXPECT_EQ(tc.server().received("getUinfo").size(), uinfoBefore + 1);
    EXPECT_EQ(tc.server().received("getGiftInfoNew").size(), giftsBefore + 1);
    EXPECT_EQ(tc.client().user().paygift, 0);
    EXPECT_EQ(tc.client().user().mooncard, 30);
}

}  // namespace
