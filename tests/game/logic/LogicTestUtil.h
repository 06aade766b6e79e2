#pragma once
// Shared steps of the command link, channel layer and updater tests.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Platform.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/support/TestClient.h"

namespace logictest {

using json = nlohmann::json;
using testing_support::TestClient;
using testing_support::TestClientOptions;

inline const char* kGameUrl = "http://game.test/cmd";

// Start-up with a configuration that needs no update: the client ends on the
// login screen with no request in flight and no alert.
inline void toLogin(TestClient& tc) {
    tc.server().replyQuery("serverlist", json{{"currentVersion", "3.4.0"}});
    tc.advance(1.2);
}

// A signed-in player on the chosen server.
inline void signIn(TestClient& tc, long long uid = 42, const std::string& key = "k&y=1") {
    auto& user = tc.client().user();
    user.uid = uid;
    user.uidkey = key;
    user.server.index = 3;
    user.server.url = kGameUrl;
}

// The text of the alert's message panel, or nullopt when no alert shows one.
inline std::optional<std::string> alertText(TestClient& tc) {
    auto panel = tc.find("pnl_message");
    if (!panel) return std::nullopt;
    for (const auto& c : panel->getChildren()) {
        auto r = std::dynamic_pointer_cast<engine::ui::RichText>(c);
        if (!r) continue;
        std::string text;
        for (const auto& e : r->getElements())
            if (auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e)) text += t->getText();
        return text;
    }
    return std::nullopt;
}

// The texts of the floating messages up now, oldest first.
inline std::vector<std::string> floatingTexts(TestClient& tc) {
    std::vector<std::string> out;
    std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
        if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) out.push_back(t->getString());
        for (const auto& c : n->getChildren()) walk(c);
    };
    for (const auto& toast : tc.client().messageManager().messageList()) walk(toast);
    return out;
}

inline std::string alertTitle(TestClient& tc) { return tc.text("lbl_title").value_or(""); }
inline bool loadingShown(TestClient& tc) { return tc.visible("img_circle"); }

}  // namespace logictest
