// The battle loop: the fight queue, asking for a fight, handling its reply,
// the rests and the 1-second tick.

#include <fmt/printf.h>

#include <algorithm>
#include <climits>
#include <exception>

#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Command.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BattleStatistics.h"
#include "src/UI/BattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainUI.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Views.h"

namespace game {

namespace {

constexpr const char* kErrorRest = "An error occurs during the combat. Please take a rest…";
constexpr engine::Color3B kCountdown{255, 128, 0};

// A rest length from the server within what the countdown can count down
// once more without overflowing.
int restSeconds(long long seconds) { return static_cast<int>(std::clamp<long long>(seconds, INT_MIN + 1LL, INT_MAX)); }

}  // namespace

// --- the queue

BattleUI::QueueRecord& BattleUI::queue(const std::string& kind) {
    // Built before it goes in: the record's own defaults are not yet known
    // to the optional inside the class that declares both, so clang refuses
    // emplace() without arguments.
    nextUserBattle = QueueRecord{};
    // There is one slot, so a fight queued before the loop has taken the last one replaces it. The
    // returned reference holds only until the slot is filled again or emptied.
    nextUserBattle->type = kind;
    return *nextUserBattle;
}

// Without a tree there is no label to write to, so the text is dropped; the fight itself has
// already been queued by then.
void BattleUI::setState(const std::string& text) {
    if (!hasTree()) return;
    lbl_state_->setString(text);
    lbl_state_->setVisible(true);
}

// Like the other add methods, this only fills the slot. The fight is asked for when
// startNextBattle next runs, so one being played is not cut short.
void BattleUI::addPvpBattle(const json& entry) {
    auto& q = queue("pvp");
    q.uid = jint(field(entry, "uid"));
    q.username = jstr(field(entry, "uname"));
    setState("Next challenge:" + nextUserBattle->username + " ...");
}

void BattleUI::addPkBoss(long long mapid) {
    queue("pvb").mapid = mapid;
    const MapRow* row = findRow(client_.configData().cfg_map, mapid);
    // A map id without a row still queues the fight; only the name is left blank.
    setState(fmt::sprintf("Next challenge: %s Guardian Boss...", row ? row->mname : ""));
}

void BattleUI::addPkTower(const json& tid) {
    queue("pvt").tid = jint(tid);
    const TowerRow* row = findRow(client_.configData().cfg_tower, jint(tid));
    setState(fmt::sprintf("Next Challenge: Sky Tower %s", row ? row->name : ""));
}

void BattleUI::addPkAbyss(const std::string& bossName) {
    queue("pva");
    setState(fmt::sprintf("Challenge Zuduvoz Aroza %s ", bossName));
}

void BattleUI::addPkFriend(const json& friendEntry, const json&) {
    auto& q = queue("pvf");
    q.uid = jint(field(friendEntry, "uid"));
    q.username = jstr(field(friendEntry, "uname"));
    // Kept apart from the queue because the record is gone once the fight starts, while
    // BattleFinish needs the opponent's id for the result dialog.
    fuid = nextUserBattle->uid;
    setState("Next opponent." + nextUserBattle->username + " ...");
}

void BattleUI::addCrossBattle(const json& logid) {
    queue("cb").logid = logid;
    setState("Now watch the Cross-Server Battlefield...");
}

void BattleUI::addBattleRecord(const json& data) {
    queue("record").data = data;
    setState("Battle replay...");
}

const char* BattleUI::queuePicture(const std::string& t) {
    if (t == "pvb" || t == "pvt" || t == "pva") return "res/ui/images/img_131_02.png";
    return "res/ui/images/img_131_03.png";
}

// --- asking for a fight

void BattleUI::sendFight(const std::string& func, json params, ReplyCallback onReply) {
    // Lowered before sending and raised first thing in both callbacks. onBattleTimer takes an
    // expired request with this flag still down as lost, so a callback that did not raise it would
    // be counted as a failure.
    answered_ = false;
    pending_ = send(
        func, std::move(params),
        [this, onReply = std::move(onReply)](const json& payload) {
            answered_ = true;
            // Without a handler of its own, the reply goes straight to BattleHandler; the
            // cross-server fight passes one because its reply has another shape.
            if (onReply)
                onReply(payload);
            else
                BattleHandler(payload);
        },
        [this](const std::string&, const std::string&) {
            answered_ = true;
            doRestAndFight(30, "Network error…");
        },
        true);
}

void BattleUI::failedRequest() { doRestAndFight(10, ", take a rest…"); }

void BattleUI::startNextBattle() {
    // Starts only from the idle state, so callers clear battleState first; a call during a
    // request, a playback or a rest does nothing. The pictures and label used below need the tree.
    if (!battleState.empty() || !hasTree()) return;
    if (nextUserBattle) {
        // The record is moved out and the slot emptied before the fight starts, so a fight queued
        // meanwhile is kept for the next round.
        QueueRecord q = std::move(*nextUserBattle);
        nextUserBattle.reset();
        img_VS_->loadTexture(queuePicture(q.type));
        if (q.type == "record") {
            // Data that is not an object becomes an empty one, so that the type can be set. That
            // type makes BattleFinish treat the fight as a replay.
            json data = q.data.is_object() ? q.data : json::object();
            data["type"] = "record";
            // Wrapped like a server reply: _BattleHandler looks for the result, here 1, in the
            // first place and the fight in the second. No request is sent, so the state does not
            // become "req".
            BattleHandler(json::array({1, data}));
        } else {
            // Set before sending, so that it cannot overwrite the state that the handling of a
            // reply sets.
            battleState = "req";
            if (q.type == "pvp") sendFight("pvp", json::array({q.uid}));
            if (q.type == "pvb") sendFight("pvb", json::array({q.mapid}));
            if (q.type == "pvt") sendFight("pvt", json::array({q.tid}));
            if (q.type == "pva") sendFight("pva", json::array({0}));
            if (q.type == "pvf") sendFight("pvpFriend", json::array({q.uid}));
            if (q.type == "cb") {
                sendFight("getMyCbLog", json::array({q.logid}), [this](const json& p) {
                    if (refused(p)) {
                        failedRequest();
                        return;
                    }
                    // The fetched log is rewrapped as a replay, so it is played like a saved
                    // record and books no rewards.
                    BattleHandler(json::array({1, {{"log", at(p, 2)}, {"type", "record"}}}));
                });
            }
        }
    } else {
        battleState = "req";
        // With nothing queued, the loop falls back to an ordinary fight on the current map.
        sendFight("pve", json::array({client_.map().mapid}));
        img_VS_->loadTexture("res/ui/images/img_131_01.png");
    }
    lbl_state_->setVisible(false);
}

// --- the reply

void BattleUI::BattleHandler(const json& payload) {
    // Keeps the loop alive when a reply cannot be processed: the 30-second rest is set first, and
    // only then is the exception passed on through guarded. It is held as an exception_ptr because
    // it is thrown again inside the lambda.
    try {
        _BattleHandler(payload);
    } catch (const std::exception&) {
        auto error = std::current_exception();
        client_.messageManager().show("Combat Error");
        doRestAndFight(30, kErrorRest);
        client_.guarded([error] { std::rethrow_exception(error); });
    }
}

void BattleUI::_BattleHandler(const json& payload) {
    BattleData = payload;
    // Result 0 is a refusal with its reason, 2 a wait whose length the server gives, and 1 a
    // usable answer; anything else is handled as a failed request.
    const long long result = jint(at(payload, 1));
    if (result == 0) {
        doRestAndFight(10, jstr(at(payload, 2)) + ", take a rest…");
        return;
    }
    if (result == 2) {
        doRestAndFight(restSeconds(jint(at(payload, 2))), "Pending…");
        return;
    }
    if (result != 1) {
        // An answer the loop cannot use: it goes on as after a refusal.
        failedRequest();
        return;
    }
    const json& d = at(payload, 2);
    // Parsed into a local first, so that an offline report or a bought quick fight does not
    // overwrite `fight`, which BattleFinish still reads.
    FightReply reply = FightReply::from(d);
    if (reply.type == "rework") {
        battleOffline.show(false, reply.log, reply.boxs, reply.msg);
        doRestAndFight(5, "Prepare for the next combat…");
    } else if (reply.type == "pvequick") {
        // Bought apart from the loop: the fight in play keeps its own reply and state.
        battleOffline.show(true, reply.log, reply.boxs, reply.msg);
    } else {
        fight = std::move(reply);
        battleMaxTime = fight.battletime;
        // Must read fight.log, not reply.log: the reply has just been moved from.
        analyseBattleData(fight.log);
    }
    const json& stat = field(d, "stat");
    // A missing or empty-string stat keeps the figures from before. This part also runs for the
    // offline and quick replies.
    if (!stat.is_null() && !(stat.is_string() && stat.get_ref<const std::string&>().empty())) {
        battleStatisticsData = stat;
        if (battleStatisticsUI) battleStatisticsUI->setBattleStaticData(stat);
        if (auto* page = client_.gameUI().mainUI()) page->setBattleRate(jnum(at(stat, 1)));
        // The limit itself counts: a rate of 95 shows the tip, 94 does not.
        if (jnum(at(stat, 1)) >= 95) {
            showBattleTips(true);
            onShowBattleTips = [this] {
                showBattleTips(false);
                showHint({RTE("The winning rate of current map has exceeded ", 25, {255, 255, 255}),
                          RTE("95%", 25, {0, 255, 0}), RTE(". Defeating the ", 25, {255, 255, 255}),
                          RTE("BOSS", 25, {234, 133, 234}),
                          RTE(" of this map is a necessary step to proceed to the next map.\n", 25, {255, 255, 255})});
            };
        }
    }
}

void BattleUI::showHint(const RichElements& runs) {
    client_.alertManager().yesno("Hint", runs, [this] {
        // The map screen comes with the world map.
        if (findView("mapUI")) client_.gameUI().switchTo("mapUI");
    });
}

// --- rests

void BattleUI::doRestAndFight(int seconds, const std::string& text) {
    // Only sets up the rest; onBattleTimer counts it down. A rest of 3 gives ticks with 3, 2 and
    // 1, and the next fight starts on the tick with 0.
    waitCount = seconds;
    if (hasTree()) {
        addRichText();
        waitRichText = richtext;
        waitRichText->pushBackElement(onDarkGround(RTE(text)));
        // The countdown must stay the last run of this line, because onRestAndFightTimer replaces
        // whichever run is last.
        waitRichText->pushBackElement(RTE("(" + std::to_string(seconds) + ")", 25, kCountdown));
        waitRichText->formatText();
        adjustRichText();
    }
    battleState = "rest";
}

void BattleUI::onRestAndFightTimer(int n) {
    if (waitRichText) {
        const auto& elements = waitRichText->getElements();
        if (!elements.empty()) waitRichText->removeElement(elements.size() - 1);
        waitRichText->pushBackElement(RTE("(" + std::to_string(n) + ")", 25, kCountdown));
        waitRichText->formatText();
    }
    if (n > 0) {
        img_stat_->setVisible(false);
        showNextBattleWith();
    } else {
        // Must be cleared first, or startNextBattle would return at once and the loop would stay
        // in its rest.
        battleState.clear();
        startNextBattle();
    }
}

// --- the tick

void BattleUI::onBattleTimer() {
    // Does one step for the current state; while battleState is empty, nothing but the probe runs.
    // An exception in a step is reported and turned into a 30-second rest, so the next tick finds
    // a state it can go on from.
    try {
        if (tickProbe) tickProbe();
        if (battleState == "req") {
            // A request whose reply called nobody back (an envelope other than
            // success) would leave the loop waiting for ever.
            if (pending_.expired() && !answered_) failedRequest();
        } else if (battleState == "playing") {
            onBattleTurnTimer();
        } else if (battleState == "rest") {
            // The tick works on a copy and lowers the count last, so both calls see the same
            // number.
            int n = waitCount;
            onRestAndFightTimer(n);
            showFightTime(n);
            --waitCount;
        }
    } catch (const std::exception&) {
        auto error = std::current_exception();
        client_.guarded([error] { std::rethrow_exception(error); }, false);
        doRestAndFight(30, kErrorRest);
    }
}

void BattleUI::endOfFight() {
    // Runs before the rest is set, so the outcome and rewards are printed above the countdown
    // line.
    BattleFinish();
    // The server's time is taken as sent, however long; only the count is kept in range.
    const long long time = std::clamp<long long>(whole(battleMaxTime), INT_MIN, INT_MAX);
    // Rests for what is left of the fight's given time, at least 3 seconds: with a time of 30 and
    // a playCount of 20 it is 11, with a playCount of 40 it would be -9 and becomes 3.
    int rest = std::max(restSeconds(time - cursor.playCount + 1), 3);
    std::string text = "Recovering and searching for enemy…";
    // Only looks at the queue to choose the wording; the slot stays filled for startNextBattle. A
    // fight queued during the rest is still taken, though this text does not change.
    if (nextUserBattle) {
        const std::string& t = nextUserBattle->type;
        if (t == "pvp") text = "Recovering and searching for an arena combat…";
        if (t == "pvb") text = "Recovering and searching for a Boss combat…";
        if (t == "pvt") text = "Recovering and searching Sky Tower...";
        if (t == "pvf") text = "Pending…";
        if (t == "cb") text = "Recovering and searching for a Cross-Server Battlefield...";
        if (t == "record") text = "Recovering and searching for battle replay...";
        if (t == "pva") text = "Recovering and searching for the Zuduvoz Aroza ...";
    }
    doRestAndFight(rest, text);
}

// --- foreground and leaving

void BattleUI::onDeviceActive() {
    activeTimer = after(0.1, [this] {
        // A fight still playing is settled at once, because clearing the state below would
        // otherwise drop its rewards and follow-ups.
        if (battleState == "playing") BattleFinish();
        appendText({RTE("Welcome back…")});
        // Cuts short whatever was going on, a rest or an awaited reply included, and goes on to
        // the next fight without a pause.
        battleState.clear();
        startNextBattle();
    });
}

void BattleUI::stopAndExit() {
    // The lines are taken off their parent before the list that holds them is emptied.
    for (auto& b : richtextlist) b->removeFromParent();
    richtextlist.clear();
    // Both timers and the outstanding replies are let go before init(), so that none of them acts
    // on the state it sets up.
    battleTimer.reset();
    activeTimer.reset();
    if (chatUI) chatUI->onLoginOut();
    dropReplies();
    init();
}

}  // namespace game
