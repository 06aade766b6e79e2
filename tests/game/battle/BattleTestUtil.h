#pragma once
// A client in the game with the battle screen shown, the fight replies it
// gets, and readers of its log pane.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RichText.h"
#include "src/UI/BattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "tests/support/Fixtures.h"

namespace battletest {

using json = nlohmann::json;
using testing_support::InGame;
using testing_support::plainText;

inline json role(const std::string& name, double hp, double mp = 0, json extra = json::object()) {
    json r = {{"name", name}, {"lv", 5}, {"hp", hp}, {"mp", mp}, {"job", 1}, {"sex", 1}, {"picindex", 1}};
    r.update(extra);
    return r;
}

// A log of `actions` single-action role entries, one turn each.
inline json fightLog(int actions, long long result = 1, const std::string& action = "1,10,1,20,1,1") {
    json turns = json::array();
    for (int i = 0; i < actions; ++i) turns.push_back(json::array({json{{"log", json::array({action})}}}));
    return json::array({result, json::array({json::array({role("Hero", 100, 50)}), json::array({role("Wolf", 1000)})}),
                        turns, 10, 20, json::array(), 3, 0});
}

inline json fightEnvelope(const json& log, double battletime = 0, const std::string& type = "pve",
                          json extra = json::object()) {
    json d = {{"type", type}, {"log", log}, {"battletime", battletime}};
    d.update(extra);
    return json::array({1, json::array({1, d})});
}

// The text of the newest floating message, or "".
inline std::string lastMessage(InGame& g) { return testing_support::lastFloatingText(g.tc); }

struct BattleFixture : ::testing::Test {
    InGame g;
    game::BattleUI* b = nullptr;

    void SetUp() override {
        g.client().gameUI().switchTo<game::BattleUI>();
        b = &g.client().battleUI();
    }
    void tick() { g.tc.advance(1.0); }
    // Lets the reply of a request in flight arrive.
    void settle() {
        for (int i = 0; i < 3; ++i) g.tc.frame();
    }
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
    // The log pane as text, one block a line.
    std::string logText() const {
        std::string out;
        for (const auto& block : b->richtextlist) out += plainText(block) + "|";
        return out;
    }
    std::string lastBlock() const { return b->richtextlist.empty() ? "" : plainText(b->richtextlist.back()); }
};

}  // namespace battletest
