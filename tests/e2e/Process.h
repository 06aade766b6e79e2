#pragma once
// A child process of an end-to-end test, and the stand-in server started as one.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An empty directory of this run's own under the test temp dir ("<tag>-<pid>").
inline fs::path freshDir(const std::string& tag) {
    fs::path dir = fs::path(::testing::TempDir()) / (tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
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
    void terminate() { signal(SIGTERM); }
    void signal(int sig) {
        if (running()) kill(pid_, sig);
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A port the stand-in wrote to its port file ("http" or "chat"), or "".
inline std::string portOf(const fs::path& dir, const std::string& name) {
    const std::string ports = readFile(dir / "ports");
    const auto at = ports.find(name + "=");
    if (at == std::string::npos) return "";
    const auto from = at + name.size() + 1;
    return ports.substr(from, ports.find('\n', at) - from);
}

// Starts the stand-in server on free ports; the HTTP port once it listens, or "" when it did not start.
inline std::string startLocalServer(std::optional<Process>& server, const fs::path& dir, const std::string& exe) {
    server.emplace(
        std::vector<std::string>{exe, "--port", "0", "--chat-port", "0", "--port-file", (dir / "ports").string(),
                                 "--log-requests", (dir / "requests.jsonl").string()},
        dir / "server.log");
    if (!server->started()) return "";
    for (int i = 0; i < 250 && !fs::exists(dir / "ports") && server->running(); ++i) std::this_thread::sleep_for(20ms);
    return portOf(dir, "http");
}

// The address of the stand-in's chat server that startLocalServer started in `dir`.
inline std::string chatAddress(const fs::path& dir) { return "127.0.0.1:" + portOf(dir, "chat"); }

}  // namespace e2e
