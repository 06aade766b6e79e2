// The stand-in's chat server, over real loopback connections: sign-in and
// its recent lines, lines and clips fanned out and stamped with the sender,
// guild lines kept to the guild, announcements, dropped connections, a full
// output queue, and the packets it refuses.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/localserver/ChatCodec.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/Options.h"

namespace fs = std::filesystem;
using localserver::ChatPacket;
using localserver::LocalServer;
using localserver::PacketFields;
using localserver::PacketWriter;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

constexpr std::int32_t kConstant = 4242;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A packet written out: its code and fields in order, bodies as parsed JSON
// with the time a line was said shown as "<ts>".
std::string describe(const ChatPacket& p) {
    PacketFields f(p);
    std::string out = std::to_string(p.code);
    auto put = [&](char kind) {
        out += ' ';
        if (kind == 'i') {
            out += std::to_string(f.readInt());
        } else if (kind == 's') {
            out += f.readString();
        } else {
            json b = json::parse(f.readString());
            if (b.contains("ts")) b["ts"] = "<ts>";
            out += b.dump();
        }
    };
    const char* fields = p.code == 1005   ? "iii"
                         : p.code == 1022 ? "isbi"
                         : p.code == 1023 ? "iiiss"
                         : p.code == 1024 ? "s"
                         : p.code == 1025 ? "iisb"
                                          : "";
    for (const char* k = fields; *k; ++k) put(*k);
    return out;
}

// A chat client played by the test.
class Peer {
public:
    // A small receive buffer makes a peer that stops reading fill the server's queue soon.
    explicit Peer(int port, int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~Peer() { ::close(fd_); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    void send(const PacketWriter& packet) { sendBytes(localserver::frame(packet.payload())); }
    void sendBytes(const std::vector<std::uint8_t>& bytes) {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    void auth(std::int32_t uid, std::int32_t since = 0, std::int32_t constant = kConstant) {
        send(PacketWriter(4).writeInt(uid).writeInt(constant).writeInt(since));
    }
    void say(std::int32_t uid, const json& body, std::int32_t code = 16) {
        send(PacketWriter(code).writeInt(uid).writeString(body.dump()));
    }

    // The packets that arrive: at least `atLeast` of them (waiting up to 5 s),
    // then every one until nothing has come for `quiet`.
    std::vector<std::string> packets(std::size_t atLeast = 0, std::chrono::milliseconds quiet = 150ms) {
        std::vector<std::string> out;
        auto collect = [&] {
            while (auto p = reader_.next()) out.push_back(describe(*p));
        };
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (out.size() < atLeast && !closed_ && std::chrono::steady_clock::now() < deadline) {
            read(50ms);
            collect();
        }
        while (read(quiet)) collect();
        return out;
    }
    // Whether the server closed the connection within `limit` (what came before is read and dropped).
    bool closedWithin(std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!read(50ms) && closed_) return true;
            while (reader_.next()) received_++;
        }
        return false;
    }
    int receivedBeforeClose() const { return received_; }

private:
    // One read; false when nothing came in `wait` or the peer closed.
    bool read(std::chrono::milliseconds wait) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
        std::uint8_t chunk[65536];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        reader_.append(std::span(chunk, static_cast<std::size_t>(n)));
        return true;
    }

    int fd_ = -1;
    localserver::FrameReader reader_;
    bool closed_ = false;
    int received_ = 0;
};

class ChatServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("chatserver-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        writeFile(dir_ / "config/serverlist.json", R"({"serverlist": []})");
        writeFile(dir_ / "chat/players.json", R"({"100001": {"name": "Tester", "sex": 1, "guild": 0},
            "200002": {"name": "Wren", "sex": 2, "guild": 0},
            "20002": {"name": "Selka", "sex": 2, "guild": 1007}})");
        writeFile(dir_ / "chat/history.json", R"([{"uid": 20002, "text": "old world line", "ago": 600},
            {"uid": 20002, "text": "old guild line", "ago": 300, "cid": 1007}])");
        writeFile(dir_ / "chat/broadcasts.json", R"([{"broadcast": "{RTE(\"Boss soon\")}"},
            {"uid": 0, "colour": 2, "name": "System", "text": "Double drops"}])");
        server(0, 1 << 20);
    }

    void TearDown() override {
        server_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // (Re)starts the server with these settings.
    LocalServer& server(double announceSeconds, int queueLimit) {
        server_.reset();
        writeFile(dir_ / "chat/server.json",
                  json({{"protocolConstant", kConstant},
                        {"announceSeconds", announceSeconds},
                        {"historyLines", 6},
                        {"queueLimitBytes", queueLimit}})
                      .dump());
        localserver::Options options;
        options.dataDir = dir_;
        server_ = std::make_unique<LocalServer>(options);
        server_->start();
        return *server_;
    }

    int port() const { return server_->chatPort(); }

    // Returns once the server has handled everything the peer sent so far: a
    // packet of no meaning goes last, and packets are handled in order.
    void settle(Peer& p) {
        auto marks = [this] {
            auto all = server_->receivedChatPackets();
            return std::count_if(all.begin(), all.end(), [](const ChatPacket& c) { return c.code == 1030; });
        };
        const auto before = marks();
        p.send(PacketWriter(1030));
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (marks() == before && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
        // The mark is recorded before it is handled; the packets before it are done.
    }

    fs::path dir_;
    std::unique_ptr<LocalServer> server_;
};

const std::string kOldWorld =
    R"(1022 20002 Selka {"content":[{"msg":"old world line"}],"ts":"<ts>"} 2)";
const std::string kOldGuild =
    R"(1022 20002 Selka {"cid":1007,"content":[{"msg":"old guild line"}],"ts":"<ts>"} 2)";

json text(const std::string& msg) { return {{"content", {{{"msg", msg}}}}}; }

TEST_F(ChatServerTest, TwoConnectionsSeeEachOthersLinesStampedWithTheirPlayer) {
    Peer a(port()), b(port());
    a.auth(100001);
    b.auth(200002);
    // The guild reply, then the recent world lines with the time they were said.
    EXPECT_EQ(a.packets(2), (std::vector<std::string>{"1005 1 0 0", kOldWorld}));
    EXPECT_EQ(b.packets(2), (std::vector<std::string>{"1005 1 0 0", kOldWorld}));

    json line = text("a&b=c \"q\" \xE6\x97\xA5");
    line["chid"] = 3;
    a.say(100001, line);
    const std::string said = R"(1022 100001 Tester {"chid":3,"content":[{"msg":"a&b=c \"q\" 日"}]} 1)";
    EXPECT_EQ(a.packets(1), std::vector<std::string>{said});
    EXPECT_EQ(b.packets(1), std::vector<std::string>{said});

    b.say(200002, {{"url", "http://127.0.0.1/voice/1"}, {"time", 2300}, {"say", 1}}, 25);
    const std::string clip = R"(1025 200002 2 Wren {"time":2300,"url":"http://127.0.0.1/voice/1"})";
    EXPECT_EQ(a.packets(1), std::vector<std::string>{clip});
    EXPECT_EQ(b.packets(1), std::vector<std::string>{clip});

    // A connection that signs in later gets the line among the recent ones; a
    // uid the data does not list gets a name of its own.
    Peer c(port());
    c.auth(555);
    const std::string recent = R"(1022 100001 Tester {"chid":3,"content":[{"msg":"a&b=c \"q\" 日"}],"ts":"<ts>"} 1)";
    EXPECT_EQ(c.packets(3), (std::vector<std::string>{"1005 1 0 0", kOldWorld, recent}));
    c.say(555, text("hi"));
    EXPECT_EQ(a.packets(1), std::vector<std::string>{R"(1022 555 Player 555 {"content":[{"msg":"hi"}]} 0)"});
}

TEST_F(ChatServerTest, GuildLinesReachOnlyTheGuildAndTheGuildLastsAcrossConnections) {
    Peer member(port()), outsider(port());
    {
        Peer joining(port());
        joining.auth(100001);
        joining.packets(1);
        joining.send(PacketWriter(19).writeInt(100001).writeInt(1007));
    }
    member.auth(20002);
    outsider.auth(200002);
    EXPECT_EQ(member.packets(3), (std::vector<std::string>{"1005 1 0 1007", kOldWorld, kOldGuild}));
    outsider.packets(2);

    // The player who joined is in the guild on the next connection; guild
    // lines it already had (by the time it sends) are not sent again.
    Peer joined(port());
    joined.auth(100001, static_cast<std::int32_t>(std::time(nullptr)));
    EXPECT_EQ(joined.packets(2), (std::vector<std::string>{"1005 1 0 1007", kOldWorld}));

    json guildLine = text("guild only");
    guildLine["cid"] = 1007;
    joined.say(100001, guildLine);
    const std::string said = R"(1022 100001 Tester {"cid":1007,"content":[{"msg":"guild only"}]} 1)";
    EXPECT_EQ(member.packets(1), std::vector<std::string>{said});
    EXPECT_EQ(joined.packets(1), std::vector<std::string>{said});
    EXPECT_EQ(outsider.packets(0), std::vector<std::string>{});

    // Nobody hears a guild line from outside the guild.
    outsider.say(200002, guildLine);
    EXPECT_EQ(member.packets(0), std::vector<std::string>{});
    EXPECT_EQ(outsider.packets(0), std::vector<std::string>{});
}

TEST_F(ChatServerTest, AnnouncementsGoOutInTurnOnDemandAndOnTheTimer) {
    Peer a(port());
    a.auth(100001);
    a.packets(2);
    server_->announceChat();
    server_->announceChat();
    server_->announceChat();
    EXPECT_EQ(a.packets(3), (std::vector<std::string>{R"(1024 {RTE("Boss soon")})", "1023 0 2 0 System Double drops",
                                                      R"(1024 {RTE("Boss soon")})"}));

    server(0.2, 1 << 20);
    Peer b(port()), unsigned_(port());
    b.auth(100001);
    std::this_thread::sleep_for(500ms);
    auto got = b.packets(3, 100ms);
    ASSERT_GE(got.size(), 3u);  // the reply, the recent line, then announcements
    EXPECT_EQ(got[2], R"(1024 {RTE("Boss soon")})");
    EXPECT_EQ(unsigned_.packets(0, 100ms), std::vector<std::string>{});
}

TEST_F(ChatServerTest, DroppingConnectionsClosesEveryOne) {
    Peer a(port()), b(port());
    a.auth(100001);
    a.packets(2);
    server_->dropChatConnections();
    EXPECT_TRUE(a.closedWithin(2s));
    EXPECT_TRUE(b.closedWithin(2s));
    // New connections are served as before.
    Peer c(port());
    c.auth(100001);
    EXPECT_EQ(c.packets(2), (std::vector<std::string>{"1005 1 0 0", kOldWorld}));
}

TEST_F(ChatServerTest, AConnectionWhoseOutputQueuePassesTheBoundIsClosed) {
    server(0, 64 * 1024);
    Peer silent(port(), 4096), talker(port());
    silent.auth(100001);
    talker.auth(200002);
    talker.packets(2);
    const json line = text(std::string(8000, 'x'));
    const int lines = 200;
    for (int i = 0; i < lines; ++i) {
        talker.say(200002, line);
        talker.packets(0, 0ms);
    }
    // The talker, who reads, is still served.
    talker.say(200002, text("still here"));
    const auto last = talker.packets(1);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), R"(1022 200002 Wren {"content":[{"msg":"still here"}]} 2)");
    EXPECT_TRUE(silent.closedWithin(5s));
    EXPECT_LT(silent.receivedBeforeClose(), lines);
}

TEST_F(ChatServerTest, PacketsBeforeAuthForAnotherUidOrMalformedAreDroppedWithALogLine) {
    Peer listener(port());
    listener.auth(20002);
    listener.packets(3);

    struct Case {
        const char* what;
        std::function<void(Peer&)> send;
        const char* log;
    };
    const json guildLine = [] {
        json j = text("x");
        j["cid"] = 1007;
        return j;
    }();
    const Case cases[] = {
        {"a line before auth", [](Peer& p) { p.say(100001, text("early")); }, "packet 16 before auth; dropped"},
        {"a clip before auth", [](Peer& p) { p.say(100001, {{"url", "u"}, {"time", 1}}, 25); },
         "packet 25 before auth; dropped"},
        {"a guild change before auth", [](Peer& p) { p.send(PacketWriter(19).writeInt(100001).writeInt(1007)); },
         "packet 19 before auth; dropped"},
        {"a line for another uid",
         [](Peer& p) {
             p.auth(100001);
             p.say(20002, text("forged"));
         },
         "packet 16 carries uid 20002, not the connection's 100001; dropped"},
        {"a guild change for another uid",
         [](Peer& p) {
             p.auth(100001);
             p.send(PacketWriter(19).writeInt(20002).writeInt(0));
         },
         "packet 19 carries uid 20002, not the connection's 100001; dropped"},
        {"a line for a guild the player is not in",
         [&](Peer& p) {
             p.auth(100001);
             p.say(100001, guildLine);
         },
         "a line for guild 1007 from a player in guild 0; dropped"},
        {"a body that is not JSON",
         [](Peer& p) {
             p.auth(100001);
             p.send(PacketWriter(16).writeInt(100001).writeString("{content"));
         },
         "packet 16: the body is not a JSON object; dropped"},
        {"a line without text",
         [](Peer& p) {
             p.auth(100001);
             p.say(100001, {{"content", json::array({{{"msg", 5}}})}});
         },
         "packet 16: no text; dropped"},
        {"a clip without url or time",
         [](Peer& p) {
             p.auth(100001);
             p.say(100001, {{"say", 1}}, 25);
         },
         "packet 25: neither url nor time; dropped"},
        {"a line without its body",
         [](Peer& p) {
             p.auth(100001);
             p.send(PacketWriter(16).writeInt(100001));
         },
         "packet 16 is malformed; dropped"},
        {"a packet only the server sends",
         [](Peer& p) { p.send(PacketWriter(1022).writeInt(100001).writeString("Tester").writeString("{}")); },
         "packet 1022 is not one a client sends; dropped"},
        {"a second auth",
         [](Peer& p) {
             p.auth(100001);
             p.auth(200002);
         },
         "a second auth; dropped"},
    };
    for (const auto& c : cases) {
        Peer p(port());
        testing::internal::CaptureStderr();
        c.send(p);
        settle(p);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.log), std::string::npos) << c.what << "\n" << log;
        EXPECT_EQ(listener.packets(0, 0ms), std::vector<std::string>{}) << c.what;
    }

    // A wrong protocol constant closes the connection; its text is never logged.
    Peer wrong(port());
    testing::internal::CaptureStderr();
    wrong.auth(100001, 0, 99);
    EXPECT_TRUE(wrong.closedWithin(2s));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("auth with a wrong protocol constant; closing"), std::string::npos) << log;
    EXPECT_EQ(log.find(std::to_string(kConstant)), std::string::npos) << log;
}

TEST_F(ChatServerTest, AFrameLengthOutsideTheClientsLimitsClosesTheConnection) {
    for (const std::vector<std::uint8_t>& length :
         {std::vector<std::uint8_t>{0, 0, 0, 3}, std::vector<std::uint8_t>{0, 4, 0, 1}}) {
        Peer p(port());
        p.sendBytes(length);
        EXPECT_TRUE(p.closedWithin(2s));
    }
    // 256 KiB exactly is a frame.
    Peer p(port());
    std::vector<std::uint8_t> frame = {0, 4, 0, 0, 0, 0, 4, 6};  // code 1030
    frame.resize(4 + 256 * 1024, 0);
    p.sendBytes(frame);
    p.auth(100001);
    EXPECT_EQ(p.packets(2), (std::vector<std::string>{"1005 1 0 0", kOldWorld}));
}

TEST(ChatServerData, ShippedDataLoadsAndExpectsTheClientsProtocolConstant) {
    const auto data = localserver::ChatRoomData::load(localserver::defaultDataDir() / "chat");
    std::ifstream settings(fs::path(IDLE_RESOURCE_ROOT) / "settings.json");
    const json client = json::parse(settings);
    ASSERT_TRUE(data.protocolConstant);
    EXPECT_EQ(*data.protocolConstant, client.at("chatProtocolConstant").get<std::int32_t>());
    EXPECT_FALSE(data.announcements.empty());
    for (const auto& line : data.history) EXPECT_TRUE(data.players.count(line.uid)) << line.uid;
}

TEST(ChatServerData, BrokenFilesAreRefusedByName) {
    const fs::path dir = fs::temp_directory_path() / ("chatserver-data-" + std::to_string(::getpid()));
    const std::pair<const char*, const char*> cases[] = {
        {"server.json", R"({"protocolConstant": 1e3})"},
        {"server.json", R"({"queueLimitBytes": 0})"},
        {"players.json", R"({"abc": {"name": "A"}})"},
        {"players.json", R"({"5": {"sex": 1}})"},
        {"broadcasts.json", R"([{"broadcast": 5}])"},
        {"history.json", R"([{"uid": 5}])"},
        {"history.json", "[1,"},
    };
    for (const auto& [file, text] : cases) {
        fs::remove_all(dir);
        writeFile(dir / file, text);
        try {
            localserver::ChatRoomData::load(dir);
            ADD_FAILURE() << file << " " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

}  // namespace
