/*
 * Brings a signed-in client to the roster screen and gives the dialog tests helpers to tap
 * widgets, read labels and inspect what the server received. SetUp fills in the player and the job
 * table, shows the roster, then swaps the server's list for two heroes and requests it again. The
 * tap helpers run frames through settle, so a test can check the outcome in its next statement.
 */
#pragma once
// A signed-in player at the hero roster with three heroes listed, for the
// tests of the hero dialogs.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"

namespace herotest {

using json = nlohmann::json;

inline json heroRecord(long long id, const char* name, long long mainp, const char* skill = "") {
    // The picture index follows the main attribute: mainp 2 gives picindex 4.
    return {{"partnerid", id},       {"name", name},
            {"mainp", mainp},        {"picindex", mainp * 2},
            {"partnerbase", "1|20,2|10,3|8,4|15"},
            {"upep", "1|3,2|1,3|1,4|2"},
            {"oldep", "1|2,2|4,3|1,4|3"},
            {"skill", skill}};
}

struct HeroDialogs : ::testing::Test {
    // Stays the first member: the references below are bound from it in declaration order.
    testing_support::InGame g;
    game::User& user = g.client().user();
    game::PartnerUI& heroes = *g.client().gameUI().findScreen<game::PartnerUI>();
    game::DialogManager& dialogs = g.client().dialogManager();

    void SetUp() override {
        user.ulv = 30;
        user.ucoin = 1000000;
        user.ug = 1000;
        user.vip = 0;
        auto& cfg = g.client().configData();
        cfg.cfg_jobs = {{1, "Warrior"}, {2, "Hunter"}, {3, "Mage"}};
        g.client().gameUI().switchTo("partnerUI");
        settle();
        // The screen was shown before this reply was set, so the list has to be requested
        // explicitly.
        g.tc.server().replace("getPartner",
                              json::array({1, json::array({1, json::array({heroRecord(2001, "Aldric", 1),
                                                                            heroRecord(2002, "Brenna", 2)})})}));
        heroes.getPartnerList();
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    void tap(const std::string& name) {
        g.tc.tap(name);
        settle();
    }
    // Taps this very widget, where names repeat (rows).
    void tapWidget(const engine::NodePtr& n) {
        engine::Size s = n->getContentSize();
        g.tc.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
        settle();
    }
    std::string text(const std::string& name) { return g.tc.text(name).value_or("<none>"); }
    // False also when the name is not found or is no widget.
    bool enabled(const std::string& name) {
        auto b = std::dynamic_pointer_cast<engine::ui::Widget>(g.tc.find(name));
        return b && b->isEnabled();
    }
    json lastParam(const std::string& func) {
        auto all = g.tc.server().received(func);
        // The placeholder text makes a comparison fail readably where back() on an empty list
        // would be undefined.
        return all.empty() ? json("nothing sent") : all.back().param;
    }
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
};

}  // namespace herotest
