// Smelting in the real program against the stand-in server as a process,
// driven as a player would: signed in as `solo`, the main page's smelting
// button opens the dialog on the gears it picks itself, and the smelt books
// its points and bonus gear and picks again.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"

namespace {

using namespace e2e;
using json = nlohmann::json;

// The game commands of one function the server received, from its request log.
std::vector<json> received(const fs::path& dir, const std::string& func) {
    std::vector<json> out;
    std::istringstream lines(readFile(dir / "requests.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && json::parse(line)["func"] == func) out.push_back(json::parse(line));
    return out;
}

TEST(SmeltEndToEnd, TheMainPageSmeltsTheGearsTheDialogPicks) {
#if !defined(IDLE_CLIENT_EXE) || !defined(LOCALSERVER_EXE)
    GTEST_SKIP() << "built without the desktop program or the local server";
#else
    const fs::path dir = fs::path(::testing::TempDir()) / ("e2e-smelt-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "writable");
    std::optional<Process> server;
    const std::string port = startLocalServer(server, dir, LOCALSERVER_EXE);
    ASSERT_FALSE(port.empty()) << readFile(dir / "server.log");

    std::ofstream(dir / "drive.txt") << "# sign in as solo\n"
                                        "expect box_username\n"
                                        "tap box_username\n"
                                        "type solo\n"
                                        "tap box_password\n"
                                        "type any\n"
                                        "tap btn_login\n"
                                        "wait 2\n"
                                        "expect sv_report\n"
                                        "tap btn_close\n"
                                        "tap login_button\n"
                                        "expect btn_ronglian\n"
                                        "wait 2\n"
                                        "# the events board and the offline report\n"
                                        "tap btn_close\n"
                                        "wait 0.5\n"
                                        "tap btn_close\n"
                                        "wait 0.5\n"
                                        "# the main page's smelting button, then the dialog's\n"
                                        "tap btn_ronglian\n"
                                        "expect item_img_6\n"
                                        "wait 1\n"
                                        "text lbl_ronglian\n"
                                        "tap btn_ronglian\n"
                                        "wait 1\n"
                                        "text lbl_ronglian\n"
                                        "shot "
                                     << (dir / "smelt.png").string() << "\n";
    Process client({IDLE_CLIENT_EXE, "--headless", "--seconds", "40", "--server-config",
                    "http://127.0.0.1:" + port + "/config", "--writable", (dir / "writable").string(), "--drive",
                    (dir / "drive.txt").string()},
                   dir / "client.log");
    ASSERT_TRUE(client.started());
    const std::optional<int> status = client.wait(45s);
    server->terminate();
    server->wait(5s);
    const std::string log = readFile(dir / "client.log");
    ASSERT_EQ(status, 0) << log;

    // Up to six of the bag's unworn gears without gems, locks or artifact
    // powers (four, and what the fights brought meanwhile), the white one among them.
    const auto smelted = received(dir, "delEquipnew");
    ASSERT_EQ(smelted.size(), 1u) << log;
    const std::string ids = smelted[0]["param"][0].get<std::string>();
    const auto gears = std::count(ids.begin(), ids.end(), ',') + 1;
    EXPECT_GE(gears, 4) << ids;
    EXPECT_LE(gears, 6) << ids;
    EXPECT_NE(("," + ids + ",").find(",9010,"), std::string::npos) << ids;
    EXPECT_EQ(received(dir, "getForgeInfonew").size(), 1u);
    EXPECT_NE(log.find("text lbl_ronglian: Smelt Pts: 2600\n"), std::string::npos) << log;
    EXPECT_NE(log.find("text lbl_ronglian: Smelt Pts: 2645\n"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(dir / "smelt.png"));
    fs::remove_all(dir);
#endif
}

}  // namespace
