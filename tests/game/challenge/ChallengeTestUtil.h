#pragma once
// A client in the game with a challenge screen to open, and readers of what
// it shows: floating messages, the alert, the dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Screenshot.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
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
    // The texts of the floating messages up now, oldest first.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
            if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) out.push_back(t->getString());
            for (const auto& child : n->getChildren()) walk(child);
        };
        for (const auto& toast : c().messageManager().messageList()) walk(toast);
        return out;
    }
    std::string lastMessage() {
        auto all = messages();
        return all.empty() ? "" : all.back();
    }
    // The window as a PNG under the test's temporary directory; its path.
    std::string shot(const std::string& name) {
        auto scene = g.tc.engine().director().getRunningScene();
        auto image = engine::render::renderToImage(
            scene.get(), {640, 960}, [&](const std::string& n) { return g.tc.engine().files().fullPathForFilename(n); },
            g.tc.engine().fonts());
        auto out = std::filesystem::path(::testing::TempDir()) / (name + ".png");
        EXPECT_EQ(engine::render::writePng(out, image), "");
        return out.string();
    }
    // A reply recorded for the local server.
    static json recorded(const std::string& func) { return testing_support::recordedReplies(func); }
    void clearMessages() {
        // Floating messages last a few seconds.
        g.tc.advance(5);
    }
};

}  // namespace challengetest
