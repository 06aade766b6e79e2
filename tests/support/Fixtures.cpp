/*
 * Brings a test client from its start into the game, and reads back as plain strings what its
 * widgets show. Building an InGame runs the steps in a fixed order: the server list, the user's
 * data, the queued replies, then the entry itself, with time moved on by hand so that delayed
 * steps run. The text readers share one search for a rich text below a node, and pass what they
 * read from rich texts to expectReadable as well.
 */
#include "tests/support/Fixtures.h"

#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "src/Session.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"
#include "tests/support/Legibility.h"

namespace testing_support {

// The reply is set before time moves on, so it is there for a query made during the 1.2 s.
void toLogin(TestClient& tc, const json& serverConfig) {
    tc.server().replyQuery("serverlist", serverConfig);
    tc.advance(1.2);
}

// Writes the user's fields directly, with no login request. timeDiff takes the same
// kServerClockBehind that the getServerTime reply is built from, so the two must change together.
void signIn(TestClient& tc, long long uid, const std::string& key) {
    auto& user = tc.client().user();
    user.uid = uid;
    user.uidkey = key;
    user.server.index = 3;
    user.server.url = kGameUrl;
    tc.client().session().timeDiff = kServerClockBehind;
}

// Call this before enterGame, whose requests these answer.
void queueEntryReplies(TestClient& tc) {
    auto& s = tc.server();
    // The wall time is read now, when the reply is queued, not when it is asked for. With a wall
    // time of 1000 and a lag of 10, the reply carries 990.
    s.reply("getServerTime", json::array({1, json::array({1, tc.clock().wallTime() - kServerClockBehind, 8})}));
    s.reply("getBag", json::array({1, json::array()}));
    s.reply("getEquip", json::array({1, json::object()}));
    s.reply("getUinfo", json::array({1, json::object()}));
    s.reply("getGiftActivity3", json::array({1, json::array({1, json::object()})}));
    s.reply("getMapAllInfo", json::array({1, json::array({1})}));
    s.reply("getGuideInfo", json::array({1, json::object()}));
    s.reply("getPartner", json::array({1, json::array({1, json::array()})}));
    s.reply("logout", json::array({1, json::array({1})}));
    // The main page's badges and buffs, asked for after the entry.
    s.reply("getGiftInfoNew", json::array({1, json::array({1, json::array()})}));
    s.reply("getMyClub", json::array({1, json::array({0, ""})}));
    s.reply("friendReqlist", json::array({1, json::array({1, json::array()})}));
    s.reply("getUserBuff", json::array({1, json::array({1, json::array()})}));
    // The events board opens on its news after the entry.
    s.replyQuery("servernews", json{{"news", ""}});
}

void enterGame(TestClient& tc) {
    tc.client().gameUI().doEnterGame();
    // Stage 1, stage 2, the gear reply, stage 3, then the after-entry step 0.5 s later.
    tc.advance(0.6);
}

InGame::InGame(TestClientOptions options) : tc(std::move(options)) {
    toLogin(tc);
    signIn(tc);
    queueEntryReplies(tc);
    // The battle loop stays idle: a test starts its first fight itself.
    auto& game = tc.client().gameUI();
    // Set before the entry, so that a call made during it does nothing.
    game.battle.startNextBattle = [] {};
    enterGame(tc);
    // Cleared only once enterGame has returned, since the empty function has to stay in place for
    // the whole entry.
    game.battle.startNextBattle = nullptr;
    // The events board the entry opens is closed, as a player would.
    tc.client().dialogManager().closeAllDialog();
    tc.frame();
}

// Searches depth first: a child is tested before its own children, and its whole subtree before
// the next sibling. The parent itself is not tested; a null parent gives nullptr.
std::shared_ptr<engine::ui::RichText> richTextIn(const engine::NodePtr& parent) {
    if (!parent) return nullptr;
    for (const auto& c : parent->getChildren()) {
        if (auto r = std::dynamic_pointer_cast<engine::ui::RichText>(c)) return r;
        if (auto r = richTextIn(c)) return r;
    }
    return nullptr;
}

// Joins the text runs with "|" so a test can see where one ends: "HP" and "+5" give "HP|+5". Other
// elements are skipped, and an empty first run leaves no separator.
std::string runsText(const engine::ui::RichText& r) {
    expectReadable(r);
    std::string out;
    for (const auto& e : r.getElements()) {
        auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e);
        if (!t) continue;
        if (!out.empty()) out += "|";
        out += t->getText();
    }
    return out;
}

namespace {

// Unlike runsText, joins the runs with nothing between them and keeps line breaks as "\n".
std::string richPlain(const engine::ui::RichText& r) {
    std::string all;
    for (const auto& e : r.getElements()) {
        if (auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e)) all += t->getText();
        if (std::dynamic_pointer_cast<engine::ui::RichElementNewLine>(e)) all += "\n";
    }
    return all;
}

}  // namespace

// Goes by the node's own type first, then falls back to the first rich text below it. A container
// holding only a Text therefore gives "", as does a null node.
std::string plainText(const engine::NodePtr& n) {
    if (!n) return "";
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) return t->getString();
    if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(n)) return b->getTitleText();
    if (auto f = std::dynamic_pointer_cast<engine::ui::TextField>(n)) return f->getString();
    auto r = std::dynamic_pointer_cast<engine::ui::RichText>(n);
    // The node was tried first because richTextIn looks only at descendants.
    if (!r) r = richTextIn(n);
    if (!r) return "";
    // What a test reads of a rich text, the player must be able to read.
    expectReadable(*n);
    return richPlain(*r);
}

std::vector<std::string> floatingTexts(TestClient& tc) {
    std::vector<std::string> out;
    for (const auto& toast : tc.client().messageManager().messageList()) out.push_back(plainText(toast));
    return out;
}

// Gives "" both when there is no message and when the last one has no text.
std::string lastFloatingText(TestClient& tc) {
    const auto& list = tc.client().messageManager().messageList();
    return list.empty() ? "" : plainText(list.back());
}

// nullopt means no panel, or one without a rich text below it; a panel whose rich text is empty
// gives "" instead.
std::optional<std::string> alertText(TestClient& tc) {
    auto panel = tc.find("pnl_message");
    if (!panel || !richTextIn(panel)) return std::nullopt;
    return plainText(panel);
}

// Looks the label up by name alone, without checking that pnl_message is there.
std::string alertTitle(TestClient& tc) { return tc.text("lbl_title").value_or(""); }

bool loadingShown(TestClient& tc) { return tc.visible("img_circle"); }

}  // namespace testing_support
