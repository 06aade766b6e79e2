// Joining a guild from the guild list tells the stand-in's chat server, as a
// process, the new guild: the guild change goes out on the battle screen's
// chat connection and the server moves the player into that guild.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/ui/ScrollView.h"
#include "src/ChatConnection.h"
#include "src/Client.h"
#include "src/Functions.h"
#include "src/Model/ChatPacket.h"
#include "src/Settings.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Chat.h"
#include "src/UI/ClubMember.h"
#include "src/UI/ClubUI.h"
#include "src/UI/GameUI.h"
#include "src/User.h"
#include "tests/e2e/Process.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Recorded.h"

namespace {

using namespace e2e;
using namespace testing_support;

// Two sources answer the client here: game commands get recorded replies inside the test, while
// the chat connection talks to a real server process. The test signs that connection in without a
// guild, joins through the guild list and its confirmation, then looks for the move in the
// server's log. Frames and short real sleeps alternate throughout, so the other process gets time
// to answer.
constexpr std::int32_t kBrand = 200001;

// Signs the chat connection in as the player once it connects.
class SignIn : public game::ChatListener {
public:
    explicit SignIn(game::Client& client) : client_(client) {}
    // Set after construction, because the connection itself takes this listener as an argument; it
    // must be filled before start(), as onConnected() dereferences it.
    game::ChatConnection* connection = nullptr;
    // Empty until the reply arrives, which keeps "no answer yet" apart from guild 0, "no guild".
    std::optional<long long> guild;  // of the auth reply

    void onConnected() override {
        connection->sendData(game::ChatAuthPacket{kBrand, client_.settings().chatProtocolConstant, 0}.payload());
    }
    void onClosed() override {}
    void onDropped() override {}
    void onConnectFailure() override {}
    void onAuth(const game::ChatAuthReply& r) override { guild = r.cid; }
    void onChat1022(const game::ChatLine&) override {}
    void onChat1023(const game::ChatColouredLine&) override {}
    void onChat1024(const game::ChatBroadcast&) override {}
    void onChat1025(const game::ChatVoiceLine&) override {}

private:
    game::Client& client_;
};

// Gives up after 500 rounds, which is 25 s of game time (500 * 0.05) but only some 2.5 s of real
// sleep; the last check counts the final frame's effect.
bool pumpUntil(TestClient& tc, const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        tc.frame(0.05f);
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

TEST(GuildJoinEndToEnd, JoiningFromTheGuildListMovesThePlayerIntoTheGuildOnTheChatServer) {
#if !defined(LOCALSERVER_EXE)
    GTEST_SKIP() << "built without the local server";
#else
    const fs::path dir = freshDir("e2e-guild");
    std::optional<Process> server;
    ASSERT_FALSE(startLocalServer(server, dir, LOCALSERVER_EXE).empty()) << readFile(dir / "server.log");
    const std::string address = chatAddress(dir);

    TestClientOptions options;
    options.settings.chatProtocolConstant =
        game::Settings::load(fs::path(IDLE_RESOURCE_ROOT) / "settings.json").chatProtocolConstant;
    InGame g(options);
    auto& c = g.client();
    auto& user = c.user();
    // The same uid goes into the auth packet and selects the recorded replies, so both servers
    // speak of one player.
    user.uid = kBrand;
    user.ulv = 34;
    user.zhanli = 5200;

    auto* battle = c.gameUI().findScreen<game::BattleUI>();
    ASSERT_TRUE(battle && battle->chatUI);
    SignIn signIn(c);
    battle->chatUI->sock = std::make_unique<game::ChatConnection>(c, address, signIn);
    // The battle screen owns the connection; the listener only borrows it.
    signIn.connection = battle->chatUI->sock.get();
    battle->chatUI->sock->start();
    ASSERT_TRUE(pumpUntil(g.tc, [&] { return signIn.guild.has_value(); })) << readFile(dir / "server.log");
    EXPECT_EQ(*signIn.guild, 0) << "Brand starts without a guild";

    // The guild list as the stand-in answers Brand, then Ember Court's join.
    g.tc.server().replyOnly("getMyClub", recordedReply("getMyClub", kBrand));
    // The recording holds one reply per guild id, so this case must match the guild of the first
    // row, tapped below.
    g.tc.server().replyOnly("joinClub", recordedReplies("joinClub", kBrand).at("cases").at("1012"));
    game::ClubMember::open(c);
    ASSERT_TRUE(pumpUntil(g.tc, [&] { return c.gameUI().getCurUIName() == "clubUI"; }));
    auto rows = c.gameUI().findScreen<game::ClubUI>()->ui.listView("list_club")->getItems();
    ASSERT_FALSE(rows.empty());
    auto join = game::ui_(rows[0], "btn_join");
    const auto size = join->getContentSize();
    g.tc.tapAt(join->convertToWorldSpace({size.width / 2, size.height / 2}));
    ASSERT_TRUE(pumpUntil(g.tc, [&] { return g.tc.visible("btn_yes"); }));
    g.tc.tap("btn_yes");
    ASSERT_TRUE(pumpUntil(g.tc, [&] { return c.gameUI().getCurUIName() == "clubMember"; }));
    EXPECT_EQ(g.tc.server().received("joinClub").back().param, nlohmann::json::array({1012}));

    const std::string moved = "uid 200001 is now in guild 1012";
    EXPECT_TRUE(pumpUntil(g.tc, [&] { return readFile(dir / "server.log").find(moved) != std::string::npos; }))
        << readFile(dir / "server.log");

    server->terminate();
    // A clean exit is required: a process killed by SIGTERM itself would give 128 + 15 = 143.
    EXPECT_EQ(server->wait(5s), 0);
    std::error_code ec;
    // The error code keeps a failed removal from throwing. A failed ASSERT above returns earlier
    // and leaves the directory with its log.
    fs::remove_all(dir, ec);
#endif
}

}  // namespace
