// The events board and the Domain in the live game, against the stand-in
// server as a process: the board opens on its news after the entry, a banner
// opens its event over the board after the server's open check (and a refused
// check opens nothing), and the Domain shows its Smithy's construction.

#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/UI/Dialog/ActivityList.h"
#include "src/UI/Dialog/EventDialogs.h"
#include "src/UI/Dialog/InfoDialogBattleOffline.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "tests/e2e/LiveGame.h"
#include "tests/support/Fixtures.h"

namespace {

using e2e::json;

class EventsEndToEnd : public e2e::LiveGame {
protected:
    std::string text(const std::string& name) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(find(name));
        return label ? label->getString() : "(not shown)";
    }
    // The runs of the first rich text under the node, each followed by "|".
    static std::string runs(const engine::NodePtr& n) {
        auto rich = n ? testing_support::richTextIn(n) : nullptr;
        std::string all;
        if (rich)
            for (const auto& e : rich->getElements())
                if (auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e)) all += t->getText() + "|";
        return all;
    }
    std::string lastToast() {
        const auto& toasts = client_->messageManager().messageList();
        return toasts.empty() ? "" : testing_support::plainText(toasts.back());
    }
    // A finger's drag up the middle of the node, by dy points.
    void dragUp(const std::string& name, float dy) {
        auto n = find(name);
        ASSERT_TRUE(n) << name;
        engine::Size size = n->getContentSize();
        engine::Vec2 p = n->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& touches = engine_->touches();
        touches.touchBegan(1, p);
        for (int step = 1; step <= 10; ++step) {
            engine_->tick(1.0f / 60);
            touches.touchMoved(1, p + engine::Vec2(0, dy * static_cast<float>(step) / 10));
        }
        touches.touchEnded(1, p + engine::Vec2(0, dy));
        engine_->tick(1.0f / 60);
    }
    // The period line of the row that holds this banner.
    std::string period(const std::string& banner) {
        auto picture = find(banner);
        if (!picture) return "(not shown)";
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(picture->getParent()->getChildByName("lbl_period"));
        return label ? label->getString() : "(none)";
    }
};

TEST_F(EventsEndToEnd, TheBoardOpensAfterEntryABannerOpensItsEventAndTheDomainShowsItsConstruction) {
    start("veteran");
    pressLogin();
    expectSignedIn(400001);
    ASSERT_TRUE(runUntil([&] { return find("game_loading") == nullptr; })) << logText();

    // The board is up over the main page, on its news.
    auto& dialogs = client_->dialogManager();
    auto* board = dialogs.findDialog<game::ActivityList>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(runUntil([&] { return !runs(find("sv_report")).empty(); })) << logText();
    EXPECT_TRUE(board->isShown());
    EXPECT_EQ(runs(find("sv_report")), "Local test server news.|Nothing happens here that the data files do not say.|");
    EXPECT_NE(e2e::readFile(dir_ / "server.log").find("/config func=servernews status=200"), std::string::npos);

    tap("btn_activity");
    ASSERT_TRUE(runUntil([&] { return find("banner_10032") != nullptr; })) << logText();
    EXPECT_EQ(received("getGiftActivity").size(), 1u);
    EXPECT_EQ(find("banner_10099"), nullptr) << "a banner without a picture is not listed";
    EXPECT_EQ(period("banner_10031"), "From last reward claim: 30M ");
    EXPECT_EQ(period("banner_9001"), "The event is closed.");

    // Further down, the roulette: its check is refused, with its text, and nothing opens.
    dragUp("scv_list", 300);
    tap("banner_10013");
    ASSERT_TRUE(runUntil([&] { return lastToast() == "The roulette is closed for today."; })) << logText();
    EXPECT_EQ(dialogs.findDialog<game::Activity13>(), nullptr);

    dragUp("scv_list", -300);
    tap("banner_10032");
    ASSERT_TRUE(runUntil([&] {
        auto* tickets = dialogs.findDialog<game::Activity32>();
        return tickets && tickets->isShown();
    })) << logText();
    EXPECT_TRUE(board->isShown()) << "the board stays under the event";
    auto opened = received("checkActOpen2");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]["param"], json::array({10013}));
    EXPECT_EQ(opened[1]["param"], json::array({10032}));
    tap("btn_close");
    EXPECT_FALSE(dialogs.findDialog<game::Activity32>()->isShown());
    tap("btn_cancel");
    EXPECT_FALSE(board->isShown());

    // Under the board, the report of the time away that came with the first fight.
    ASSERT_TRUE(runUntil([&] {
        auto* report = dialogs.findDialog<game::InfoDialogBattleOffline>();
        return report && report->isShown();
    })) << logText();
    tap("btn_close");
    EXPECT_FALSE(dialogs.findDialog<game::InfoDialogBattleOffline>()->isShown());

    // The Domain, open from level 40: the Smithy is being built.
    tap("btn_manor");
    ASSERT_TRUE(runUntil([&] { return text("lb_name") == "Location: Ashfield"; })) << logText();
    EXPECT_EQ(client_->gameUI().getCurUIName(), "Manor");
    EXPECT_EQ(text("lb_1"), "Lv.5");
    EXPECT_TRUE(text("lb_2").starts_with("00:01:3")) << text("lb_2");
    EXPECT_EQ(received("getMyBuildInfo").size(), 1u);
}

}  // namespace
