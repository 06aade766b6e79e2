// The real desktop program against the real stand-in server, both as
// processes on loopback: curl, SQLite, the real clock, the headless loop.

#include <gtest/gtest.h>

#include <set>

#include "engine/render/Png.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/e2e/Process.h"

namespace {

using namespace e2e;

TEST(DesktopEndToEnd, HeadlessClientFetchesTheServerListAndShowsTheLoginScreen) {
#if !defined(IDLE_CLIENT_EXE) || !defined(LOCALSERVER_EXE)
    GTEST_SKIP() << "built without the desktop program or the local server";
#else
    fs::path dir = fs::path(::testing::TempDir()) / ("e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "writable");

    Process server({LOCALSERVER_EXE, "--port", "0", "--chat-port", "0", "--port-file", (dir / "ports").string(),
                    "--log-requests", (dir / "requests.jsonl").string()},
                   dir / "server.log");
    ASSERT_TRUE(server.started());
    for (int i = 0; i < 250 && !fs::exists(dir / "ports") && server.running(); ++i) std::this_thread::sleep_for(20ms);
    std::string ports = readFile(dir / "ports");
    auto at = ports.find("http=");
    ASSERT_NE(at, std::string::npos) << "server did not start: " << readFile(dir / "server.log");
    std::string port = ports.substr(at + 5, ports.find('\n', at) - at - 5);

    Process client({IDLE_CLIENT_EXE, "--headless", "--seconds", "3", "--trace-startup", "--server-config",
                    "http://127.0.0.1:" + port + "/config", "--writable", (dir / "writable").string(), "--screenshot",
                    (dir / "shot.png").string()},
                   dir / "client.log");
    ASSERT_TRUE(client.started());
    std::optional<int> status = client.wait(15s);
    server.terminate();
    server.wait(5s);
    std::string clientLog = readFile(dir / "client.log");
    std::string serverLog = readFile(dir / "server.log");
    ASSERT_EQ(status, 0) << clientLog;

    // What the server received: the updater's server-list query.
    EXPECT_NE(serverLog.find("/config func=serverlist status=200"), std::string::npos) << serverLog;
    EXPECT_TRUE(fs::exists(dir / "requests.jsonl") || serverLog.find("func=serverlist") != std::string::npos);

    // What the client did and shows.
    EXPECT_NE(clientLog.find("trace-startup: first-frame"), std::string::npos) << clientLog;
    EXPECT_NE(clientLog.find("trace-startup: login-screen"), std::string::npos) << clientLog;
    auto shot = engine::render::readPng(dir / "shot.png");
    ASSERT_TRUE(shot) << clientLog;
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 960);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < shot->pixels.size() && colours.size() < 50; i += 4 * 7)
        colours.insert(shot->pixels[i] | shot->pixels[i + 1] << 8 | shot->pixels[i + 2] << 16);
    EXPECT_GE(colours.size(), 10u) << "the screenshot is nearly blank";

    // The real store kept the start-up's version record.
    auto store = engine::SqliteKeyValueStore::open(dir / "writable" / "store.sqlite");
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->getStringForKey("installedVersion").empty());
    fs::remove_all(dir);
#endif
}

}  // namespace
