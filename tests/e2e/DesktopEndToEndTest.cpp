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
    fs::path dir = freshDir("e2e");
    fs::create_directories(dir / "writable");

    // Port 0 lets the system choose free ports, so a run does not collide with a port already in
    // use. The chosen ones are read back from the port file.
    Process server({LOCALSERVER_EXE, "--port", "0", "--chat-port", "0", "--port-file", (dir / "ports").string(),
                    "--log-requests", (dir / "requests.jsonl").string()},
                   dir / "server.log");
    ASSERT_TRUE(server.started());
    // Waits at most 250 × 20 ms = 5 s for the port file, and stops early if the server has exited.
    for (int i = 0; i < 250 && !fs::exists(dir / "ports") && server.running(); ++i) std::this_thread::sleep_for(20ms);
    std::string ports = readFile(dir / "ports");
    auto at = ports.find("http=");
    ASSERT_NE(at, std::string::npos) << "server did not start: " << readFile(dir / "server.log");
    // Takes what stands between "http=" and the end of its line: for "http=8123\n", at is 0 and
    // the newline is at 9, so the length is 9 - 0 - 5 = 4 and the port is "8123". Without a
    // newline, substr runs to the end of the text.
    std::string port = ports.substr(at + 5, ports.find('\n', at) - at - 5);

    // Driven as a player would: wait for the login screen, read it, photograph it.
    std::ofstream(dir / "drive.txt") << "# the login screen\n"
                                        "expect login_button\n"
                                        "text login_button\n"
                                        "text lbl_qq\n"
                                        "shot "
                                     << (dir / "drive.png").string() << "\nwait 0.5\n";
    Process client({IDLE_CLIENT_EXE, "--headless", "--seconds", "15", "--trace-startup", "--server-config",
                    "http://127.0.0.1:" + port + "/config", "--writable", (dir / "writable").string(), "--screenshot",
                    (dir / "shot.png").string(), "--drive", (dir / "drive.txt").string()},
                   dir / "client.log");
    ASSERT_TRUE(client.started());
    std::optional<int> status = client.wait(15s);
    // The server is stopped and waited for before the logs are read, so they cover the run up to
    // its end.
    server.terminate();
    server.wait(5s);
    std::string clientLog = readFile(dir / "client.log");
    std::string serverLog = readFile(dir / "server.log");
    // An empty status, which wait() can also return, does not equal 0 and fails here too.
    ASSERT_EQ(status, 0) << clientLog;

    // What the server received: the updater's one server-list query, answered,
    // and no game command (nothing is sent to the game server before sign-in).
    std::size_t queries = 0;
    // Counts the matches, resuming one character after each, because a single find would not
    // notice a second query.
    for (std::size_t at = serverLog.find("/config func=serverlist status=200"); at != std::string::npos;
         at = serverLog.find("/config func=serverlist status=200", at + 1))
        ++queries;
    EXPECT_EQ(queries, 1u) << serverLog;
    EXPECT_EQ(serverLog.find("/config func=errorLog"), std::string::npos) << serverLog;
    // Checked before the content, so that an empty text below cannot come from a missing file.
    ASSERT_TRUE(fs::exists(dir / "requests.jsonl")) << "the server keeps its command log";
    EXPECT_EQ(readFile(dir / "requests.jsonl"), "") << "no game command before sign-in";

    // What the client did and shows.
    EXPECT_NE(clientLog.find("trace-startup: first-frame"), std::string::npos) << clientLog;
    EXPECT_NE(clientLog.find("trace-startup: login-screen"), std::string::npos) << clientLog;
    // The newline in the pattern pins the end of the text as well: a label reading "Login now"
    // would not match.
    EXPECT_NE(clientLog.find("text login_button: Login\n"), std::string::npos) << clientLog;
    EXPECT_NE(clientLog.find("text lbl_qq: Contact our support.\n"), std::string::npos) << clientLog;
    EXPECT_NE(clientLog.find("every line ran"), std::string::npos) << clientLog;
    // The picture taken by the script only has to decode; size and colours are checked on the one
    // from --screenshot.
    EXPECT_TRUE(engine::render::readPng(dir / "drive.png")) << clientLog;
    auto shot = engine::render::readPng(dir / "shot.png");
    ASSERT_TRUE(shot) << clientLog;
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 960);
    // Samples every seventh pixel, at 4 bytes each, and packs red, green and blue into one number,
    // leaving alpha out. The loop stops at 50 different colours, well above the 10 needed.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < shot->pixels.size() && colours.size() < 50; i += 4 * 7)
        colours.insert(shot->pixels[i] | shot->pixels[i + 1] << 8 | shot->pixels[i + 2] << 16);
    EXPECT_GE(colours.size(), 10u) << "the screenshot is nearly blank";

    // The real store kept the start-up's version record.
    auto store = engine::SqliteKeyValueStore::open(dir / "writable" / "store.sqlite");
    EXPECT_TRUE(store->persistent());
    // Any version will do; what matters is that the client's process left one on disk.
    EXPECT_FALSE(store->getStringForKey("installedVersion").empty());
    // A failed ASSERT returns before this line and leaves the logs and pictures for inspection; a
    // failed EXPECT does not.
    fs::remove_all(dir);
#endif
}

// A script that cannot run says where and why: a bad line before anything
// starts (status 2), a step the screen does not allow with what is shown
// (status 3).
TEST(DesktopEndToEnd, DriveScriptsWithABadLineOrAMissingWidgetEndWithAClearError) {
#if !defined(IDLE_CLIENT_EXE)
    GTEST_SKIP() << "built without the desktop program";
#else
    fs::path dir = freshDir("e2e-drive");
    fs::create_directories(dir / "writable");
    struct Case {
        const char* script;
        int status;
        const char* message;
    } cases[] = {
        {"expect img_bg\njump login_button\n", 2, "drive.txt:2: unknown command \"jump\""},
        {"tap\n", 2, "drive.txt:1: tap needs a widget name"},
        {"wait soon\n", 2, "drive.txt:1: wait needs a number of seconds"},
        {"key home\n", 2, "drive.txt:1: unknown key \"home\""},
        {"text two names\n", 2, "drive.txt:1: text takes one widget name"},
        // No server answers: the updater's screen and its alert stay.
        {"expect img_bg\ntap no_such_button\n", 3,
         "drive.txt:2: no visible widget named no_such_button to tap; shown: "},
        {"# no field has the keyboard\nexpect img_bg\ntype hello\n", 3, "drive.txt:3: no text field has the keyboard"},
        {"expect img_bg\ntext img_bg\n", 3, "drive.txt:2: img_bg shows no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case overwrites the same script. The temporary stream closes at the end of this
        // statement, so the file is complete before the client starts.
        std::ofstream(dir / "drive.txt") << c.script;
        Process client(
            {IDLE_CLIENT_EXE, "--headless", "--seconds", "20", "--server-config", "http://127.0.0.1:1/config",
             "--writable", (dir / "writable").string(), "--drive", (dir / "drive.txt").string()},
            dir / "client.log");
        ASSERT_TRUE(client.started());
        std::optional<int> status = client.wait(20s);
        std::string log = readFile(dir / "client.log");
        EXPECT_EQ(status, c.status) << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // With status 2 nothing has started, so there is no screen to describe. For the last case
        // the expected message already holds the name; for the other two status 3 cases it must
        // stand elsewhere in the log.
        if (c.status == 3) {
            EXPECT_NE(log.find("img_bg"), std::string::npos) << "what is shown: " << log;
        }
    }
    fs::remove_all(dir);
#endif
}

}  // namespace
