#pragma once
// A client in the game with a challenge screen to open, and readers of what
// it shows: floating messages, the alert, the dialogs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ConfigData.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"
#include "tests/support/Recorded.h"

namespace challengetest {

using json = nlohmann::json;
using testing_support::alertText;
using testing_support::alertTitle;
using testing_support::InGame;
using testing_support::plainText;

// In the game with the packaged sample tables loaded.
struct ChallengeFixture : ::testing::Test {
    InGame g;
    void SetUp() override { c().configData().loadCfgData(); }
    game::Client& c() { return g.client(); }
    game::User& user() { return c().user(); }
    // Lets replies in flight arrive and the next frame's work run.
    void settle() {
        for (int i = 0; i < 4; ++i) g.tc.frame();
    }
    std::size_t sent(const std::string& func) { return g.tc.server().received(func).size(); }
    std::string text(const std::string& widget) { return g.tc.text(widget).value_or("<none>"); }
    bool visible(const std::string& widget) { return g.tc.visible(widget); }
    // The texts of the floating messages up now, oldest first, and the newest.
    std::vector<std::string> messages() { return testing_support::floatingTexts(g.tc); }
    std::string lastMessage() { return testing_support::lastFloatingText(g.tc); }
    // The window as a picture, its texts checked (tests/support/Legibility.h).
    void shot(const std::string& name) { testing_support::shot(g.tc, name); }
    // A reply recorded for the local server, stamped with the test client's clock.
    json recorded(const std::string& func) {
        return testing_support::recordedReplies(func, testing_support::kSoloUid,
                                                static_cast<long long>(g.tc.clock().wallTime()));
    }
    void clearMessages() {
        // Floating messages last a few seconds.
        g.tc.advance(5);
    }
};

}  // namespace challengetest
