// The chat panel of the battle screen on a scripted chat server: what a typed
// line sends, the send gap, the lines the server fans out as the player sees
// them, the recent senders, the ignore list and the guild channel.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/ByteArray2.h"
#include "src/Model/ChatPacket.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Chat.h"
#include "src/UI/Dialog/ChatRecent.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Recorded.h"
#include "tests/support/ScriptedTcpPeer.h"

namespace {

namespace fs = std::filesystem;
using game::ByteArray2;
using nlohmann::json;
using testing_support::InGame;
using testing_support::plainText;
using testing_support::ScriptedTcpPeer;
using testing_support::TestClientOptions;

// One packet the client wrote: its code, uid and, for a text or voice line, its body.
struct Sent {
    // The body stays null for packets other than text and voice lines.
    std::int32_t code = 0, uid = 0;
    json body;
    std::int32_t last = 0;  // an auth packet's last field, the time of the last guild line
};

// Cuts the written bytes into packets. Each starts with a big-endian 32-bit length that does not
// count itself, then the code at offset 4 and the uid at 8. Text and voice lines go on with a
// 16-bit body length at 12 and the JSON at 14. The input has to end on a whole packet, as the
// length is followed without a check.
std::vector<Sent> framesOf(const std::string& bytes) {
    std::vector<Sent> out;
    std::size_t at = 0;
    auto word = [&](std::size_t i) {
        // Each byte is made unsigned before it is shifted. A signed char of 0x80 or more would
        // widen to a negative number and fill the higher bytes with ones.
        return static_cast<std::int32_t>((static_cast<std::uint8_t>(bytes[i]) << 24) |
                                         (static_cast<std::uint8_t>(bytes[i + 1]) << 16) |
                                         (static_cast<std::uint8_t>(bytes[i + 2]) << 8) |
                                         static_cast<std::uint8_t>(bytes[i + 3]));
    };
    while (at + 4 <= bytes.size()) {
        const auto length = static_cast<std::size_t>(word(at));
        const std::size_t end = at + 4 + length;
        // The last field is simply the final four bytes. For a length of 8, holding only code and
        // uid, it is the uid again.
        Sent s{word(at + 4), word(at + 8), nullptr, word(end - 4)};
        if (s.code == 16 || s.code == 25) {
            const std::size_t n = (static_cast<std::uint8_t>(bytes[at + 12]) << 8) | static_cast<std::uint8_t>(bytes[at + 13]);
            s.body = json::parse(bytes.substr(at + 14, n));
        }
        out.push_back(s);
        at = end;
    }
    return out;
}

// A player's line as the server sends it: uid, name, the JSON body as a string, then the sex.
// Passing nullopt leaves the sex off the end of the packet.
std::string chatLine(std::int32_t uid, const std::string& name, const json& body, std::optional<std::int32_t> sex = 1) {
    ByteArray2 b;
    b.writeInt(1022).writeInt(uid).writeStringUShort(name).writeStringUShort(body.dump());
    if (sex) b.writeInt(*sex);
    return game::chatFrame(b);
}

std::string colouredLine(std::int32_t uid, std::int32_t colour, const std::string& name, const std::string& text) {
    ByteArray2 b;
    // The text is written plain here, not as JSON, and one more integer stands between the colour
    // and the name.
    b.writeInt(1023).writeInt(uid).writeInt(colour).writeInt(0).writeStringUShort(name).writeStringUShort(text);
    return game::chatFrame(b);
}

std::string broadcast(const std::string& text) {
    ByteArray2 b;
    // No uid is written, so a broadcast has no sender that could enter the recent list.
    b.writeInt(1024).writeStringUShort(text);
    return game::chatFrame(b);
}

std::string voiceLine(std::int32_t uid, const std::string& name, const json& body) {
    ByteArray2 b;
    // Unlike in a text line, an extra integer comes before the name and no sex follows the body.
    b.writeInt(1025).writeInt(uid).writeInt(2).writeStringUShort(name).writeStringUShort(body.dump());
    return game::chatFrame(b);
}

json says(const std::string& text, json extra = json::object()) {
    json body = {{"content", json::array({{{"msg", text}}})}};
    // The extra keys land beside content, not inside it. This is how a test adds ts for the time
    // or cid for the guild.
    body.update(extra);
    return body;
}

// A game in battle with its chat connected to a scripted server. It stands apart from gtest's
// fixture class so that tests needing a certain window size can build it as a plain object.
struct ChatSession {
    explicit ChatSession(engine::Size win = {640, 960}) : g(options(win)) {
        g.client().gameUI().switchTo<game::BattleUI>();
        // The panel is opened first, as the tests press its buttons and read its logs.
        battle().inChatMode = true;
        battle().switchChatMode(true);
        // The entry connected to no address; the chat reconnects to the scripted server.
        chat().close();
        // The address has to be set before chatSetup, which connects with it.
        g.client().user().server.chatserver = "chat.test:8001";
        chat().chatSetup(1);
        // Gives the client a moment to connect and sign in; the sign-in is then thrown away, so a
        // test's first sent() holds only what the test caused.
        g.tc.advance(0.1);
        sent();
    }
    TestClientOptions options(engine::Size win) {
        TestClientOptions o;
        // The client gets its sockets from the peer, so no real connection is opened.
        o.sockets = peer.factory();
        o.winSize = win;
        return o;
    }
    game::BattleUI& battle() { return g.client().battleUI(); }
    game::Chat& chat() { return *battle().chatUI; }
    // Several frames may be joined into one string. The short advance lets the client read them
    // before the test looks.
    void receive(const std::string& frames) {
        peer.deliver(frames);
        g.tc.advance(0.1);
    }
    // Taking the bytes also empties the peer, so each call gives only the packets written since
    // the one before.
    std::vector<Sent> sent() { return framesOf(peer.takeSent()); }
    // A tap straight on a widget, whatever stands over it, with the clock still.
    static void press(const std::shared_ptr<engine::ui::Widget>& w) {
        const engine::Size s = w->getContentSize();
        engine::ui::Touch t;
        t.location = t.previousLocation = t.startLocation = w->convertToWorldSpace({s.width / 2, s.height / 2});
        // A failed ASSERT leaves only press, not the calling test, so the test would run on
        // without the touch having ended.
        ASSERT_TRUE(w->onTouchBegan(t));
        w->onTouchEnded(t);
    }
    void type(const std::string& text) {
        chat().editBox->setText(text);
        press(battle().ui.button("btn_do_send"));
    }
    static std::vector<std::string> lines(const game::RichTextScroll& log) {
        std::vector<std::string> out;
        for (const auto& l : log.richtextlist) out.push_back(plainText(l));
        return out;
    }
    // Needs at least one line in the log; the connection messages from the setup provide it.
    std::string lastWorld() { return lines(*chat().worldChatRTS).back(); }
    std::string lastMessage() {
        const auto& list = g.client().messageManager().messageList();
        return list.empty() ? "" : plainText(list.back());
    }

    // Has to stand before the game: options() asks the peer for its socket factory while g is
    // being built, and the peer must outlive the client that uses those sockets.
    ScriptedTcpPeer peer;
    InGame g;
};

// Each test gets a fresh connected session in the default 640 by 960 window.
struct ChatFixture : ::testing::Test, ChatSession {};

TEST_F(ChatFixture, TypedTextIsStrippedAndReachesTheServerIntact) {
    EXPECT_TRUE(chat().connected);
    // The setup's connection has to be up, or typed lines would be held back for that reason
    // instead.
    EXPECT_EQ(lastWorld(), "Connected to the server…");
    // Raw strings, so \n is a typed backslash and an n. That pair and the double quotes are
    // dropped; other backslashes and single quotes stay. In the last case the second backslash
    // goes with the n and the first is left.
    struct Case {
        std::string typed, msg;
    } cases[] = {
        {R"(fun\n and \nwin)", "fun and win"},
        {R"(say "hi" & a=b 'q' é日本 {RTE("x")})", "say hi & a=b 'q' é日本 {RTE(x)}"},
        {R"(back\slash \\n)", R"(back\slash \)"},
    };
    for (const auto& c : cases) {
        // Each line needs more than ten seconds since the last one sent, so the clock moves 11.
        g.tc.clock().advance(11);
        type(c.typed);
        auto out = sent();
        ASSERT_EQ(out.size(), 1u) << c.typed;
        EXPECT_EQ(out[0].code, 16);
        // The whole body is compared, so a stray key such as a guild id would fail the test too.
        EXPECT_EQ(out[0].body, json({{"content", json::array({{{"msg", c.msg}}})}})) << c.typed;
        EXPECT_EQ(chat().editBox->getText(), "");
    }
    // Nothing left to say: nothing goes, nothing shows, the text stays.
    const auto shown = lines(*chat().worldChatRTS).size();
    g.tc.clock().advance(11);
    // Four double quotes, which stripping reduces to nothing. The gap has passed, so the empty
    // result is the only reason to hold the line back.
    type(R"("""")");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(chat().editBox->getText(), R"("""")");
    EXPECT_EQ(lines(*chat().worldChatRTS).size(), shown);
}

TEST_F(ChatFixture, ASecondLineWithinTenSecondsWaitsAndTheGapCountsClipsToo) {
    g.tc.clock().advance(11);
    type("first");
    ASSERT_EQ(sent().size(), 1u);
    // Exactly ten seconds is still too soon; the extra 0.1 below lets the line go. The refused try
    // does not start the gap again, or the next one would fail as well.
    g.tc.clock().advance(10);
    type("second");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(chat().editBox->getText(), "second");
    EXPECT_EQ(lastWorld(), "Please wait a few seconds before sending another message…");
    g.tc.clock().advance(0.1);
    type("second");
    ASSERT_EQ(sent().size(), 1u);

    g.tc.clock().advance(4);
    // Four seconds after the text line the clip is refused with the same message, so both kinds
    // share one gap.
    chat().doSendMsg3("clip-1", 3000);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(lastWorld(), "Please wait a few seconds before sending another message…");
    // That makes 11 seconds since the last line sent but only 7 since the refused clip, so again
    // only a sent line counts.
    g.tc.clock().advance(7);
    chat().doSendMsg3("clip-1", 3000);
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, 25);
    // The caller gave a clip and its length; the say key is added by the client.
    EXPECT_EQ(out[0].body, json({{"url", "clip-1"}, {"time", 3000}, {"say", 1}}));
}

TEST_F(ChatFixture, WhileNotConnectedNothingIsSentAndTheTextStays) {
    peer.hangUp();
    g.tc.advance(0.1);
    EXPECT_FALSE(chat().connected);
    EXPECT_EQ(lastWorld(), "Network error, trying to reconnect…");
    // Rules out the send gap as the reason the line is held back.
    g.tc.clock().advance(11);
    type("hello");
    EXPECT_EQ(chat().editBox->getText(), "hello");
    // Five seconds on, the connection is back and signs in again.
    g.tc.advance(5.2);
    EXPECT_TRUE(chat().connected);
    auto out = sent();
    ASSERT_FALSE(out.empty());
    // Nothing was taken from the peer since the hang-up, so a line sent for hello would stand
    // first here. Instead it is code 4, the sign-in packet.
    EXPECT_EQ(out[0].code, 4);
}

TEST_F(ChatFixture, ReceivedLinesShowTheirSenderTextAndAge) {
    // Six frames in one delivery, which also checks that the client splits them and keeps their
    // order.
    receive(chatLine(7, "Wren", says("hi all")) + chatLine(0, "System", says("Maintenance soon")) +
            chatLine(8, "Ash", says("old news", {{"ts", 1767225600 - 300}}), 2) +
            chatLine(9, "{RTE(\"fake\", 90)}", says("{RTE(\"x\")}"), 5) + colouredLine(7, 7, "Herald", "All hail") +
            colouredLine(7, 0, "Herald", "Beware"));
    const auto& log = *chat().worldChatRTS;
    // Counts from the end because connection messages stand before these lines: 1 is the last
    // line, 6 is Wren's.
    auto runs = [&](std::size_t fromEnd) { return log.richtextlistData[log.richtextlistData.size() - fromEnd].arg; };
    auto text = [](const game::RichElements& r, std::size_t i) {
        // The cast is not checked, so the index must point at a text run; run 0 of a player's line
        // with an icon is an image.
        return std::static_pointer_cast<engine::ui::RichElementText>(r[i]);
    };
    // A player: the sex icon, the name, ": ", the text, in black.
    auto wren = runs(6);
    ASSERT_EQ(wren.size(), 4u);
    EXPECT_EQ(std::static_pointer_cast<engine::ui::RichElementImage>(wren[0])->getFilePath(),
              "res/ui/images/img_284.png");
    EXPECT_EQ(text(wren, 1)->getText(), "Wren");
    EXPECT_EQ(text(wren, 3)->getText(), "hi all");
    EXPECT_EQ(text(wren, 3)->getColor(), (engine::Color3B{0, 0, 0}));
    // The system: red, no icon.
    auto system = runs(5);
    // Name, colon and text only: without the icon the name moves up to run 0, which matters for
    // the indexes used here.
    ASSERT_EQ(system.size(), 3u);
    EXPECT_EQ(text(system, 0)->getColor(), (engine::Color3B{255, 0, 0}));
    // An old line ends with its age in grey.
    auto ash = runs(4);
    // The line's ts lies 300 seconds before the game's clock, which makes five minutes.
    EXPECT_EQ(text(ash, ash.size() - 1)->getText(), "[5M ago]");
    EXPECT_EQ(text(ash, ash.size() - 1)->getColor(), (engine::Color3B{128, 128, 128}));
    // Ash was sent with sex 2 and gets a different icon from Wren, who has the default 1.
    EXPECT_EQ(std::static_pointer_cast<engine::ui::RichElementImage>(ash[0])->getFilePath(),
              "res/ui/images/img_283.png");
    // A name or text that looks like a run list is shown as it came; sex 5 has no icon.
    EXPECT_EQ(lines(log)[lines(log).size() - 3], "{RTE(\"fake\", 90)}: {RTE(\"x\")}");
    // An unknown sex costs the line its icon and leaves a log entry, but the line itself is still
    // shown.
    EXPECT_TRUE(g.tc.logged("chat: a sender of sex 5 has no icon"));
    // Coloured lines: code 7 blue, 0 red, one run.
    EXPECT_EQ(lines(log)[lines(log).size() - 2], "Herald: All hail");
    EXPECT_EQ(text(runs(2), 0)->getColor(), (engine::Color3B{0, 191, 255})) << "light blue on the dark page";
    EXPECT_EQ(text(runs(1), 0)->getColor(), (engine::Color3B{255, 0, 0}));
    // Newest first, one entry for each line: repeats are kept, and coloured lines and the system's
    // uid 0 count too.
    EXPECT_EQ(chat().recentUids, (std::vector<std::string>{"7", "7", "9", "8", "0", "7"}));
    // None of these lines carried a cid, so the guild's log stays empty.
    EXPECT_TRUE(chat().clubChatRTS->richtextlist.empty());
}

TEST_F(ChatFixture, AGuildLineStandsInBothLogsAndTheNextAuthCarriesItsTime) {
    // The fraction is there to show how the time is stored: 1767225700.6 has to end up as
    // 1767225700, cut and not rounded.
    g.tc.clock().setWallTime(1767225700.6);
    // The cid marks the line as the guild's. It has no ts, so the time kept is the clock's when it
    // arrives.
    receive(chatLine(7, "Wren", says("guild boss at eight", {{"cid", 12}})));
    const std::string line = " [Guild]Wren: guild boss at eight";
    EXPECT_EQ(lines(*chat().worldChatRTS).back(), line);
    EXPECT_EQ(lines(*chat().clubChatRTS), std::vector<std::string>{line});
    EXPECT_EQ(chat().recentUids, std::vector<std::string>{"7"});
    EXPECT_EQ(chat().recentUidsClub, std::vector<std::string>{"7"});
    EXPECT_EQ(chat().clubRecentChatTS, 1767225700);

    // Signing in again sends that time as the packet's last field.
    chat().doAuth();
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, 4);
    EXPECT_EQ(out[0].last, 1767225700);
}

TEST_F(ChatFixture, ThirteenSendersKeepTheNewestTwelve) {
    std::string frames;
    for (int uid = 1; uid <= 13; ++uid) frames += chatLine(uid, "P" + std::to_string(uid), says("hi"));
    receive(frames);
    std::vector<std::string> expected;
    // Uid 1 came first and is the one pushed out, leaving 13 down to 2.
    for (int uid = 13; uid >= 2; --uid) expected.push_back(std::to_string(uid));
    EXPECT_EQ(chat().recentUids, expected);
}

TEST_F(ChatFixture, ABlockedPlayerDisappearsButNotFromColouredLinesNorTheSystem) {
    chat().addToIgnoreList(7);
    // Uid 0 is put on the list as well, to show that the system's lines come through even then.
    chat().addToIgnoreList(0);
    const auto before = lines(*chat().worldChatRTS).size();
    receive(chatLine(7, "Wren", says("hi")) + voiceLine(7, "Wren", {{"url", "c1"}, {"time", 2000}}) +
            colouredLine(7, 1, "Wren", "seen") + chatLine(0, "System", says("seen too")));
    auto shown = lines(*chat().worldChatRTS);
    // Of the four lines, the blocked player's text and voice lines vanish; the coloured one and
    // the system's are added.
    ASSERT_EQ(shown.size(), before + 2);
    EXPECT_EQ(shown[before], "Wren: seen");
    EXPECT_EQ(shown[before + 1], "System: seen too");
}

TEST_F(ChatFixture, BroadcastsAreALineAndABannerAndAnythingButARunListAddsNothing) {
    const auto before = lines(*chat().worldChatRTS).size();
    const auto banners = g.client().messageManager().systemBroadcastList().size();
    // The first text is a run list, which is read into its runs and shown without the markup. The
    // second is no such list, so it gives neither a line nor a banner, and the counts rise by one
    // only.
    receive(broadcast(R"({RTE("Double drops ", 25, {255, 0, 0}), RTE("tonight")})") + broadcast("os.exit()"));
    auto shown = lines(*chat().worldChatRTS);
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back(), "Double drops tonight");
    EXPECT_EQ(g.client().messageManager().systemBroadcastList().size(), banners + 1);
    EXPECT_TRUE(chat().recentUids.empty());
}

TEST_F(ChatFixture, TheGuildChannelNeedsAGuildAndStaysAfterLeavingIt) {
    auto channel = chat().pnlChat.button("button_chat_channel");
    press(channel);
    // Without a guild the press changes nothing but the message; the panel stays on the world
    // channel.
    EXPECT_EQ(chat().curChannel, "world");
    EXPECT_EQ(lastMessage(), "Chat disabled or not in a guild.");

    receive([] {
        ByteArray2 b;
        // The guild id is the last field of this packet, and the 12 has to reach myClubId before
        // the channel opens.
        b.writeInt(1005).writeInt(1).writeInt(0).writeInt(12);
        return game::chatFrame(b);
    }());
    EXPECT_EQ(chat().myClubId, 12);
    press(channel);
    EXPECT_EQ(chat().curChannel, "club");
    EXPECT_EQ(battle().ui.label("lbl_map")->getString(), "Guild Chat");
    // The button names the channel the next press would lead to, while the label above names the
    // current one.
    EXPECT_EQ(channel->getTitleText(), "World Chat");
    // Both logs exist all the time; switching only changes which one is shown.
    EXPECT_TRUE(chat().clubChatRTS->ui->isVisible());
    EXPECT_FALSE(chat().worldChatRTS->ui->isVisible());

    g.tc.clock().advance(11);
    type("for the guild");
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    // On the guild channel the line carries the guild's id, which a world line does without.
    EXPECT_EQ(out[0].body["cid"], 12);

    // Leaving the guild tells the server with a packet of code 19. Taking it here keeps it out of
    // the next check.
    chat().updateClub(0);
    out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, 19);
    EXPECT_EQ(chat().curChannel, "club");
    g.tc.clock().advance(11);
    type("gone");
    out = sent();
    ASSERT_EQ(out.size(), 1u);
    // The channel did not change on leaving, so the line still carries a cid, now 0.
    EXPECT_EQ(out[0].body["cid"], 0);
}

TEST_F(ChatFixture, ChatSetupClosesAndOpensOnlyWhenThatChangesSomething) {
    // The setup has connected already, so the tests below compare with this count instead of a
    // fixed number.
    const auto connects = peer.connects().size();
    chat().chatSetup(1);
    EXPECT_EQ(peer.connects().size(), connects);
    chat().chatSetup(0);
    EXPECT_EQ(chat().sock, nullptr);
    EXPECT_FALSE(chat().connected);
    auto shown = lines(*chat().worldChatRTS);
    // Closing writes two lines, checked from the end because older lines stand before them.
    EXPECT_EQ(shown[shown.size() - 2], "Closing chatting");
    EXPECT_EQ(shown.back(), "Connection closed…");
    chat().chatSetup(0);
    // A second close finds nothing open and adds no line.
    EXPECT_EQ(lines(*chat().worldChatRTS).size(), shown.size());
    chat().chatSetup(1);
    shown = lines(*chat().worldChatRTS);
    // One more line has followed by now, so the connecting message is the last but one.
    EXPECT_EQ(shown[shown.size() - 2], "Connecting the server…");
    EXPECT_EQ(peer.connects().size(), connects + 1);
}

TEST(ChatStart, AnEmptySwitchTurnsTheChatOnAndAZeroSaysItIsOff) {
    for (const char* stored : {"", "0"}) {
        SCOPED_TRACE(stored);
        // Declared before the client, which takes its sockets from this peer and must be gone
        // before it.
        ScriptedTcpPeer peer;
        TestClientOptions o;
        o.sockets = peer.factory();
        testing_support::TestClient tc(o);
        testing_support::toLogin(tc);
        testing_support::signIn(tc);
        tc.client().user().server.chatserver = "chat.test:8001";
        // Stored before the game is entered, because the switch is read on the way in.
        tc.store().setStringForKey("disableChat", stored);
        testing_support::queueEntryReplies(tc);
        // Replaced with an empty function, so that entering the game does not start a battle.
        tc.client().gameUI().battle.startNextBattle = [] {};
        testing_support::enterGame(tc);
        auto& chat = *tc.client().battleUI().chatUI;
        const bool on = std::string(stored).empty();
        // Despite the key's name, 1 stands for a chat that is on and 0 for one that is off. The
        // value is written back, so the choice holds next time.
        EXPECT_EQ(tc.store().getStringForKey("disableChat"), on ? "1" : "0");
        EXPECT_EQ(chat.sock != nullptr, on);
        // A chat that is off has no socket and never tries to connect.
        EXPECT_EQ(peer.connects().size(), on ? 1u : 0u);
        const std::string first = plainText(chat.worldChatRTS->richtextlist.front());
        EXPECT_EQ(first, on ? "Connecting the server…"
                            : "The chat function has been disabled. You can enable it in the Settings.");
    }
}

// The panel and the recent senders as the solo account sees them, drawn at
// the phone's size and in a squat window.
class ChatShots : public ::testing::TestWithParam<engine::Size> {};

TEST_P(ChatShots, ThePanelAndTheRecentSendersDrawLegibly) {
    const engine::Size win = GetParam();
    // The session is built by hand because the window size comes from the test parameter.
    ChatSession s(win);
    // The stand-in's recent lines, one of them the guild's, an announcement and the player's own line.
    const long long now = 1767225600;
    s.receive(chatLine(20003, "Morrow", says("Anyone farming map 3 tonight?", {{"ts", now - 1800}})) +
              chatLine(20001, "Ironwood", says("Boss at eight, bring keys.", {{"ts", now - 900}, {"cid", 1007}})) +
              chatLine(20002, "Selka", says("Map 3 ogres drop the blue boots.", {{"ts", now - 600}}), 2) +
              broadcast(R"({RTE("Ironwood", 25, {255, 0, 255}), RTE(" reached floor 40 of the Sky Tower!")})") +
              colouredLine(0, 2, "System", "Double drops this weekend.") +
              chatLine(100001, "Tester", says("Hello, is the guild boss up?")));
    auto shoot = [&](const std::string& name) {
        auto scene = s.g.tc.engine().director().getRunningScene();
        auto image = engine::render::renderToImage(
            scene.get(), win, [&](const std::string& n) { return s.g.tc.engine().files().fullPathForFilename(n); },
            s.g.tc.engine().fonts());
        // The window size is part of the file name, so the two runs do not overwrite each other's
        // pictures.
        fs::path out = fs::path(::testing::TempDir()) /
                       (name + "-" + std::to_string(int(win.width)) + "x" + std::to_string(int(win.height)) + ".png");
        // writePng gives an empty string on success and otherwise text, which the failed check
        // then prints.
        ASSERT_EQ(engine::render::writePng(out, image), "");
        RecordProperty(name, out.string());
    };
    s.g.tc.advance(0.5);
    shoot("chat-panel");
    
    // Queued before the dialog opens, since opening it sends the request.
    s.g.tc.server().reply("getChatRecent", testing_support::recordedReply("getChatRecent"));
    s.g.client().dialogManager().showDialog<game::ChatRecent>(s.chat().recentUids);
    s.g.tc.advance(0.5);
    auto* recent = s.g.client().dialogManager().findDialog<game::ChatRecent>();
    ASSERT_NE(recent, nullptr);
    auto tiles = recent->ui.scrollView("pnl_list")->getInnerContainer()->getChildren();
    // The number comes from the recorded reply, not from the senders in the chat above, so a new
    // recording may change it, as well as the tile order used below.
    ASSERT_EQ(tiles.size(), 5u);
    shoot("chat-recent");

    // Tamsin's tile opens her card, from the chat: she can be blocked.
    s.g.tc.server().reply("getPvpDetail", testing_support::recordedReplies("getPvpDetail")["cases"]["20004"]);
    // The tile is wrapped to find its portrait by name, since the tap has to land on the picture.
    auto head = game::UiDelegate(tiles[1]).image("item_img");
    const engine::Size size = head->getContentSize();
    // This tap goes through the screen at a world position, unlike press, so it also shows that
    // nothing covers the portrait.
    s.g.tc.tapAt(head->convertToWorldSpace({size.width / 2, size.height / 2}));
    s.g.tc.advance(0.5);
    // Tile 1 has to ask for uid 20004, the player whose recorded card was queued above.
    EXPECT_EQ(s.g.tc.server().received("getPvpDetail").back().param, json::array({20004}));
    EXPECT_TRUE(s.g.tc.visible("btn_ignore"));
    shoot("chat-card");
}

// Each size runs the whole test again with a session of its own.
INSTANTIATE_TEST_SUITE_P(Sizes, ChatShots, ::testing::Values(engine::Size{640, 960}, engine::Size{1024, 768}));

}  // namespace
