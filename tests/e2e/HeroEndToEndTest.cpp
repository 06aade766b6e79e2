// A hero's cultivation and rename in the live game: a gold batch of 10 that
// the stand-in stops early, replayed to its offer, accepted, continued
// without a further charge to its end; then the hero renamed.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/Model/Props.h"
#include "src/UI/PartnerUI.h"
#include "tests/e2e/LiveGame.h"

namespace {

using e2e::json;

// Drives one hero through two paid changes and checks each on three sides: the label shown, the
// client's own state and the commands in the server's request log. The steps build on each other,
// since the request lists compared grow through the test and the gold and gems are measured
// against values taken just before each change.
class HeroEndToEnd : public e2e::LiveGame {
protected:
    std::string text(const std::string& name) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(find(name));
        return label ? label->getString() : "(not shown)";
    }
    bool shows(const std::string& name, const std::string& value) {
        return runUntil([&] { return text(name) == value; });
    }
    // Keeps the log's order, so comparing with a whole list checks arguments, order and number of
    // requests at once.
    std::vector<json> params(const std::string& func) const {
        std::vector<json> out;
        for (const auto& r : received(func)) out.push_back(r["param"]);
        return out;
    }
};

TEST_F(HeroEndToEnd, ABatchOfTenReplaysToItsOfferIsAcceptedAndContinuedThenTheHeroIsRenamed) {
    enter("veteran", 400001);
    auto& user = client_->user();
    tap("btn_hire");
    auto* heroes = game::PartnerUI::roster(*client_);
    ASSERT_NE(heroes, nullptr);
    ASSERT_TRUE(runUntil([&] { return heroes->partnerlist.size() == 3; })) << logText();
    tap("btn_hero_1");
    ASSERT_EQ(heroes->curPartnerId, 1001);

    // Sable, level 50, cultivates Kestrel: a batch of 10 for 250000 gold.
    const double gold = user.ucoin;
    tap("btn_enforce");
    tap("btn_public");
    tap("btn_enforce_1");
    tap("checkBox_2");
    tap("btn_10");
    ASSERT_TRUE(shows("lbl_num", "The 3 cultivation")) << logText();
    EXPECT_EQ(params("upPartnerTen"), (std::vector<json>{json::array({1001, "2", 10})}));
    // The whole batch is paid at the first request, though only 3 of its 10 rounds have been
    // shown.
    EXPECT_DOUBLE_EQ(user.ucoin, gold - 50 * 500 * 10);

    tap("btn_accept");
    ASSERT_TRUE(shows("lbl_num", "The 5 cultivation")) << logText();
    EXPECT_EQ(params("comfirmPartner"), (std::vector<json>{json::array({1001})}));
    EXPECT_EQ(game::propValue(heroes->findPartner(1001)->oldProps, 2), 17) << "the offer accepted";
    tap("btn_cancel");
    ASSERT_TRUE(shows("lbl_num", "The 10 cultivation")) << logText();
    // Each request asks for what is left: 10 - 3 = 7 after the first stop, 10 - 5 = 5 after the
    // second.
    EXPECT_EQ(params("upPartnerTen"), (std::vector<json>{json::array({1001, "2", 10}), json::array({1001, "2", 7}),
                                                         json::array({1001, "2", 5})}));
    EXPECT_DOUBLE_EQ(user.ucoin, gold - 50 * 500 * 10) << "the rest of the batch costs nothing";
    tap("btn_accept");
    ASSERT_TRUE(runUntil([&] { return find("panel_before") != nullptr; })) << logText();
    // Three offers were answered, but the cancelled one sent no confirmation.
    EXPECT_EQ(params("comfirmPartner").size(), 2u);
    tap("btn_close");
    // Each tap looks the name up again and takes the last visible match, so the same name can
    // reach another button.
    tap("btn_close");

    // The rename: the name as typed with the hero's id; 100 gems.
    const double gems = user.ug;
    tap("btn_change");
    auto box = std::dynamic_pointer_cast<engine::ui::EditBox>(find("box_name"));
    ASSERT_TRUE(box);
    // insertText() names no box, so this one has to be attached first.
    box->attachWithIME();
    engine::ui::ime::insertText("Nightjar Øy");
    engine::ui::ime::detach();
    tap("btn_yes");
    tap("btn_yes");
    // The match is exact: the hero screen's own label, which adds level and class, would not
    // satisfy it.
    ASSERT_TRUE(shows("lbl_name", "Nightjar Øy"));
    tap("btn_yes");
    ASSERT_TRUE(runUntil([&] { return heroes->findPartner(1001)->name == "Nightjar Øy"; })) << logText();
    // Several confirmations were tapped, yet exactly one rename may be sent.
    EXPECT_EQ(params("changePname"), (std::vector<json>{json::array({"Nightjar Øy", 1001})}));
    EXPECT_DOUBLE_EQ(user.ug, gems - 100);
    EXPECT_EQ(heroes->ui.label("lbl_name")->getString(), "Lv. 50 Nightjar Øy[Hunter]");
}

}  // namespace
