// The events board, an event it opens and the manor, in the real desktop
// program against the real stand-in server (both processes on loopback),
// driven as a player: sign in as `veteran`, read the news the board opens
// on, open an event from its banner, then open the Domain at level 50.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"

namespace {

using namespace e2e;

// The game commands of one function the stand-in received, in order.
std::vector<nlohmann::json> commands(const fs::path& log, const std::string& func) {
    std::vector<nlohmann::json> out;
    std::istringstream lines(readFile(log));
    for (std::string line; std::getline(lines, line);) {
        auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("func", "") == func) out.push_back(entry);
    }
    return out;
}

TEST(EventsEndToEnd, TheBoardOpensAfterEntryABannerOpensItsEventAndTheDomainShowsItsConstruction) {
#if !defined(IDLE_CLIENT_EXE) || !defined(LOCALSERVER_EXE)
    GTEST_SKIP() << "built without the desktop program or the local server";
#else
    const fs::path dir = fs::path(::testing::TempDir()) / ("e2e-events-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "writable");
    std::optional<Process> server;
    const std::string port = startLocalServer(server, dir, LOCALSERVER_EXE);
    ASSERT_FALSE(port.empty()) << readFile(dir / "server.log");

    std::ofstream(dir / "drive.txt") << "# sign in as veteran\n"
                                        "expect login_button\n"
                                        "tap btn_close\n"
                                        "tap login_button\n"
                                        "tap box_username\n"
                                        "type veteran\n"
                                        "tap box_password\n"
                                        "type any-password\n"
                                        "tap btn_login\n"
                                        "# the board opens on its news after the entry\n"
                                        "expect btn_activity\n"
                                        "wait 1\n"
                                        "text sv_report\n"
                                        "tap btn_activity\n"
                                        "expect banner_10032\n"
                                        "text lbl_period\n"
                                        "tap banner_10032\n"
                                        "# the event's dialog over the board\n"
                                        "expect lbl_info\n"
                                        "text lbl_info\n"
                                        "tap btn_close\n"
                                        "tap btn_cancel\n"
                                        "# the Domain: the first tap shows its tip, the second opens it\n"
                                        "tap btn_manor\n"
                                        "expect pnl_message\n"
                                        "tap btn_close\n"
                                        "tap btn_manor\n"
                                        "expect lb_name\n"
                                        "wait 1\n"
                                        "text lb_name\n"
                                        "text lb_2\n"
                                        "text lb_1\n";
    Process client({IDLE_CLIENT_EXE, "--headless", "--seconds", "60", "--server-config",
                    "http://127.0.0.1:" + port + "/config", "--writable", (dir / "writable").string(), "--drive",
                    (dir / "drive.txt").string()},
                   dir / "client.log");
    ASSERT_TRUE(client.started());
    std::optional<int> status = client.wait(60s);
    server->terminate();
    server->wait(5s);
    const std::string log = readFile(dir / "client.log");
    ASSERT_EQ(status, 0) << log;

    EXPECT_NE(log.find("text sv_report: Local test server news."), std::string::npos) << log;
    EXPECT_NE(log.find("text lbl_info: Coming soon."), std::string::npos) << log;
    EXPECT_NE(log.find("text lb_name: Location: Ashfield"), std::string::npos) << log;
    EXPECT_NE(log.find("text lb_2: 00:01:3"), std::string::npos) << "the Smithy's construction counts down\n" << log;
    EXPECT_NE(log.find("text lb_1: Lv.5"), std::string::npos) << log;
    const fs::path requests = dir / "requests.jsonl";
    ASSERT_EQ(commands(requests, "getGiftActivity").size(), 1u) << readFile(requests);
    auto opened = commands(requests, "checkActOpen2");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["param"], nlohmann::json::array({10032}));
    EXPECT_EQ(commands(requests, "getMyBuildInfo").size(), 1u);
    EXPECT_NE(readFile(dir / "server.log").find("/config func=servernews status=200"), std::string::npos);
    fs::remove_all(dir);
#endif
}

}  // namespace
