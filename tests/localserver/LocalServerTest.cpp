/*
 * Runs the local game server inside the test process and talks to it over real HTTP and TCP,
 * checking its replies, refusals, request log and stored uploads. The fixture gives each of its
 * tests a fresh data directory with small config, game and update files; start() puts a server
 * over it, and post() and postJson() send to whatever port that server took. So start() has to
 * come before the first request. The plain TEST cases do without the fixture: they call the
 * placeholder filler or the argument parser directly, or serve the default data directory.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tools/localserver/CharacterFill.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/Options.h"

namespace fs = std::filesystem;
using localserver::LocalServer;
using localserver::Options;
using nlohmann::json;

namespace {

// Keeps letters, digits and "-_.~" and turns each other byte into % and two hex digits: '&' is
// 0x26, so 0x26 >> 4 gives '2' and 0x26 & 15 gives '6', making "%26".
std::string percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned char because isalnum() is undefined for negative values, and
    // a negative c >> 4 would index in front of the hex table.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Builds a signed-in command. The field order matters, since the server refuses a body whose
// fields are out of order. Only uidkey and param are encoded, so func must be a plain name. One
// test replaces the literal "uid=100001" in the result, so that text has to stay as it is.
std::string commandBody(const std::string& func, const std::string& param, const std::string& uidkey = "key-1") {
    return "cmd=c&ver=3.4.0&func=" + func + "&uid=100001&uidkey=" + percentEncode(uidkey) +
           "&platform=local&param=" + percentEncode(param);
}

// Binary mode keeps "\n" as one byte, which the size and byte comparisons below count on. The
// stream is a temporary, so the file is flushed and closed by the end of the statement, before a
// server can read it.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Copies the whole file unchanged, line breaks included. A file that cannot be opened gives an
// empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A server on free ports over a small data directory of its own.
class LocalServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test processes running side by side apart, and the static counter
        // keeps the tests of one process apart, so no two of them share a directory.
        dir_ = fs::temp_directory_path() /
               ("localserver-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // The server puts its own addresses in place of {{HOST}} and {{CHAT}} when it answers; the
        // ports are not known when this file is written.
        writeFile(dir_ / "config/serverlist.json",
                  R"({"currentVersion": "3.4.0", "updateZip": "{{HOST}}/update/9.9.9.zip",
                  "serverlist": [{"index": 1, "name": "One", "state": 1,
                                  "url": "{{HOST}}/game", "chatserver": "{{CHAT}}"}]})");
        // One index is the string "11" and the others are numbers, so that the lookup by sids has
        // to match both kinds.
        writeFile(dir_ / "config/servers.json",
                  R"([{"index": 1, "name": "One"}, {"index": 2, "name": "Two"},
                  {"index": "11", "name": "Eleven"}, {"index": 12, "name": "Twelve"}])");
        // A reply file holds the full answer: first the transport status, then the payload, which
        // begins with its own result code.
        writeFile(dir_ / "game/login.json", R"([1, [1, "", {"uid": 100001}]])");
        // A "replies" list is answered in turn, one entry per request, and starts again after the
        // last.
        writeFile(dir_ / "game/pve.json", R"({"replies": [[1, [1, "first"]], [1, [1, "second"]]]})");
        // Cut off in the middle of the array, so that parsing it fails and the request ends in a
        // 500.
        writeFile(dir_ / "game/broken.json", "[1, [1,");
        writeFile(dir_ / "update/version", "9.9.9\n");
        // The directory 9.9.9 is what the server hands out as /update/9.9.9.zip, with entry names
        // relative to it. The content is three bytes long, which the package test checks.
        writeFile(dir_ / "update/9.9.9/res/ui/update-marker.json", "{}\n");
    }

    // The server goes first, so that it no longer uses the directory while that is being removed.
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        server_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Overwrites dataDir whatever the caller passed, so a test cannot serve another directory by
    // mistake. The returned reference is good until server_ is reset or start() is called again.
    LocalServer& start(Options options = {}) {
        options.dataDir = dir_;
        server_ = std::make_unique<LocalServer>(options);
        server_->start();
        return *server_;
    }

    httplib::Result post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server_->httpPort());
        return client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    }

    // Uses EXPECT_ because the ASSERT_ macros need a function returning void. Without a response
    // the result is a JSON null, and a body that does not parse gives a discarded value instead of
    // an exception, so the caller's comparison fails.
    json postJson(const std::string& path, const std::string& body) {
        auto res = post(path, body);
        EXPECT_TRUE(res);
        if (!res) return nullptr;
        EXPECT_EQ(res->status, 200) << res->body;
        return json::parse(res->body, nullptr, false);
    }

    fs::path dir_;
    std::unique_ptr<LocalServer> server_;
};

TEST_F(LocalServerTest, ServerlistAdvertisesTheHostAndChatAddress) {
    LocalServer& server = start();
    json list = postJson("/config?func=serverlist&platform=local&recsid=0,0,0", "");
    std::string host = "http://127.0.0.1:" + std::to_string(server.httpPort());
    EXPECT_EQ(server.hostUrl(), host);
    EXPECT_EQ(list["updateZip"], host + "/update/9.9.9.zip");
    EXPECT_EQ(list["serverlist"][0]["url"], host + "/game");
    EXPECT_EQ(list["serverlist"][0]["chatserver"], "127.0.0.1:" + std::to_string(server.chatPort()));

    // The first server is destroyed before the second is built; a plain assignment in start()
    // would have both alive for a moment.
    server_.reset();
    Options options;
    options.hostUrl = "http://devbox:8080";
    options.portFile = dir_ / "ports";
    LocalServer& again = start(options);
    EXPECT_EQ(postJson("/config?func=serverlist", "")["serverlist"][0]["url"], "http://devbox:8080/game");
    EXPECT_EQ(readText(options.portFile),
              "http=" + std::to_string(again.httpPort()) + "\nchat=" + std::to_string(again.chatPort()) + "\n");
}

// The answer follows the order of servers.json, not that of the query: sids=12,2,11,99 gives Two,
// Eleven, Twelve, and the unknown 99 is dropped without an error.
TEST_F(LocalServerTest, ServerlistDetailKeepsOnlyTheAskedServers) {
    start();
    auto indexes = [&](const std::string& query) {
        json reply = postJson("/config?func=serverlistdetail&platform=local" + query, "");
        std::vector<std::string> names;
        for (const json& record : reply["serverlist"]) names.push_back(record["name"]);
        return names;
    };
    EXPECT_EQ(indexes("&sids=12,2,11,99"), (std::vector<std::string>{"Two", "Eleven", "Twelve"}));
    // Indexes are matched whole: 1 must not bring in 11 or 12. An empty or absent sids selects
    // nothing rather than everything.
    EXPECT_EQ(indexes("&sids=1"), (std::vector<std::string>{"One"}));
    EXPECT_TRUE(indexes("&sids=").empty());
    EXPECT_TRUE(indexes("").empty());
}

TEST_F(LocalServerTest, ConfigAnswersErrorLogAndRefusesUnknownFunctions) {
    start();
    EXPECT_EQ(postJson("/config?func=errorLog&platform=local", "msg=%7B%7D"), json::object());
    // A function the server does not know and a query with no function at all are refused alike.
    for (const char* path : {"/config?func=nosuch", "/config"}) {
        auto res = post(path, "");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << path;
    }
}

TEST_F(LocalServerTest, GameCommandsAreAnsweredFromReplyFiles) {
    start();
    EXPECT_EQ(postJson("/game", commandBody("login", "{}")), json::parse(R"([1, [1, "", {"uid": 100001}]])"));

    std::vector<json> cycle;
    // Three requests over two replies show the list starting over. In [1][1] the first index takes
    // the payload and the second the text after its result code.
    for (int i = 0; i < 3; ++i) cycle.push_back(postJson("/game", commandBody("pve", "[1]"))[1][1]);
    EXPECT_EQ(cycle, (std::vector<json>{"first", "second", "first"}));

    // An unknown function is no HTTP error: the status is 200 and the transport status 1, and only
    // the payload's 0 marks the refusal. A reply file that does not parse is the server's own
    // failure, hence the 500 below.
    EXPECT_EQ(postJson("/game", commandBody("getNothing", "{}")),
              json::parse(R"([1, [0, "Unknown function: getNothing"]])"));

    auto broken = post("/game", commandBody("broken", "{}"));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 500);
}

TEST_F(LocalServerTest, MalformedBodiesAreRejectedAndServingGoesOn) {
    start();
    // The usual tail of a body, with param set to an encoded {}. Cases that end in it are well
    // formed from there on, so what makes them fail lies in front of it.
    const std::string param = "&platform=local&param=%7B%7D";
    // Bodies with cmd=g are sent before sign-in and must carry no uid, those with cmd=c need both
    // uid and uidkey. A new case should break one rule at a time, or it no longer shows which rule
    // refused it.
    const std::vector<std::string> malformed = {
        "",
        "just text",
        "cmd=c&&ver=1",
        "ver=3.4.0&func=login&platform=local&param=%7B%7D",                     // no cmd
        "cmd=c&ver=3.4.0&uid=1&uidkey=k" + param,                               // no func
        "cmd=x&ver=3.4.0&func=login" + param,                                   // unknown cmd
        "cmd=g&ver=3.4.0&func=..%2Fconfig%2Fservers" + param,                   // not a name
        "cmd=g&ver=3.4.0&func=login&platform=local&param=%5B1%2C",              // param not JSON
        "cmd=g&ver=3.4.0&func=login&platform=local&param=%zz",                  // broken escape
        "cmd=g&ver=3.4.0&func=login&platform=local",                            // no param
        "cmd=g&func=login&ver=3.4.0" + param,                                   // out of order
        "cmd=g&ver=3.4.0&func=login&platform=local&param=%7B%7D&param=%5B%5D",  // repeated
        "cmd=g&ver=3.4.0&func=login&extra=1" + param,                           // unknown field
        "cmd=c&ver=3.4.0&func=login" + param,                                   // signed in, no uid
        "cmd=c&ver=3.4.0&func=login&uid=12x&uidkey=k" + param,                  // uid not a number
        "cmd=g&ver=3.4.0&func=login&uid=1&uidkey=k" + param,                    // pre-login with uid
    };
    for (const std::string& body : malformed) {
        auto res = post("/game", body);
        ASSERT_TRUE(res) << body;
        EXPECT_EQ(res->status, 400) << body;
    }
    // A param nested past any command, in a body of another content type (form
    // bodies are capped far lower): refused, not copied level by level.
    const std::string deep =
        "cmd=g&ver=3.4.0&func=login&platform=local&param=" + std::string(500000, '[') + std::string(500000, ']');
    auto deepRes = httplib::Client("127.0.0.1", server_->httpPort()).Post("/game", deep, "text/plain");
    ASSERT_TRUE(deepRes);
    EXPECT_EQ(deepRes->status, 400);
    // Refused bodies leave no trace in the list of received commands, so after the one valid login
    // below its size is exactly 1.
    EXPECT_TRUE(server_->receivedCommands().empty());
    EXPECT_EQ(postJson("/game", commandBody("login", "{}"))[0], 1);
    EXPECT_EQ(server_->receivedCommands().size(), 1u);
}

TEST_F(LocalServerTest, ParamTextArrivesIntactAndTheLogHoldsNoSecrets) {
    Options options;
    options.requestLogFile = dir_ / "requests.jsonl";
    start(options);
    // Holds the characters that mean something in a form body or in JSON: & and = split fields, %
    // starts an escape, + can stand for a space, and quotes need escaping.
    const std::string name = R"(A&b=c%d+e "f")";
    // Written out by hand because commandBody() makes signed-in cmd=c bodies, while an account
    // login is a cmd=g body without a uid.
    postJson("/game", "cmd=g&ver=3.4.0&func=loginAccount&platform=local&param=" +
                          percentEncode(json::array({"local", "tester", "pass&word=1"}).dump()));
    postJson("/game", commandBody("rename", json::array({name, 7}).dump(), "secret-session-key"));

    auto commands = server_->receivedCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].cmd, "g");
    EXPECT_FALSE(commands[0].uid.has_value());
    EXPECT_EQ(commands[1].func, "rename");
    EXPECT_EQ(commands[1].uid, 100001);
    EXPECT_EQ(commands[1].uidkey, "secret-session-key");
    EXPECT_EQ(commands[1].param, json::array({name, 7}));

    // Read while the server is still running, so each record has to be written out by the time its
    // reply has come back.
    std::string log = readText(options.requestLogFile);
    EXPECT_EQ(log.find("secret-session-key"), std::string::npos) << log;
    EXPECT_EQ(log.find("uidkey"), std::string::npos) << log;
    EXPECT_EQ(log.find("pass&word"), std::string::npos) << log;
    std::istringstream lines(log);
    std::string line;
    std::vector<json> records;
    while (std::getline(lines, line)) records.push_back(json::parse(line));
    ASSERT_EQ(records.size(), 2u);
    // The password, third in the login's param, is masked in place, so the array keeps its length.
    // Params of other functions are logged as sent, and the session key is left out together with
    // its field name.
    EXPECT_EQ(records[0]["param"], json::array({"local", "tester", "***"}));
    EXPECT_EQ(records[1]["param"], json::array({name, 7}));
    EXPECT_EQ(records[1]["uid"], 100001);
}

TEST_F(LocalServerTest, UpdateFilesServeTheVersionAndAValidPackage) {
    start();
    httplib::Client client("127.0.0.1", server_->httpPort());
    auto version = client.Get("/update/version");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->body, "9.9.9");  // no line break: compared byte for byte
    auto missing = client.Get("/update/1.0.0.zip");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    auto package = client.Get("/update/9.9.9.zip");
    ASSERT_TRUE(package);
    ASSERT_EQ(package->status, 200);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: the bytes stay owned by package, which has to
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(package->body.data(), package->body.size(), 0, &error);
    ASSERT_NE(source, nullptr);
    // ZIP_CHECKCONS makes libzip compare the headers strictly, so a package that a lenient reader
    // would accept still fails. Once opened, the archive owns the source and zip_close() releases
    // it.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr) << zip_error_strerror(&error);
    EXPECT_EQ(zip_get_num_entries(archive, 0), 1);
    zip_file_t* file = zip_fopen(archive, "res/ui/update-marker.json", 0);
    ASSERT_NE(file, nullptr);
    // Zero-filled, so that the three bytes read are followed by a terminator for the string
    // comparison. Asking for 16 bytes and getting 3 also shows that the file ends there.
    char buffer[16] = {};
    EXPECT_EQ(zip_fread(file, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "{}\n");
    zip_fclose(file);
    zip_close(archive);
    zip_error_fini(&error);
}

TEST_F(LocalServerTest, VoiceClipsAreStoredAndServedByNumberWithinTheirSizeLimit) {
    start();
    httplib::Client client("127.0.0.1", server_->httpPort());
    // The length is given because the clip holds a zero byte: 15 characters of text, then \0 and
    // \x01, make 17. Built from the literal alone, the string would stop at 15.
    auto up = client.Post("/voice", std::string("RIFF-clip-bytes\0\x01", 17), "audio/wav");
    ASSERT_TRUE(up);
    ASSERT_EQ(up->status, 200);
    EXPECT_EQ(json::parse(up->body)["url"], server_->hostUrl() + "/voice/1");
    auto back = client.Get("/voice/1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->body, std::string("RIFF-clip-bytes\0\x01", 17));
    EXPECT_EQ(back->get_header_value("Content-Type"), "audio/wav");

    // Numbering starts at 1 and one clip is stored, so 0 lies below the range and 2 is just past
    // it. The last number does not fit in 32 bits and must be a plain 404 too.
    for (const char* missing : {"/voice/0", "/voice/2", "/voice/99999999999999"}) {
        auto r = client.Get(missing);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404) << missing;
    }
    // An empty clip and one of 1048577 bytes, a single byte over 1 MiB, get the same 413.
    for (const std::string& bad : {std::string(), std::string((1u << 20) + 1, 'x')}) {
        auto r = client.Post("/voice", bad, "audio/wav");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 413) << bad.size();
    }
}

TEST_F(LocalServerTest, ChatPortReadsFramedPacketsAndKeepsTheConnection) {
    LocalServer& server = start();
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.chatPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // An auth packet (code 4, three ints) and a text packet split mid-frame.
    const std::vector<std::uint8_t> auth = {0, 0, 0, 16, 0, 0, 0, 4, 0, 1, 0x86, 0xA1, 0, 0, 0, 7, 0, 0, 0, 0};
    // A frame starts with a big-endian length that does not count itself. Here 10 covers the
    // 4-byte code and 6 body bytes, so the frame takes 14 bytes; the auth frame's 16 makes 20. The
    // bytes 0, 1, 0x86, 0xA1 are 100001.
    const std::vector<std::uint8_t> text = {0, 0, 0, 10, 0, 0, 0, 16, 0, 1, 0x86, 0xA1, 0, 0};
    std::vector<std::uint8_t> first = auth;
    // Adds three of the four length bytes of the second frame, so the server has to keep even an
    // incomplete length until more arrives.
    first.insert(first.end(), text.begin(), text.begin() + 3);
    ASSERT_EQ(::send(fd, first.data(), first.size(), 0), static_cast<ssize_t>(first.size()));
    // Polls for up to five seconds and returns whatever has arrived, which may be fewer than asked
    // for, so the callers check the size.
    auto waitFor = [&](std::size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.receivedChatPackets().size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return server.receivedChatPackets();
    };
    ASSERT_EQ(waitFor(1).size(), 1u);
    // Gives the server time to read the first part alone; sent at once, the rest could reach it in
    // the same read and the split would go untested.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::send(fd, text.data() + 3, text.size() - 3, 0), static_cast<ssize_t>(text.size() - 3));

    auto packets = waitFor(2);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].code, 4);
    // The body begins after 8 bytes, the length and the code, neither of which belongs to it.
    EXPECT_EQ(packets[0].body, std::vector<std::uint8_t>(auth.begin() + 8, auth.end()));
    EXPECT_EQ(packets[1].code, 16);
    EXPECT_EQ(packets[1].body.size(), 6u);

    // The auth is answered (status 1, 0, no guild), the split text packet
    // (which holds no body) is not, and the server has not hung up.
    timeval timeout{0, 300000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const std::vector<std::uint8_t> reply = {0, 0, 0, 16, 0, 0, 0x03, 0xED, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> got(reply.size());
    std::size_t have = 0;
    // TCP may deliver the 20 bytes in pieces. A timeout or a closed connection ends the loop
    // early, and the comparison then fails on the bytes not received.
    while (have < got.size()) {
        ssize_t n = ::recv(fd, got.data() + have, got.size() - have, 0);
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(got, reply);
    char byte;
    // With the 0.3 second timeout, -1 and EAGAIN mean an open but silent connection. A hang-up
    // would return 0, and an answer to the text packet would return 1.
    EXPECT_EQ(::recv(fd, &byte, 1, 0), -1);
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    ::close(fd);
}

TEST_F(LocalServerTest, RepliesChosenByTheCallerAndTheServerClock) {
    // "param2" picks the case by the second item of the param array, counted from 1. A case may
    // itself be a list of replies, which then takes turns on its own.
    writeFile(
        dir_ / "game/loginAccount.json",
        R"({"by": "param2", "cases": {"solo": [1, [1, "1"]], "party": {"replies": [[1, [1, "a"]], [1, [1, "b"]]]}},
                  "default": [1, [0, "unknown"]]})");
    writeFile(dir_ / "game/getUinfo.json", R"({"by": "uid", "cases": {"100001": [1, [1, "me"]]}})");
    writeFile(dir_ / "game/getServerTime.json", R"([1, [1, "{{NOW}}", 8, "{{NOW+3600}}", "{{NOW+x}}"]])");
    // A "by" the server does not know makes the file unusable, which is answered with 500 like a
    // file that does not parse.
    writeFile(dir_ / "game/badBy.json", R"({"by": "sex", "cases": {}})");
    start();
    auto account = [&](const std::string& name) {
        return postJson("/game", "cmd=g&ver=3.4.0&func=loginAccount&platform=local&param=" +
                                     percentEncode(json::array({"local", name, "pw"}).dump()))[1];
    };
    EXPECT_EQ(account("solo"), json::array({1, "1"}));
    EXPECT_EQ(account("party"), json::array({1, "a"}));
    EXPECT_EQ(account("party"), json::array({1, "b"}));
    EXPECT_EQ(account("nobody"), json::array({0, "unknown"}));
    EXPECT_EQ(postJson("/game", commandBody("getUinfo", "{}"))[1], json::array({1, "me"}));

    // Taken before the request, so the server's clock cannot be earlier; the five seconds above it
    // leave room for a slow run.
    auto before = static_cast<long long>(std::time(nullptr));
    json clock = postJson("/game", commandBody("getServerTime", "{}"))[1];
    // A string that is nothing but the placeholder becomes a number, not a text of digits.
    ASSERT_TRUE(clock[1].is_number_integer()) << clock;
    EXPECT_GE(clock[1].get<long long>(), before);
    EXPECT_LE(clock[1].get<long long>(), before + 5);
    EXPECT_EQ(clock[3], clock[1].get<long long>() + 3600) << "an offset in whole seconds";
    EXPECT_EQ(clock[4], "{{NOW+x}}") << "anything else stays text";

    auto bad = post("/game", commandBody("badBy", "{}"));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 500);
}

TEST(CharacterFill, FieldsOfTheCallersRecordFillTheReply) {
    const json me = {{"uid", 7}, {"uname", "Brand"}, {"ulv", 34}, {"nowmid", 3}};
    struct Case {
        json reply, want;  // want null: refused
    };
    // A string that is one placeholder takes the field's value with its type, so {{ulv}} gives 34
    // and {{nowmid+1}} gives 3 + 1 = 4; inside longer text the value is written as text. Forms
    // that are not a field name with an optional whole offset stay untouched. A field the record
    // lacks, or an offset on a text, refuses the whole reply.
    const Case cases[] = {
        {json::array({"{{uname}}", "{{ulv}}"}), json::array({"Brand", 34})},
        {json{{"next", "{{nowmid+1}}"}}, json{{"next", 4}}},
        {"Lv.{{ulv}} {{uname}} on map {{nowmid}}", "Lv.34 Brand on map 3"},
        {json::array({"{{character}}"}), json::array({me})},
        {json::array({"{{NOW}}", "{{HOST}}", "{{ulv+x}}", "{{}}", "{{ uname }}"}),
         json::array({"{{NOW}}", "{{HOST}}", "{{ulv+x}}", "{{}}", "{{ uname }}"})},
        {json::array({"{{hp}}"}), nullptr},
        {json::array({"{{uname+1}}"}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        // The filler works in place, so it gets a copy and c.reply stays available for the
        // comparison after a refusal.
        json reply = c.reply;
        EXPECT_EQ(localserver::fillCharacter(reply, &me), !c.want.is_null());
        EXPECT_EQ(reply, c.want.is_null() ? c.reply : c.want) << "a refused reply is left as it was";
    }
    json plain = json::array({1, "{{NOW}}"});
    EXPECT_TRUE(localserver::fillCharacter(plain, nullptr)) << "a reply that names no field needs no record";
    json mine = json::array({"{{uname}}"});
    EXPECT_FALSE(localserver::fillCharacter(mine, nullptr));
}

TEST_F(LocalServerTest, AReplyNamingTheCallersFieldsIsRefusedToAnUnknownCharacter) {
    writeFile(dir_ / "characters.json", R"({"100001": {"uname": "Tester", "ulv": 1}})");
    writeFile(dir_ / "game/getUinfo.json", R"([1, [1, "", {"uname": "{{uname}}", "ulv": "{{ulv}}"}]])");
    start();
    EXPECT_EQ(postJson("/game", commandBody("getUinfo", "{}"))[1], json::parse(R"([1, "", {"uname": "Tester", "ulv": 1}])"));
    std::string other = commandBody("getUinfo", "{}");
    // Ten is the length of "uid=100001". The first match is the uid field itself, as it comes
    // before uidkey and param.
    other.replace(other.find("uid=100001"), 10, "uid=100002");
    EXPECT_EQ(postJson("/game", other)[1], json::parse(R"([0, "No character with this id."])"));
    // Breaks the file while the server is running: the next request must notice it, so the records
    // cannot be kept from the first read.
    writeFile(dir_ / "characters.json", "[1, 2");
    auto broken = post("/game", commandBody("getUinfo", "{}"));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 500);
}

// Serves the default data directory once without and once with the update offer. The update files
// have to be there in both rounds; only currentVersion changes.
TEST(LocalServerData, ShippedDataOffersNoUpdateAndAConsistentUpdateOffer) {
    for (bool offerUpdate : {false, true}) {
        Options options;
        options.offerUpdate = offerUpdate;
        LocalServer server(options);
        server.start();
        httplib::Client client("127.0.0.1", server.httpPort());
        auto res = client.Post("/config?func=serverlist&platform=local", "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        json info = json::parse(res->body);
        EXPECT_EQ(info["currentVersion"], offerUpdate ? "3.4.1" : "3.4.0");
        EXPECT_FALSE(info.contains("newVersion"));
        for (const char* field : {"payurl", "updateVersion", "updateZip", "news", "gap", "allsid", "noOpenCDK"}) {
            EXPECT_TRUE(info.contains(field)) << field;
        }
        ASSERT_FALSE(info["serverlist"].empty());
        std::string prefix = server.hostUrl();
        for (const char* field : {"updateVersion", "updateZip"}) {
            std::string url = info[field];
            // rfind() from position 0 can match only at the start, so this checks that the URL
            // begins with the server's own address. What is left after it is the path the client
            // asks for.
            ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
            auto file = client.Get(url.substr(prefix.size()).c_str());
            ASSERT_TRUE(file);
            EXPECT_EQ(file->status, 200) << url;
            if (std::string(field) == "updateVersion") {
                EXPECT_EQ(file->body, "3.4.1");
            }
        }
        const json& record = info["serverlist"][0];
        EXPECT_EQ(record["url"], prefix + "/game");
        auto login = client.Post(("/game"), commandBody("login", "{}"), "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        EXPECT_EQ(json::parse(login->body)[1][2]["uid"], 100001);
    }
}

TEST(LocalServerOptions, ParsesTheCommandLine) {
    // Covers both ways of giving a value, "--port 8080" and "--chat-port=0". The slash at the end
    // of the host URL is dropped, so that adding "/game" does not double it.
    auto parsed =
        localserver::parseArguments({"--port", "8080", "--chat-port=0", "--data", "/tmp/d", "--port-file", "/tmp/p",
                                     "--host-url", "http://h:1/", "--offer-update", "--log-requests", "/tmp/r"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.httpPort, 8080);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
    EXPECT_EQ(parsed.options.hostUrl, "http://h:1");
    EXPECT_TRUE(parsed.options.offerUpdate);
    EXPECT_EQ(parsed.options.requestLogFile, "/tmp/r");

    // In turn: a port above 65535, an option without its value, a port that is no number, an
    // unknown option and an empty directory.
    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--port", "70000"}, {"--port"}, {"--chat-port", "x"}, {"--bogus"}, {"--data", ""}}) {
        EXPECT_FALSE(localserver::parseArguments(bad).error.empty()) << bad[0];
    }
}

}  // namespace
