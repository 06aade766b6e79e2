#include "src/ErrorTrap.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Config.h"
#include "src/Functions.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/AlertManager.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"

namespace game {

namespace {

// The label draws a tab as nothing legible; the trace indents with tabs.
std::string expandTabs(const std::string& text, std::size_t width = 4) {
    std::string out;
    std::size_t column = 0;
    for (char c : text) {
        if (c == '\t') {
            const std::size_t n = width - column % width;
            out.append(n, ' ');
            column += n;
        } else {
            out += c;
            column = c == '\n' ? 0 : column + 1;
        }
    }
    return out;
}

}  // namespace

ErrorTrap::ErrorTrap(Client& client) : client_(client) {}

void ErrorTrap::trackback(const std::string& message, const std::string& stackTrace, std::optional<bool> crashScreen) {
    // Nothing here may throw: the trap is the last stop.
    try {
        const std::string dashes(40, '-');
        logText(dashes);
        logText("ERROR: " + engine::loggable(message, 1024));
        logText(stackTrace);
        logText(dashes);

        std::string text = client_.config().getCurVersion() + " " + message + "\n" + stackTrace;
        auto listed = [&text](const std::vector<std::string>& list) {
            return std::find(list.begin(), list.end(), text) != list.end();
        };
        if (listed(reported_)) return;
        // Only the first sighting of a text in a run may show the crash screen.
        const bool firstSighting = !listed(skipped_);

        // A report travels as a game command: it needs a chosen server and a
        // session key. Before sign-in the error is only logged, and is not
        // counted as reported, so that it is reported if it comes back later.
        const User& user = client_.user();
        if (user.uid != 0 && !user.uidkey.key().empty() && !user.server.url.empty()) {
            reported_.push_back(text);
            client_.sendCommand(
                "logreport", [this](const json& payload) { onReportReply(payload); }, json::array({text}),
                [](const std::string&, const std::string&) {});
        } else {
            logText("error report skipped: not signed in");
            if (firstSighting) skipped_.push_back(text);
        }

        bool crash = crashScreen.value_or(client_.config().isTest);
        if (crash && firstSighting) showCrashScreen(text);
    } catch (const std::exception& e) {
        logText(std::string("error trap failed: ") + e.what());
    } catch (...) {
        logText("error trap failed");
    }
}

void ErrorTrap::onReportReply(const json& payload) {
    // Read as a number, not cut to a whole one: 2.5 is neither 2 nor 3.
    double status = jnum(at(payload, 1));
    if (status != 2 && status != 3) return;
    std::string text = jstr(at(payload, 2));
    bool quit = status == 3;
    client_.alertManager().ok("Error Message", {alertText(text)}, [this, quit] {
        if (quit) doExitApplication(client_);
    });
}

void ErrorTrap::showCrashScreen(const std::string& text) {
    auto scene = client_.engine().director().getRunningScene();
    if (!scene) return;
    auto root = client_.engine().layouts().load("res/ui/game-crash.json");
    root->setPosition(client_.globalOrigin);
    scene->addChild(root, zorder::kCrashScreen, zorder::kCrashScreen);
    UiDelegate ui(root);
    ui.label("lbl_error")->setString(expandTabs(text));
    ui_add_click_listener(client_, ui.button("btn_restart"),
                          [this](engine::ui::Widget&, engine::ui::TouchEventType) { doExitApplication(client_); });
}

}  // namespace game
