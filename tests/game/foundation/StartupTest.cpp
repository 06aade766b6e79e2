/*
 * Client start-up is followed from the stored version records to the updater's first request.
 * Tests that need an earlier state build the client with start = false, prepare the store, the
 * download directory or the native answers, and then call startClient(), because start-up reads
 * them. From there time moves by frames: the channel is asked on the first one, the splash stays
 * and fades, and the updater sends its query.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "src/Client.h"
#include "src/Config.h"
#include "src/Main.h"
#include "src/Platform.h"
#include "tests/support/TestClient.h"

using testing_support::TestClient;
using testing_support::TestClientOptions;

namespace {

std::filesystem::path downloads(TestClient& tc) { return tc.writableDir() / "download"; }

void putDownloadedFile(TestClient& tc) {
    std::filesystem::create_directories(downloads(tc) / "res");
    // The directories are created first because an ofstream does not create them and would fail
    // without a sound.
    std::ofstream(downloads(tc) / "res" / "old.json") << "{}";
}

TEST(Startup, FirstLaunchStoresThePackagedVersionAndLeavesAnEmptyDownloadDir) {
    TestClient tc{TestClientOptions{.start = false}};
    // The file is there before the start and no installedVersion is stored, so the start treats
    // this as a new installation: it empties the directory but leaves it in place.
    putDownloadedFile(tc);
    tc.startClient();
    EXPECT_EQ(tc.store().getStringForKey("installedVersion"), "3.4.0");
    EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), "3.4.0");
    EXPECT_TRUE(std::filesystem::is_directory(downloads(tc)));
    EXPECT_TRUE(std::filesystem::is_empty(downloads(tc)));
    EXPECT_TRUE(tc.logged("realpath: " + downloads(tc).string()));
}

TEST(Startup, VersionWipeOnlyAfterAnAppUpdate) {
    struct Case {
        const char* stored;
        // The packaged version is 3.4.0. A stored 3.3.9 differs, so the downloads go and
        // downloadedVersion falls back to 3.4.0; a stored 3.4.0 matches, so the file and the
        // record 3.4.2 both stay.
        bool wiped;
    } cases[] = {{"3.3.9", true}, {"3.4.0", false}};
    for (const auto& c : cases) {
        TestClient tc{TestClientOptions{.start = false}};
        tc.store().setStringForKey("installedVersion", c.stored);
        tc.store().setStringForKey("downloadedVersion", "3.4.2");
        putDownloadedFile(tc);
        tc.startClient();
        EXPECT_EQ(std::filesystem::exists(downloads(tc) / "res" / "old.json"), !c.wiped) << c.stored;
        EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), c.wiped ? "3.4.0" : "3.4.2") << c.stored;
        EXPECT_EQ(tc.store().getStringForKey("installedVersion"), "3.4.0");
    }
}

TEST(Startup, DownloadDirectoryShadowsPackagedFiles) {
    TestClient tc;
    auto& files = tc.engine().files();
    std::filesystem::create_directories(downloads(tc) / "res" / "ui");
    // The file is written after the client has started, so the lookup has to find downloads that
    // appear while it runs.
    std::ofstream(downloads(tc) / "res" / "ui" / "game-crash.json") << "{}";
    EXPECT_EQ(files.fullPathForFilename("res/ui/game-crash.json"),
              (downloads(tc) / "res" / "ui" / "game-crash.json").string());
}

TEST(Startup, GameAreaPlacementOnSquatAndTallWindows) {
    struct Case {
        engine::Size win;
        engine::Vec2 origin;
        bool background;
    } cases[] = {{{768, 1024}, {64, 0}, true}, {{640, 1136}, {0, 0}, false}, {{640, 960}, {0, 0}, false}};
    for (const auto& c : cases) {
        TestClient tc{TestClientOptions{.winSize = c.win}};
        auto& client = tc.client();
        // On the 768 wide window the origin is (768 - 640) / 2 = 64, which centres a 640 wide game
        // area. The two windows that are 640 wide need no shift and get neither a background nor a
        // separate root.
        EXPECT_EQ(client.globalOrigin, c.origin) << c.win.width << "x" << c.win.height;
        auto scene = tc.engine().director().getRunningScene();
        auto bg = scene->getChildByTag(-1);
        EXPECT_EQ(bg != nullptr, c.background);
        EXPECT_EQ(client.gameRoot != nullptr, c.background);
        if (c.background) {
            EXPECT_EQ(bg->getLocalZOrder(), -1);
            EXPECT_EQ(bg->getPosition(), engine::Vec2(360, 480));
            EXPECT_EQ(client.gameRoot->getPosition(), c.origin);
        }
    }
}

TEST(Startup, ChannelIsAskedOnTheNextFrame) {
    struct Case {
        engine::TargetPlatform platform;
        const char* className;
        const char* method;
        std::string channel;
        bool isTest;
    } cases[] = {
        {engine::TargetPlatform::Linux, "", "", "local", true},
        {engine::TargetPlatform::Android, "AppUtils", "getAnrdoidPlatform", "gangtaien", false},
        {engine::TargetPlatform::IPhone, "MyPlatform", "getPlatformName", "zolmios", false},
    };
    for (const auto& c : cases) {
        TestClient tc{TestClientOptions{.platform = c.platform, .start = false}};
        // The Linux case has an empty class name and registers no native answer; its channel
        // "local" comes without one.
        if (*c.className) tc.native().setResult(std::string(c.className) + "." + c.method, c.channel);
        tc.startClient();
        EXPECT_EQ(tc.client().platform().platformType, "") << "asked on the next frame, not during start-up";
        tc.frame();
        EXPECT_EQ(tc.client().platform().platformType, c.channel);
        EXPECT_EQ(tc.client().config().isTest, c.isTest);
    }
}

TEST(Startup, SplashStaysThenFadesThenTheUpdaterAsksForTheConfiguration) {
    TestClient tc;
    auto scene = tc.engine().director().getRunningScene();
    tc.frame();  // channel detection; the splash goes up
    auto splash = scene->getChildByTag(0);
    ASSERT_TRUE(splash);
    // The channel frame plus 0.78 s leaves the splash opaque, 0.12 s more finds it fading but
    // still attached, and another 0.15 s sees it removed. The request must not go out before that
    // last step.
    tc.advance(0.78);
    EXPECT_EQ(splash->getOpacity(), 255);
    EXPECT_TRUE(tc.server().received("serverlist").empty());
    tc.advance(0.12);
    EXPECT_LT(splash->getOpacity(), 255);
    EXPECT_NE(splash->getParent(), nullptr);
    tc.advance(0.15);
    EXPECT_EQ(splash->getParent(), nullptr);
    ASSERT_EQ(tc.server().received("serverlist").size(), 1u) << "the first request right after the splash";
    auto view = scene->getChildByTag(5);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getLocalZOrder(), 5);
}

TEST(Startup, BackKeyWithNobodySignedInAsksToExit) {
    TestClient tc;
    // This gets past the splash and the updater's first query before the key is pressed.
    tc.advance(1.2);
    game::escapeKeyPressed(tc.client());
    tc.frame();
    EXPECT_EQ(tc.text("lbl_title").value_or(""), "Hint");
    tc.tap("btn_yes");
    EXPECT_TRUE(tc.engine().isEnded());
}

}  // namespace
