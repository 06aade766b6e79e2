/*
 * Runs the chat panel: a world log and a guild log, the text and voice input, and the connection
 * behind them. init builds the logs and then connects if the stored setting allows it; onConnected
 * signs in, and onAuth brings the guild id that opens the guild channel. Received lines become
 * text runs, with a sender's title and icon where known, and end up in one or both logs. Lines
 * keep arriving while the panel is hidden, and the battle screen then shows its badge. The input
 * mode and the chat switch live in BattleUI and are shared with it.
 */
#include "src/UI/Chat.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/Client.h"
#include "src/Config.h"
#include "src/Gotye.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/RunNotation.h"
#include "src/Platform.h"
#include "src/UI/BattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGuildGreen{0, 183, 0};
constexpr engine::Color3B kGrey{128, 128, 128};
constexpr const char* kWaitText = "Please wait a few seconds before sending another message…";

// The sex icons of senders; other values have none.
const char* sexIcon(std::int32_t sex) {
    if (sex == 1) return "res/ui/images/img_284.png";
    if (sex == 2) return "res/ui/images/img_283.png";
    return nullptr;
}

// The colour of a coloured line's code.
engine::Color3B lineColour(std::int32_t code) {
    switch (code) {
        case 0:
            return kRed;
        case 1:
            return kBlack;
        case 2:
            return {0, 255, 0};
        default:
            // Pure blue does not read on the log's dark page; the game's light blue does.
            return UICommon::Blue3;
    }
}

// What a typed line keeps: every backslash-n pair goes, then every double quote.
std::string stripped(std::string text) {
    // The search starts over after each removal, because removing a pair can join a new one: two
    // backslashes followed by two n's lose the middle pair, and the outer two characters then form
    // another. Each pass shortens the text by two, so the loop ends.
    for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.erase(at, 2);
    std::erase(text, '"');
    return text;
}

}  // namespace

Chat::Chat(Client& client, BattleUI& battle) : client_(client), battle_(battle) {}

Chat::~Chat() {
    auto& touches = client_.engine().touches();
    // An id of 0 means no listener. onLoginOut zeroes the ids it has removed, so nothing is
    // removed twice here.
    for (auto id : {touchListenerOfChatLog, touchListenerOfClubChatLog})
        if (id) touches.removeListener(id);
}

// --- the panel

void Chat::init(UiDelegate panel) {
    pnlChat = std::move(panel);
    // Both logs must exist before the listeners and the status lines below, which use them
    // straight away.
    worldChatRTS = std::make_unique<RichTextScroll>(client_, pnlChat.scrollView("chat_log"), true);
    clubChatRTS = std::make_unique<RichTextScroll>(client_, pnlChat.scrollView("club_chat_log"), true);

    pnlInput_ = pnlChat.widget("pnl_input");
    editBox = pnlChat.editBox("txt_input");
    editBox->setContentSize({421, 41});
    editBox->setFont(Config::font, 25);
    editBox->setFontColor(engine::Color3B{255, 255, 255});
    editBox->setPlaceHolder("Enter your message here...");
    editBox->setPlaceholderFontColor(kGrey);
    editBox->setMaxLength(80);
    editBox->setReturnType(engine::ui::EditBoxReturnType::Done);
    editBox->setInputFlag(engine::ui::EditBoxInputFlag::InitialCapsSentence);
    editBox->setBackgroundImage("res/ui/images/img_110.png");
    editBox->setCapInsets({14, 14, 8, 8});

    btnSay_ = pnlChat.button("btn_say");
    btnChange_ = pnlChat.button("btn_change");
    btnChannel_ = pnlChat.button("button_chat_channel");
    btnSetup_ = pnlChat.button("button_chat_setup");
    imgSpeak_ = pnlChat.image("img_speak");
    imgSpeak_->setVisible(false);

    ui_add_click_listener(client_, pnlChat.button("btn_do_send"), [this](auto&, auto) { sendText(); });
    touchListenerOfChatLog = ui_add_click_listener2(client_, worldChatRTS->ui, btnSay_,
                                                    [this](const SlideResult& r) { onLogTouch(*worldChatRTS, r); });
    touchListenerOfClubChatLog = ui_add_click_listener2(client_, clubChatRTS->ui, btnSay_,
                                                        [this](const SlideResult& r) { onLogTouch(*clubChatRTS, r); });
    ui_add_click_listener(client_, btnChannel_, [this](auto&, auto) { switchChannel(); });
    ui_add_click_listener(client_, btnChange_, [this](auto&, auto) { changeMode(); });
    ui_add_click_listener3(client_, btnSay_, [this](int talking) { imgSpeak_->setVisible(talking == 1); });

    auto& store = client_.engine().store();
    // A missing setting is stored as 1. Despite the key's name, 1 connects the chat and 0 keeps it
    // off.
    if (store.getStringForKey("disableChat").empty()) store.setStringForKey("disableChat", "1");
    const int value = static_cast<int>(jint(json(store.getStringForKey("disableChat"))));
    if (value == 0) status("The chat function has been disabled. You can enable it in the Settings.");
    chatSetup(value);
}

void Chat::enterChat() {
    pnlChat.nativeUI->setVisible(true);
    imgSpeak_->setVisible(false);
    UICommon::setVisible(btnSetup_, true);
    UICommon::setVisible(btnChannel_, true);
    switchToChannel();
}

// Hides the panel and stops the logs from taking touches, but leaves the connection open.
void Chat::exitChat() {
    pnlChat.nativeUI->setVisible(false);
    worldChatRTS->ui->setTouchEnabled(false);
    clubChatRTS->ui->setTouchEnabled(false);
    UICommon::setVisible(btnSetup_, false);
    UICommon::setVisible(btnChannel_, false);
}

void Chat::switchToChannel() {
    const bool club = curChannel == "club";
    UICommon::setVisible(worldChatRTS->ui, !club);
    UICommon::setVisible(clubChatRTS->ui, club);
    // The title names the channel in view, while the button names the one a tap leads to.
    battle_.showTitle(club ? "Guild Chat" : "World Chat");
    btnChannel_->setTitleText(club ? "World Chat" : "Guild Chat");
}

void Chat::switchChannel() {
    if (curChannel == "world") {
        // Without a guild the channel stays on world. The id is 0 until onAuth or updateClub sets
        // it, so this also holds before sign-in.
        if (myClubId == 0) {
            client_.messageManager().show("Chat disabled or not in a guild.");
            return;
        }
        curChannel = "club";
    } else {
        curChannel = "world";
    }
    switchToChannel();
}

RichTextScroll& Chat::currentLog() { return curChannel == "club" ? *clubChatRTS : *worldChatRTS; }

void Chat::changeMode() {
    // Voice needs the Gotye service. Without it the input stays on text.
    if (!client_.platform().useGotye()) return;
    setVoiceMode(battle_.type == 0);
}

void Chat::setVoiceMode(bool voice) {
    // Kept in the battle screen, whose onShow uses it to restore the same input row.
    battle_.type = voice ? 1 : 0;
    btnSay_->setVisible(voice);
    pnlInput_->setVisible(!voice);
    btnChange_->loadTextureNormal(voice ? "res/ui/button/btn_197.png" : "res/ui/button/btn_196.png");
}

// --- the connection

void Chat::chatSetup(int value) {
    // Acts only on a change: closing without a connection or connecting twice does nothing, so the
    // setting can be applied repeatedly.
    if (value == 0 && sock) {
        status("Closing chatting");
        close();
    } else if (value == 1 && !sock) {
        connect();
    }
}

void Chat::connect() {
    status("Connecting the server…");
    // sock is set before start, because onConnected signs in through sendData, which sends nothing
    // while sock is null.
    sock = std::make_unique<ChatConnection>(client_, client_.user().server.chatserver, *this);
    sock->start();
}

void Chat::close() {
    if (!sock) return;
    sock->close();
    sock.reset();
}

bool Chat::sendData(const ByteArray2& payload) { return sock && sock->sendData(payload); }

void Chat::onConnected() {
    connected = true;
    // The voice flag follows the connection: on here, and off again in lost.
    if (client_.platform().useGotye()) client_.gotye().doSend = true;
    status("Connected to the server…", kGuildGreen);
    doAuth();
}

void Chat::lost(const std::string& text) {
    connected = false;
    if (client_.platform().useGotye()) client_.gotye().doSend = false;
    status(text);
}

void Chat::onClosed() { lost("Connection closed…"); }
void Chat::onDropped() { lost("Network error, trying to reconnect…"); }
void Chat::onConnectFailure() { lost("Network error, trying to reconnect…"); }

void Chat::doAuth() {
    // Sent on every connect, with the time of the last guild line received, or 0 after a change of
    // guild.
    sendData(ChatAuthPacket{static_cast<std::int32_t>(client_.user().uid), client_.settings().chatProtocolConstant,
                            static_cast<std::int32_t>(clubRecentChatTS)}
                 .payload());
}

void Chat::onAuth(const ChatAuthReply& reply) {
    cclog("chat: signed in (status %d)", reply.status);
    myClubId = reply.cid;
}

void Chat::updateClub(long long cid) {
    myClubId = cid;
    // The time belonged to the former guild's lines, so it starts again from zero.
    clubRecentChatTS = 0;
    sendData(ChatClubPacket{static_cast<std::int32_t>(client_.user().uid), static_cast<std::int32_t>(cid)}.payload());
}

// --- sending

void Chat::sendText() {
    std::string text = stripped(editBox->getText());
    // Nothing is sent while offline or when stripping left nothing. The typed text stays in the
    // box.
    if (text.empty() || !connected) return;
    const double now = getSystemTime(client_);
    // Text and voice clips share lastSendTime, so one delays the other. The gap must be exceeded,
    // as a difference of exactly kSendGap still waits. A message sent too early stays in the box,
    // and the notice appears only in this player's log.
    if (now - lastSendTime > kSendGap) {
        ChatTextPacket packet{static_cast<std::int32_t>(client_.user().uid), std::move(text), client_.user().uCheng};
        // The guild id is what makes this a guild message. On the world channel it is left at the
        // packet's default.
        if (curChannel == "club") packet.cid = myClubId;
        doSendMsg(packet);
        editBox->setText("");
        lastSendTime = now;
    } else {
        currentLog().appendText({}, {RTE(kWaitText)});
    }
}

void Chat::doSendMsg(const ChatTextPacket& packet) { sendData(packet.payload()); }

void Chat::doSendMsg3(const std::string& url, long long durationMs) {
    // A clip goes out only with its address and length over a live connection.
    if (url.empty() || durationMs <= 0 || !connected) {
        cclog("voice clip %s (%d ms) not sent: %s", engine::loggable(url), durationMs,
              connected ? "no address or length" : "the chat is not connected");
        return;
    }
    const double now = getSystemTime(client_);
    if (now - lastSendTime <= kSendGap) {
        currentLog().appendText({}, {RTE(kWaitText)});
        return;
    }
    ChatVoicePacket packet{static_cast<std::int32_t>(client_.user().uid), url, durationMs, client_.user().uCheng};
    if (curChannel == "club") packet.cid = myClubId;
    sendData(packet.payload());
    lastSendTime = now;
}

// --- received lines

void Chat::status(const std::string& text, engine::Color3B colour) { worldChatRTS->appendText({}, {RTE(text, 25, colour)}); }

// Adds what stands before the name: the title in brackets, then the sex icon. A title without a
// row is left out, and a line without a sender id gets no icon.
void Chat::senderRuns(RichElements& runs, long long chid, long long uid, std::optional<std::int32_t> sex) const {
    if (chid != 0) {
        const auto title = client_.user().getChengHao(chid);
        if (title.row) runs.push_back(RTE("[" + title.row->name + "]", 25, title.color));
    }
    if (sex && uid != 0) {
        if (const char* icon = sexIcon(*sex))
            runs.push_back(engine::ui::RichElementImage::create(1, {255, 255, 255}, 255, icon));
        else
            cclog("chat: a sender of sex %d has no icon", *sex);
    }
}

void Chat::addLine(const ChatLineData& data, RichElements runs, long long cid, long long uid, bool recent) {
    if (cid != 0) {
        // The tag goes in front before either log is written, so a guild line carries it in both
        // the guild and the world log.
        runs.insert(runs.begin(), RTE(" [Guild]", 25, kGuildGreen));
        clubChatRTS->appendText(data, runs);
        addToRecentUids(recentUidsClub, uid);
        clubRecentChatTS = whole(getSystemTime(client_));
    }
    worldChatRTS->appendText(data, runs);
    // Voice lines pass false and stay out of the world list, while guild lines enter the guild
    // list either way.
    if (recent) addToRecentUids(recentUids, uid);
    battle_.showNewChatMessage();
}

void Chat::onChat1022(const ChatLine& line) {
    if (isIgnored(line.uid)) return;
    // Sender id 0 prints in red. isIgnored never matches that id, so such lines always get
    // through.
    const engine::Color3B colour = line.uid == 0 ? kRed : kBlack;
    RichElements runs;
    senderRuns(runs, line.chid, line.uid, line.sex);
    runs.push_back(RTE(line.name, 25, colour));
    runs.push_back(RTE(": ", 25, colour));
    for (const auto& msg : line.content) runs.push_back(RTE(msg, 25, colour));
    if (line.ts > 0) {
        // With the clock at 1000.7 and a line stamped 940, the age is 1000 - 940 = 60 seconds.
        // Lines without a stamp get no age.
        const double ago = std::floor(getSystemTime(client_)) - static_cast<double>(line.ts);
        runs.push_back(RTE("[" + UICommon::timeAgoStr(ago) + "]", 25, kGrey));
    }
    addLine({}, std::move(runs), line.cid, line.uid, true);
}

void Chat::onChat1023(const ChatColouredLine& line) {
    worldChatRTS->appendText({}, {RTE(line.name + ": " + line.text, 25, lineColour(line.colour))});
    addToRecentUids(recentUids, line.uid);
    battle_.showNewChatMessage();
}

void Chat::onChat1024(const ChatBroadcast& broadcast) {
    auto specs = parseRunNotation(broadcast.text);
    // The text is parsed in full before anything is shown, so a malformed broadcast leaves no
    // partial line. A good one goes to the world log and to the system banner with the same runs.
    if (!specs) {
        cclog("chat: a broadcast that is not a run list is not shown (%d bytes)", broadcast.text.size());
        return;
    }
    RichElements runs;
    for (const auto& r : *specs) runs.push_back(RTE(r.text, r.size, r.color));
    worldChatRTS->appendText({}, runs);
    client_.messageManager().showSystemBroadcast(runs);
    battle_.showNewChatMessage();
}

void Chat::onChat1025(const ChatVoiceLine& line) {
    if (isIgnored(line.uid)) return;
    RichElements runs;
    senderRuns(runs, line.chid, line.uid, line.sex);
    runs.push_back(RTE(line.name, 25, kBlack));
    runs.push_back(RTE(": ", 25, kBlack));
    // Goes to the log along with the visible runs. Text lines pass an empty one, so only voice
    // lines carry a clip address.
    ChatLineData data;
    data.uid = line.uid;
    data.time = line.time;
    data.uname = line.name;
    data.url = line.url;
    addLine(data, std::move(runs), line.cid, line.uid, false);
}

// --- senders

void Chat::addToRecentUids(std::vector<std::string>& list, long long uid) {
    // Newest first, and a sender who writes twice is listed twice. Each call adds one entry, so
    // dropping one is enough to keep the limit.
    list.insert(list.begin(), std::to_string(uid));
    if (list.size() > kRecentSenders) list.pop_back();
}

void Chat::addToIgnoreList(long long uid) { ignorelist.push_back(uid); }

bool Chat::isIgnored(long long uid) const {
    return uid != 0 && std::find(ignorelist.begin(), ignorelist.end(), uid) != ignorelist.end();
}

// --- taps on the logs

void Chat::onLogTouch(RichTextScroll& log, const SlideResult& result) {
    // Each log has its own listener, so a touch counts only for the log of the current channel,
    // and only while the battle screen is in front with its chat open.
    if (&log != &currentLog() || client_.gameUI().getCurUIName() != "battleUI" || !battle_.inChatMode) return;
    imgSpeak_->setVisible(false);
    const bool voice = client_.platform().useGotye();
    Gotye& gotye = client_.gotye();
    if (const int* code = std::get_if<int>(&result)) {
        // Slid above the button: the clip is dropped; off it another way: sent.
        if (!voice) return;
        // doSend is set before stopTalk, so the choice to send or drop is already in place when
        // the recording ends.
        gotye.doSend = *code != 0;
        gotye.stopTalk();
        return;
    }
    if (voice) {
        gotye.doSend = true;
        gotye.stopTalk();
    }
    // A point instead of a code is a tap inside the log. It is passed on with the sender list of
    // that same log, as the two lists differ.
    log.setTouchTarget(std::get<engine::Vec2>(result), &log == worldChatRTS.get() ? recentUids : recentUidsClub);
}

void Chat::returnPlay() {
    if (client_.gameUI().getCurUIName() != "battleUI" || !battle_.inChatMode) return;
    currentLog().handlerTouch();
}

void Chat::onLoginOut() {
    auto& touches = client_.engine().touches();
    for (auto* id : {&touchListenerOfChatLog, &touchListenerOfClubChatLog}) {
        // Zeroing through the pointer clears the member itself, which the destructor checks later.
        if (*id) touches.removeListener(*id);
        *id = 0;
    }
    close();
}

}  // namespace game
