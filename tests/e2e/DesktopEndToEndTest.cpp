// The real desktop program against the real stand-in server, both as
// processes on loopback: curl, SQLite, the real clock, the headless loop.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Png.h"
#include "engine/storage/KeyValueStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A child process with its standard error in a file; killed if still running at the end.
class Process {
public:
    Process(const std::vector<std::string>& argv, const fs::path& errFile) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Process() {
        if (running()) {
            kill(pid_, SIGKILL);
            wait(1s);
        }
    }
    bool started() const { return pid_ > 0; }
    bool running() const { return pid_ > 0 && !status_; }
    // The exit status, or nullopt when still running after `timeout`.
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (running()) {
            int st = 0;
            pid_t r = waitpid(pid_, &st, WNOHANG);
            if (r == pid_)
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            else if (std::chrono::steady_clock::now() > end)
                break;
            else
                std::this_thread::sleep_for(20ms);
        }
        return status_;
    }
    void terminate() {
        if (running()) kill(pid_, SIGTERM);
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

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

    // What the server received: the updater's one server-list query, answered,
    // and no game command (nothing is sent to the game server before sign-in).
    std::size_t queries = 0;
    for (std::size_t at = serverLog.find("/config func=serverlist status=200"); at != std::string::npos;
         at = serverLog.find("/config func=serverlist status=200", at + 1))
        ++queries;
    EXPECT_EQ(queries, 1u) << serverLog;
    EXPECT_EQ(serverLog.find("/config func=errorLog"), std::string::npos) << serverLog;
    ASSERT_TRUE(fs::exists(dir / "requests.jsonl")) << "the server keeps its command log";
    EXPECT_EQ(readFile(dir / "requests.jsonl"), "") << "no game command before sign-in";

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
