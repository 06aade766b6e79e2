#pragma once
// Steps and readers shared by the client's tests, on top of TestClient:
// start-up to the login screen, a signed-in player, the in-game fixture, and
// the plain text of what an alert, a label or a rich text shows.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/RichText.h"
#include "tests/support/TestClient.h"

namespace testing_support {

// The game server every signed-in test player is on.
inline constexpr const char* kGameUrl = "http://game.test/cmd";
// Its clock runs this many seconds behind the device's, so that code which
// ignores the offset between the two shows the wrong time.
inline constexpr double kServerClockBehind = 5 * 3600 + 17 * 60 + 30;

// Start-up with a configuration that needs no update (by default): the client
// ends on the login screen with no request in flight and no alert.
void toLogin(TestClient& tc, const json& serverConfig = json{{"currentVersion", "3.4.0"}});

// A signed-in player on the chosen server (what the sign-in sequence leaves,
// the offset to the server's clock included).
void signIn(TestClient& tc, long long uid = 42, const std::string& key = "k&y=1");

// The replies the game entry asks for, queued on the scripted server, so a
// test that enters the game needs none of its own; the server's clock too.
void queueEntryReplies(TestClient& tc);

// Enters the game through the main controller and runs it to its end (the
// after-entry step included); the entry replies must be queued.
void enterGame(TestClient& tc);

// A client in the game: past the login screen, signed in, entered through the
// main controller's entry (the main page shown, the events board it opens
// closed again), with the battle loop not started yet.
struct InGame {
    explicit InGame(TestClientOptions options = {});
    TestClient tc;
    game::Client& client() { return tc.client(); }
};

// The plain text a widget shows: a label's or text field's string, a
// button's title, or a rich text's text runs in order ("\n" for a line
// break), also for a widget that holds a rich text further down (an alert's
// message panel: the first one, depth-first). Empty for anything else. What
// it reads of a rich text shown on the screen must read for the player too:
// each run that fails the contrast check fails the test
// (tests/support/Legibility.h).
std::string plainText(const engine::NodePtr& node);

// The texts of the floating messages up now, oldest first, and the newest
// one ("" when none).
std::vector<std::string> floatingTexts(TestClient& tc);
std::string lastFloatingText(TestClient& tc);

// The first rich text below a widget (depth-first), or null.
std::shared_ptr<engine::ui::RichText> richTextIn(const engine::NodePtr& parent);
// The texts of a rich text's text runs, joined by "|"; checked as plainText checks.
std::string runsText(const engine::ui::RichText& r);

// The current alert's message, title, and whether the loading indicator shows.
std::optional<std::string> alertText(TestClient& tc);
std::string alertTitle(TestClient& tc);
bool loadingShown(TestClient& tc);

}  // namespace testing_support
