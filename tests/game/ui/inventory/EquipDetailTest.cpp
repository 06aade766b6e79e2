// The gear detail: each button behind its gate, the locked refusals, the
// sale with the orange confirm, taking off, the lock kept in the stored
// record, the guide markers, and another player's gear shown read-only.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/Button.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/EquipEnchant.h"
#include "src/UI/Dialog/EquipQianghua.h"
#include "src/UI/Dialog/Guide.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GuideMarker.h"
#include "tests/game/challenge/ChallengeTestUtil.h"
#include "tests/support/Legibility.h"

namespace {

using json = nlohmann::json;

// The buttons whose visibility the gate tests compare. shownButtons() looks at no others, so a new
// button has to be added here before a test can notice it.
const char* const kButtons[] = {"btn_change", "btn_sell",    "btn_up",    "btn_lock",  "btn_gem",
                                "btn_xilian", "btn_enchant", "btn_melt", "btn_sq_up", "btn_sq_pass"};

// The recorded bag with a recorded answer for sales. stored() and gear() give references into the
// player's own records, whereas the dialog holds a copy in its equip field; several tests depend
// on telling these two apart.
struct GearDetail : challengetest::ChallengeFixture {
    void SetUp() override {
        ChallengeFixture::SetUp();
        c().bagUI().onBag(recorded("getBag")[1]);
        g.tc.server().replace("sellEquip", recorded("sellEquip"));
    }
    // Writing through the reference changes the player's record. An id the bag doesn't hold throws
    // from at().
    game::GearRecord& stored(long long eid) { return user().userEquips.at(eid); }
    game::EquipDetail& open(const game::GearRecord& gear) {
        auto& d = c().dialogManager().showDialog<game::EquipDetail>(gear);
        settle();
        return d;
    }
    // A gear of the bag with the given fields changed.
    game::GearRecord& gear(long long eid, const json& fields) {
        // Rebuilds the stored record in place from the eight fields below plus the changes, so
        // whatever else it held, such as an enhancement level, is not carried over. The local g
        // hides the fixture's test client of the same name within this method.
        game::GearRecord& g = stored(eid);
        json record = {{"eid", g.eid},   {"ceid", g.ceid},   {"etype", g.etype}, {"lv", g.lv},
                       {"star", g.star}, {"euser", g.euser}, {"lock", g.lock},   {"issuit", g.issuit}};
        record.update(fields);
        g = game::GearRecord::from(record);
        return g;
    }
    std::set<std::string> shownButtons(game::EquipDetail& d) {
        std::set<std::string> out;
        for (const char* b : kButtons)
            if (d.ui.button(b)->isVisible()) out.insert(b);
        return out;
    }
    bool detailShown() {
        auto shown = c().dialogManager().getVisibleDialogs();
        return std::find(shown.begin(), shown.end(), "EquipDetail") != shown.end();
    }
};

// Neighbouring rows mostly differ in what opens a gate: gear level 9 to 10 brings btn_gem, star 1
// to 2 brings btn_xilian, and a wearer brings btn_change and turns the sale into "Unequip". A suit
// piece loses btn_sq_up and btn_sq_pass. With player and gear both at 29, an orange gear has
// neither btn_enchant nor btn_melt; at 30 it has both.
TEST_F(GearDetail, EachButtonBehindItsGate) {
    struct Case {
        long long ulv, lv, star, euser, issuit;
        std::set<std::string> shown;
        const char* sellTitle;
    };
    const std::set<std::string> base = {"btn_sell", "btn_up", "btn_lock", "btn_sq_up", "btn_sq_pass"};
    // Starts from a fresh copy of the base set each time, so the rows don't build on one another.
    auto with = [&](std::initializer_list<const char*> more) {
        std::set<std::string> s = base;
        s.insert(more.begin(), more.end());
        return s;
    };
    const Case cases[] = {
        {29, 9, 1, 0, 0, base, "Sell "},
        {29, 10, 1, 0, 0, with({"btn_gem"}), "Sell "},
        {29, 10, 2, 0, 0, with({"btn_gem", "btn_xilian"}), "Sell "},
        {30, 10, 1, 1, 0, with({"btn_change", "btn_gem", "btn_enchant"}), "Unequip"},
        {30, 30, 4, 0, 0, with({"btn_gem", "btn_xilian", "btn_enchant", "btn_melt"}), "Sell "},
        {29, 29, 4, 0, 0, with({"btn_gem", "btn_xilian"}), "Sell "},
        {29, 9, 0, 1001, 0, with({"btn_change"}), "Unequip"},
        {29, 9, 0, 0, 1, {"btn_sell", "btn_up", "btn_lock"}, "Sell "},
    };
    for (const Case& k : cases) {
        user().ulv = k.ulv;
        // All rows reuse gear 9010. Each sets all four gear fields, zeros included, because the
        // values of the previous row are still in the store.
        auto& d = open(gear(9010, {{"lv", k.lv}, {"star", k.star}, {"euser", k.euser}, {"issuit", k.issuit}}));
        EXPECT_EQ(shownButtons(d), k.shown) << "player " << k.ulv << ", gear lv " << k.lv << " star " << k.star
                                            << " worn by " << k.euser << " suit " << k.issuit;
        // The space at the end of "Sell " is part of the button's text and of the comparison.
        EXPECT_EQ(d.ui.button("btn_sell")->getTitleText(), k.sellTitle);
        d.close();
    }
}

TEST_F(GearDetail, ALockedGearRefusesEveryOperationButCanBeTakenOff) {
    user().ulv = 30;
    // Marks the enchant guide as seen. Otherwise the first tap on btn_enchant would open the guide
    // instead of reaching the refusal.
    user().guide["enchant"] = 1;
    // Level 30 and star 2, together with the player's level 30, open the gates of btn_gem,
    // btn_xilian and btn_enchant, so every button in the loop is there to be tapped.
    gear(9011, {{"lv", 30}, {"star", 2}, {"lock", 1}});
    open(stored(9011));
    for (const char* b : {"btn_sell", "btn_up", "btn_gem", "btn_xilian", "btn_enchant", "btn_sq_up", "btn_sq_pass"}) {
        g.tc.tap(b);
        settle();
        EXPECT_EQ(lastMessage(), "Gear locked.") << b;
        // The dialog has to survive each refusal, also because the loop opens it just once for all
        // seven taps.
        EXPECT_TRUE(detailShown()) << b << ": the dialog stays open";
    }
    EXPECT_EQ(sent("sellEquip"), 0u);

    // Worn and locked (the main hand): "Unequip" takes it off, and "changequip" plays.
    auto& d = open(gear(9004, {{"lock", 1}}));
    EXPECT_EQ(d.ui.button("btn_sell")->getTitleText(), "Unequip");
    g.tc.tap("btn_sell");
    settle();
    ASSERT_EQ(sent("setEquip"), 1u);
    EXPECT_EQ(g.tc.server().received("setEquip")[0].param, json::array({0, 12}));
    EXPECT_FALSE(detailShown());
    EXPECT_EQ(g.tc.audio().effects().back(), "res/sound/changequip.mp3");
}

// Two different gears are used, as the first is gone once sold. The star decides the path: 3 sends
// the request with the tap, 4 holds it back until the alert is answered with yes.
TEST_F(GearDetail, AnOrangeGearAsksBeforeItIsSoldAPurpleOneIsSoldAtOnce) {
    const long long inBag = c().bagUI().bagNum;
    open(gear(9014, {{"star", 3}}));
    g.tc.tap("btn_sell");
    settle();
    ASSERT_EQ(sent("sellEquip"), 1u);
    EXPECT_EQ(g.tc.server().received("sellEquip")[0].param, json::array({9014}));
    EXPECT_FALSE(user().userEquips.count(9014)) << "sold";
    EXPECT_EQ(c().bagUI().bagNum, inBag - 1);
    EXPECT_EQ(g.tc.audio().effects().back(), "res/sound/coin.mp3");

    open(gear(9016, {{"star", 4}}));
    g.tc.tap("btn_sell");
    settle();
    // The count is still the one from the first sale, so the tap on the orange gear has sent
    // nothing so far.
    EXPECT_EQ(sent("sellEquip"), 1u) << "not before the answer";
    EXPECT_EQ(alertTitle(g.tc), "Sell ");
    EXPECT_EQ(alertText(g.tc), "Are you sure the sell the orange gear?");
    g.tc.tap("btn_yes");
    settle();
    EXPECT_EQ(sent("sellEquip"), 2u);
}

// The lock lives in two places, the stored record and the dialog's copy, and a success must change
// both. The button then offers the opposite action, so a locked gear reads "Unlock".
TEST_F(GearDetail, TheLockTogglesTheStoredRecord) {
    auto& d = open(stored(9010));
    g.tc.server().replace("lockEquip", json::array({1, json::array({1, "Gear locked!", 1})}));
    g.tc.tap("btn_lock");
    settle();
    EXPECT_EQ(stored(9010).lock, 1);
    EXPECT_EQ(d.equip.lock, 1);
    EXPECT_EQ(d.ui.button("btn_lock")->getTitleText(), "Unlock");
    EXPECT_EQ(d.ui.button("btn_lock")->getNormalTexture(), "res/ui/button/btn_102.png");
    EXPECT_EQ(lastMessage(), "Gear locked!");

    // An inner status of 0 is a refusal: its text is shown and the record keeps its lock.
    g.tc.server().replace("lockEquip", json::array({1, json::array({0, "Try later."})}));
    g.tc.tap("btn_lock");
    settle();
    EXPECT_EQ(stored(9010).lock, 1) << "a refusal leaves the lock";
    EXPECT_EQ(lastMessage(), "Try later.");
}

// The same dialog object serves every opening, so d stays good across both, and a callback left
// over from the first opener could run for the second one's gear. Opening must therefore clear it.
TEST_F(GearDetail, EveryOpeningStartsWithoutCallbacks) {
    int closed = 0;
    auto& d = open(stored(9010));
    // Runs when the dialog closes, with the gear it showed; the counter tells how often.
    d.doSetEquipLock = [&](const game::GearRecord& g) {
        ++closed;
        EXPECT_EQ(g.eid, 9010);
    };
    g.tc.tap("btn_close");
    settle();
    EXPECT_EQ(closed, 1);

    open(stored(9016));
    EXPECT_FALSE(d.doSetEquipLock) << "a new gear's detail runs no earlier opener's callback";
    g.tc.tap("btn_close");
    settle();
    EXPECT_EQ(closed, 1);
}

TEST_F(GearDetail, TheEnchantMarkerShowsTheGuideOnTheFirstTap) {
    user().ulv = 30;
    // 0 means that the guide hasn't been seen, which together with the player's level 30 puts the
    // marker on the button.
    user().guide["enchant"] = 0;
    auto& d = open(stored(9010));
    EXPECT_TRUE(game::guide_marker::has(d.ui.button("btn_enchant")));
    // One entry per unreadable text, so an empty result passes and each fault is reported by
    // itself.
    for (const auto& fault : testing_support::illegibleTexts(g.tc, *d.ui.button("btn_enchant"), "EquipDetail"))
        ADD_FAILURE() << fault << " (the marker keeps clear of the title)";
    g.tc.tap("btn_enchant");
    settle();
    EXPECT_EQ(sent("viewGuide"), 1u);
    // The first tap is spent on the guide: the view is reported to the server, and the operation
    // itself stays closed until the next tap.
    EXPECT_FALSE(c().dialogManager().findDialog<game::EquipEnchant>());
    auto* guide = c().dialogManager().findDialog<game::Guide>();
    ASSERT_TRUE(guide);
    // The guide is closed first so that the second tap reaches the detail's button again.
    c().dialogManager().closeDialog(*guide);
    g.tc.tap("btn_enchant");
    settle();
    auto* enchant = c().dialogManager().findDialog<game::EquipEnchant>();
    ASSERT_TRUE(enchant);
    EXPECT_EQ(enchant->equip.eid, 9010);
    EXPECT_FALSE(detailShown()) << "the detail closes before the operation opens";
}

// On an ordinary gear btn_sq_up and btn_sq_pass are visible but can't be used: the artifact rule
// is checked on the tap, each with its own message, and the detail stays open. Enhancement has no
// such rule and opens on the same gear.
TEST_F(GearDetail, GatesShownButRefusedByTheirOwnMessages) {
    user().ulv = 30;
    user().guide["enchant"] = 1;
    open(stored(9010));
    g.tc.tap("btn_sq_up");
    settle();
    EXPECT_EQ(lastMessage(), "Only artifacts can devour other artifacts!");
    g.tc.tap("btn_sq_pass");
    settle();
    EXPECT_EQ(lastMessage(), "Only Artifacts are heritable.");
    EXPECT_TRUE(detailShown());
    g.tc.tap("btn_up");
    settle();
    ASSERT_TRUE(c().dialogManager().findDialog<game::EquipQianghua>());
    EXPECT_EQ(c().dialogManager().findDialog<game::EquipQianghua>()->equip.eid, 9010);
}

TEST_F(GearDetail, AnotherPlayersGearIsReadOnlyAndNamedByTheirClass) {
    // On the player's own gear this level and the unseen guide would bring up the enchant marker,
    // so its absence below is due to the gear being someone else's.
    user().ulv = 30;
    user().guide["enchant"] = 0;
    const std::map<long long, game::GearRecord> theirs = {{6, stored(9015)}};
    // The two extra arguments, the other player's worn gear and their class, are what make the
    // view read-only. The record passed is one of the player's own, so the last check can show
    // that the class was written only to the dialog's copy.
    auto& d = c().dialogManager().showDialog<game::EquipDetail>(stored(9015), theirs, 7LL);
    settle();
    EXPECT_TRUE(shownButtons(d).empty());
    EXPECT_FALSE(game::guide_marker::has(d.ui.button("btn_enchant")));
    EXPECT_EQ(d.equip.senior, 7);
    EXPECT_EQ(stored(9015).senior, 0) << "the player's own record is not touched";
}

}  // namespace
