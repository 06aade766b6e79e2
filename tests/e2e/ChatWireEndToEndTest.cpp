// The client's chat connection against the stand-in server as a process: the
// protocol constant of the packaged settings signs in, recent lines arrive
// with their time, a line and a clip come back stamped with their senders, a
// broadcast parses as a run list, and a dropped connection comes back.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "src/ChatConnection.h"
#include "src/Client.h"
#include "src/Model/ChatPacket.h"
#include "src/Model/RunNotation.h"
#include "src/Settings.h"
#include "tests/e2e/Process.h"
#include "tests/support/TestClient.h"

namespace {

using namespace e2e;
using testing_support::TestClient;
using testing_support::TestClientOptions;

// The chat's side of one connection, signed in as `uid`.
class Player : public game::ChatListener {
public:
    Player(TestClient& tc, const std::string& address, std::int32_t uid) : uid_(uid), tc_(tc) {
        connection_ = std::make_unique<game::ChatConnection>(tc.client(), address, *this);
        connection_->start();
    }

    std::vector<std::string> events;
    std::vector<game::ChatLine> lines;
    std::vector<game::ChatVoiceLine> clips;
    std::vector<std::string> broadcasts;

    game::ChatConnection& connection() { return *connection_; }

    void onConnected() override {
        events.push_back("connected");
        connection_->sendData(
            game::ChatAuthPacket{uid_, tc_.client().settings().chatProtocolConstant, 0}.payload());
    }
    void onClosed() override { events.push_back("closed"); }
    void onDropped() override { events.push_back("dropped"); }
    void onConnectFailure() override { events.push_back("failure"); }
    void onAuth(const game::ChatAuthReply& r) override { events.push_back("1005 " + std::to_string(r.cid)); }
    void onChat1022(const game::ChatLine& l) override { lines.push_back(l); }
    void onChat1023(const game::ChatColouredLine&) override {}
    void onChat1024(const game::ChatBroadcast& b) override { broadcasts.push_back(b.text); }
    void onChat1025(const game::ChatVoiceLine& l) override { clips.push_back(l); }

private:
    std::int32_t uid_;
    TestClient& tc_;
    std::unique_ptr<game::ChatConnection> connection_;
};

// Frames on the manual clock, with the network given real time, until done.
bool pumpUntil(TestClient& tc, const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        tc.frame(0.05f);
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

bool has(const std::vector<std::string>& v, const std::string& e) {
    return std::find(v.begin(), v.end(), e) != v.end();
}

TEST(ChatWireEndToEnd, TheClientAndTheStandInSpeakTheSameProtocol) {
#if !defined(LOCALSERVER_EXE)
    GTEST_SKIP() << "built without the local server";
#else
    const fs::path dir = freshDir("e2e-chat");
    std::optional<Process> server;
    ASSERT_FALSE(startLocalServer(server, dir, LOCALSERVER_EXE).empty()) << readFile(dir / "server.log");
    const std::string address = chatAddress(dir);

    TestClientOptions options;
    options.settings.chatProtocolConstant =
        game::Settings::load(fs::path(IDLE_RESOURCE_ROOT) / "settings.json").chatProtocolConstant;
    TestClient tc(options);
    Player tester(tc, address, 100001);
    ASSERT_TRUE(pumpUntil(tc, [&] { return has(tester.events, "1005 0"); })) << readFile(dir / "server.log");
    // The recent lines come with the time they were said.
    ASSERT_TRUE(pumpUntil(tc, [&] { return !tester.lines.empty(); }));
    EXPECT_GT(tester.lines[0].ts, 0);

    Player wren(tc, address, 200002);
    ASSERT_TRUE(pumpUntil(tc, [&] { return has(wren.events, "1005 0"); }));
    const std::string typed = "a&b=c \"q\" \xE6\x97\xA5\xE6\x9C\xAC";
    ASSERT_TRUE(tester.connection().sendData(game::ChatTextPacket{100001, typed, 3}.payload()));
    auto said = [&typed](const Player& p) -> const game::ChatLine* {
        for (const auto& l : p.lines)
            if (l.content == std::vector<std::string>{typed}) return &l;
        return nullptr;
    };
    ASSERT_TRUE(pumpUntil(tc, [&] { return said(tester) && said(wren); }));
    for (const auto* seen : {said(tester), said(wren)}) {
        EXPECT_EQ(seen->uid, 100001);
        EXPECT_EQ(seen->name, "Tester");
        EXPECT_EQ(seen->chid, 3);
        EXPECT_EQ(seen->ts, 0);
        EXPECT_EQ(seen->sex, 1);
    }

    ASSERT_TRUE(wren.connection().sendData(game::ChatVoicePacket{200002, "http://127.0.0.1/voice/1", 2300}.payload()));
    ASSERT_TRUE(pumpUntil(tc, [&] { return !tester.clips.empty(); }));
    EXPECT_EQ(tester.clips[0].name, "Wren");
    EXPECT_EQ(tester.clips[0].sex, 2);
    EXPECT_EQ(tester.clips[0].url, "http://127.0.0.1/voice/1");
    EXPECT_EQ(tester.clips[0].time, 2300);

    // A broadcast on demand is a run list the client reads.
    server->signal(SIGUSR2);
    ASSERT_TRUE(pumpUntil(tc, [&] { return !tester.broadcasts.empty(); }));
    EXPECT_TRUE(game::parseRunNotation(tester.broadcasts[0])) << tester.broadcasts[0];

    // Dropped by hand, the connection is lost and comes back 5 s later.
    tester.events.clear();
    server->signal(SIGUSR1);
    ASSERT_TRUE(pumpUntil(tc, [&] { return has(tester.events, "dropped"); }));
    EXPECT_EQ(tester.events, (std::vector<std::string>{"closed", "dropped"}));
    ASSERT_TRUE(pumpUntil(tc, [&] { return has(tester.events, "1005 0"); }));
    EXPECT_EQ(tester.connection().state(), game::ChatConnection::State::Connected);

    server->terminate();
    EXPECT_EQ(server->wait(5s), 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
#endif
}

}  // namespace
