// The chat connection on a scripted socket: connecting with its time-out,
// losses and reconnects, the frame limit, close by the client, and reading
// that goes on past a failing packet reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ChatConnection.h"
#include "src/Client.h"
#include "src/Model/ChatPacket.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "tests/support/TestClient.h"

namespace {

using game::ByteArray2;
using game::ChatConnection;
using testing_support::ScriptedTcpPeer;
using testing_support::TestClient;
using testing_support::TestClientOptions;
using State = ChatConnection::State;

// Runs the chat connection over a scripted socket and notes the listener's events as strings, so
// that tests can compare what happened and in which order. open() builds and starts a connection.
// The peer accepts, refuses or leaves connects hanging, delivers bytes and hands back what was
// sent, while advance() moves the clock on which time-outs and retries run. On each connect the
// listener sends the auth packet, which the tests then look for among the sent bytes.
std::string authFrame() { return game::chatFrame(game::ChatAuthPacket{100001, 77, 0}.payload()); }

// Builds a server broadcast: the packet number 1024, then the text, wrapped in a frame. The
// listener notes it as "1024 " and the text.
std::string broadcastFrame(const std::string& text) {
    ByteArray2 b;
    b.writeInt(1024).writeStringUShort(text);
    return game::chatFrame(b);
}

// Stands in for the chat: it answers the connected event with the auth packet.
class Listener : public game::ChatListener {
public:
    std::vector<std::string> events;
    ChatConnection* connection = nullptr;
    bool failOnBroadcast = false;

    void onConnected() override {
        events.push_back("connected");
        connection->sendData(game::ChatAuthPacket{100001, 77, 0}.payload());
    }
    void onClosed() override { events.push_back("closed"); }
    void onDropped() override { events.push_back("dropped"); }
    void onConnectFailure() override { events.push_back("failure"); }
    void onAuth(const game::ChatAuthReply& r) override { events.push_back("1005 " + std::to_string(r.cid)); }
    void onChat1022(const game::ChatLine&) override { events.push_back("1022"); }
    void onChat1023(const game::ChatColouredLine&) override { events.push_back("1023"); }
    void onChat1024(const game::ChatBroadcast& b) override {
        // Thrown before the event is noted, so a failed broadcast leaves nothing in the list.
        if (failOnBroadcast) throw std::runtime_error("broadcast reader failed");
        events.push_back("1024 " + b.text);
    }
    void onChat1025(const game::ChatVoiceLine&) override { events.push_back("1025"); }

    // Hands over the events and empties the list, so that a check sees only what came since the
    // previous one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

class ChatConnectionTest : public ::testing::Test {
protected:
    // options() takes the socket factory from peer, so peer must be declared above tc: members are
    // built in the order of their declaration.
    ChatConnectionTest() : tc(options()) {}

    TestClientOptions options() {
        TestClientOptions o;
        o.sockets = peer.factory();
        return o;
    }

    ChatConnection& open(const std::string& address = "chat.test:8001") {
        connection = std::make_unique<ChatConnection>(tc.client(), address, listener);
        listener.connection = connection.get();
        // The listener needs its pointer before this call. When the peer accepts, start() connects
        // at once, and onConnected sends through that pointer before open() returns.
        connection->start();
        return *connection;
    }

    // Members are destroyed in reverse order, so the connection goes first, while the listener,
    // the client and the peer it works with still exist.
    ScriptedTcpPeer peer;
    TestClient tc;
    Listener listener;
    std::unique_ptr<ChatConnection> connection;
};

using Events = std::vector<std::string>;

TEST_F(ChatConnectionTest, APacketSentBeforeTheConnectIsLostAndTheAuthPacketGoesFirst) {
    peer.setOutcome(ScriptedTcpPeer::Outcome::Hang);
    ChatConnection& c = open();
    EXPECT_EQ(peer.connects(), std::vector<std::string>{"chat.test:8001"});
    EXPECT_EQ(c.state(), State::Connecting);
    // A packet sent while connecting is refused and not kept for later; the bytes taken below are
    // the auth packet alone.
    EXPECT_FALSE(c.sendData(game::ChatClubPacket{100001, 12}.payload()));

    peer.setOutcome(ScriptedTcpPeer::Outcome::Accept);
    tc.advance(0.05);
    EXPECT_EQ(c.state(), State::Connected);
    EXPECT_EQ(listener.take(), Events{"connected"});
    EXPECT_EQ(peer.takeSent(), authFrame());

    EXPECT_TRUE(c.sendData(game::ChatClubPacket{100001, 12}.payload()));
    EXPECT_EQ(peer.takeSent(), game::chatFrame(game::ChatClubPacket{100001, 12}.payload()));

    peer.deliver(broadcastFrame("{}"));
    tc.advance(0.05);
    EXPECT_EQ(listener.take(), Events{"1024 {}"});
}

TEST_F(ChatConnectionTest, ConnectsAreTriedForThreeSecondsThenTheConnectionWaitsFiveAndTriesAgain) {
    // Both ways of getting no connection end alike after three seconds and differ only in the
    // number of attempts.
    for (auto outcome : {ScriptedTcpPeer::Outcome::Hang, ScriptedTcpPeer::Outcome::Refuse}) {
        SCOPED_TRACE(outcome == ScriptedTcpPeer::Outcome::Hang ? "hanging" : "refused");
        peer.setOutcome(outcome);
        const std::size_t before = peer.connects().size();
        ChatConnection& c = open();
        tc.advance(2.9);
        EXPECT_EQ(listener.take(), Events{});
        // A refused attempt is made again every 0.05 s; a pending one is waited for.
        if (outcome == ScriptedTcpPeer::Outcome::Refuse) {
            // One attempt every 0.05 s makes about 58 in 2.9 s; 55 leaves some room.
            EXPECT_GE(peer.connects().size() - before, 55u);
        } else {
            EXPECT_EQ(peer.connects().size() - before, 1u);
        }
        tc.advance(0.2);
        EXPECT_EQ(listener.take(), (Events{"closed", "failure"}));
        EXPECT_EQ(c.state(), State::WaitingToReconnect);
        EXPECT_TRUE(tc.logged("chat: no connection within 3 seconds"));

        const std::size_t attempts = peer.connects().size();
        // The wait began at about 3.0 s and the clock stands at 3.1. Adding 4.8 gives 7.9, just
        // short of the retry at 8.0, and the next 0.2 passes it.
        tc.advance(4.8);
        EXPECT_EQ(peer.connects().size(), attempts);
        peer.setOutcome(ScriptedTcpPeer::Outcome::Accept);
        tc.advance(0.2);
        EXPECT_EQ(peer.connects().size(), attempts + 1);
        EXPECT_EQ(listener.take(), Events{"connected"});
        EXPECT_EQ(peer.takeSent(), authFrame());
        // Ends this round's connection before the next round counts attempts on the same peer.
        connection.reset();
    }
}

TEST_F(ChatConnectionTest, ALossMidFrameDropsTheHalfFrameAndTheNewConnectionStartsClean) {
    ChatConnection& c = open();
    peer.takeSent();
    const std::string second = broadcastFrame("second");
    // Seven bytes are the four of the length and three of the body, so the second frame stays
    // incomplete.
    peer.deliver(broadcastFrame("first") + second.substr(0, 7));
    peer.hangUp();
    tc.advance(0.05);
    // The complete frame is reported before the loss. After a working connection closed is
    // followed by dropped, whereas a failed connect gives closed and failure.
    EXPECT_EQ(listener.take(), (Events{"connected", "1024 first", "closed", "dropped"}));
    EXPECT_EQ(c.state(), State::WaitingToReconnect);
    EXPECT_FALSE(c.sendData(game::ChatClubPacket{100001, 0}.payload()));

    tc.advance(5.05);
    EXPECT_EQ(listener.take(), Events{"connected"});
    EXPECT_EQ(peer.takeSent(), authFrame());
    // Had the half frame been kept, these bytes would be taken for its missing rest and no third
    // message would appear.
    peer.deliver(broadcastFrame("third"));
    tc.advance(0.05);
    EXPECT_EQ(listener.take(), Events{"1024 third"});
}

TEST_F(ChatConnectionTest, AFrameLengthOutOfRangeClosesTheConnectionWithALogLineAndReconnects) {
    // The length is four bytes, highest first: 0 0 0 3 is 3, and 0 4 0 1 is 4 * 65536 + 1 =
    // 262145. The explicit size of 4 is needed because a string built from the literal alone would
    // end at its first zero byte.
    for (auto [length, line] : {std::pair<std::string, const char*>{std::string("\0\0\0\3", 4) + "xyz0",
                                                                       "chat: frame length 3 is out of range"},
                                std::pair<std::string, const char*>{std::string("\0\x04\0\x01", 4) + "0000",
                                                                       "chat: frame length 262145 is out of range"}}) {
        SCOPED_TRACE(line);
        ChatConnection& c = open();
        listener.take();
        // The frame ahead of the bad length is still read. The one behind it is lost, since
        // without a usable length there is no telling where it starts.
        peer.deliver(broadcastFrame("before") + length + broadcastFrame("after"));
        tc.advance(0.05);
        EXPECT_EQ(listener.take(), (Events{"1024 before", "closed", "dropped"}));
        EXPECT_TRUE(tc.logged(line));
        EXPECT_EQ(c.state(), State::WaitingToReconnect);
        tc.advance(5.05);
        EXPECT_EQ(listener.take(), Events{"connected"});
        connection.reset();
    }
}

TEST_F(ChatConnectionTest, CloseByTheClientIsFinal) {
    ChatConnection& c = open();
    listener.take();
    c.close();
    EXPECT_EQ(listener.take(), Events{"closed"});
    EXPECT_EQ(c.state(), State::Closed);
    EXPECT_FALSE(peer.connected());
    EXPECT_FALSE(c.sendData(game::ChatClubPacket{100001, 0}.payload()));
    // Ten seconds are twice the reconnect wait, so a retry would show as a second connect. Closing
    // again must not raise a second event.
    tc.advance(10);
    c.close();
    EXPECT_EQ(listener.take(), Events{});
    EXPECT_EQ(peer.connects().size(), 1u);
}

TEST_F(ChatConnectionTest, AFailingPacketReaderIsLoggedWithoutTheCrashScreenAndReadingGoesOn) {
    open();
    listener.take();
    listener.failOnBroadcast = true;
    ByteArray2 auth;
    auth.writeInt(1005).writeInt(1).writeInt(0).writeInt(12);
    // Both frames arrive in one delivery, so the auth reply is read only if the exception from the
    // first stops neither the reading loop nor the connection.
    peer.deliver(broadcastFrame("x") + game::chatFrame(auth));
    tc.advance(0.05);
    EXPECT_EQ(listener.take(), Events{"1005 12"});
    EXPECT_TRUE(tc.logged("ERROR: broadcast reader failed"));
    EXPECT_FALSE(tc.find("lbl_error"));
    EXPECT_EQ(connection->state(), State::Connected);
}

TEST_F(ChatConnectionTest, TheAddressIsSplitAtItsLastColon) {
    struct Case {
        const char* address;
        const char* connect;  // "" when no connect can be made
    };
    // a:b:9 gives the host a:b and port 9. No connect is made for a missing colon, an empty host,
    // or a port that is 0, above 65535 or followed by a letter.
    const Case cases[] = {
        {"chat.test:8001", "chat.test:8001"}, {"a:b:9", "a:b:9"}, {"nohost", ""},
        {":8001", ""},  {"h:0", ""},  {"h:65536", ""},  {"h:80x", ""},
    };
    for (const auto& c : cases) {
        // The peer keeps the connects of earlier cases, so only those added from here on are
        // compared.
        const std::size_t before = peer.connects().size();
        open(c.address);
        tc.advance(0.05);
        const std::vector<std::string> made(peer.connects().begin() + before, peer.connects().end());
        EXPECT_EQ(made, *c.connect ? std::vector<std::string>{c.connect} : std::vector<std::string>{}) << c.address;
        if (!*c.connect) {
            EXPECT_TRUE(tc.logged("chat: the chat server address is not host:port")) << c.address;
        }
        connection.reset();
    }
}

}  // namespace
