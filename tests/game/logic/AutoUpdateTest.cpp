/*
 * The updater is run from the configuration query to the login screen, against a test server that
 * replies from prepared answers. The configuration's version is compared with the running one; if
 * they differ, the player confirms, the version file and then the zip are fetched, and the package
 * is installed as a whole before the client restarts. Failures end in an alert and, depending on
 * their kind, in an error report, the login screen or the end of the app. Progress is kept in
 * version records in the store, which the last tests leave half-written to check how the next
 * start recovers.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/UrlEncode.h"
#include "engine/ui/Controls.h"
#include "src/AutoUpdate.h"
#include "src/Config.h"
#include "src/UI/LoginUI.h"
#include "tests/game/logic/LogicTestUtil.h"

using namespace logictest;
namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::string data;
};

// A zip package as the CDN would serve it.
std::string makeZip(const fs::path& dir, const std::vector<Entry>& entries) {
    fs::path path = dir / "package-under-test.zip";
    int err = 0;
    // The file name is the same for each package, so truncating makes sure no entry of an earlier
    // archive is carried over.
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    if (!za) return {};
    for (const auto& e : entries) {
        // With the last argument 0 libzip neither copies nor frees the bytes. They are read when
        // the archive is closed, so the entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        EXPECT_GE(zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(za);
    }
    // The archive is written to disk by this call, so the file can be read back only afterwards.
    EXPECT_EQ(zip_close(za), 0);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Callers pass the client's writable directory, and the helper file must not stay among the
    // files the updater works on.
    fs::remove(path);
    return bytes.str();
}

// The version given here decides whether an update is offered, while n selects the pair of
// addresses, such as version2 and package2.zip. Tests that chain packages use a different n for
// each step so that the downloads can be told apart.
json config(const std::string& current, int n = 1) {
    return json{{"currentVersion", current},
                {"updateVersion", "http://cdn.test/version" + std::to_string(n)},
                {"updateZip", "http://cdn.test/package" + std::to_string(n) + ".zip"},
                {"payurl", "http://pay.test/"},
                {"serverlist", json::array()}};
}

fs::path downloads(TestClient& tc) { return tc.writableDir() / "download"; }

bool onLoginScreen(TestClient& tc) {
    auto scene = tc.engine().director().getRunningScene();
    // Both the login state and the node tagged 4 are required, so a login that was entered but has
    // nothing in the running scene does not count.
    return tc.client().loginUI().entered && scene && scene->getChildByTag(4);
}

bool updaterViewUp(TestClient& tc) {
    auto scene = tc.engine().director().getRunningScene();
    return scene && scene->getChildByTag(5);
}

std::size_t gets(TestClient& tc, const std::string& url) {
    std::size_t n = 0;
    // The address must match in full, and POST queries such as serverlist are left out.
    for (const auto& r : tc.server().http().requests())
        if (r.method == "GET" && r.url == url) ++n;
    return n;
}

TEST(Updater, CurrentVersionGoesStraightToLogin) {
    TestClient tc;
    tc.server().replyQuery("serverlist", config("3.4.0"));
    // This is long enough for the channel frame, the splash and the first query with its answer.
    tc.advance(1.2);
    auto q = tc.server().received("serverlist");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].method, "POST");
    EXPECT_EQ(q[0].body, "");
    EXPECT_EQ(q[0].query["platform"], "local");
    EXPECT_EQ(q[0].query["channel"], "0");
    EXPECT_EQ(q[0].query["ver"], "3.4.0");
    EXPECT_EQ(q[0].query["installedVersion"], "3.4.0");
    EXPECT_EQ(q[0].query["recsid"], "0,0,0");
    // The parsed query would look the same if the commas had been escaped, so the raw address is
    // checked as well.
    EXPECT_NE(q[0].url.find("&recsid=0,0,0"), std::string::npos) << "written as the format gives it: " << q[0].url;
    EXPECT_TRUE(onLoginScreen(tc));
    EXPECT_FALSE(updaterViewUp(tc));
    EXPECT_EQ(alertTitle(tc), "");
    EXPECT_EQ(tc.client().loginUI().serverInfo, config("3.4.0"));
    EXPECT_EQ(tc.client().platform().platform->payurl, "http://pay.test/");
    EXPECT_TRUE(tc.server().http().requests().size() == 1u) << "no download";
}

TEST(Updater, RecentServersSentWithTheFirstFetch) {
    struct Case {
        const char* hasLoginRecent;
        const char* s1;
        const char* s2;
        const char* s3;
        const char* recsid;
    } cases[] = {
        {"1", "12", "", "7", "12,0,7"},
        {"1", "", "", "", "0,0,0"},
        {"", "12", "5", "7", "0,0,0"},
        {"2", "12", "5", "7", "0,0,0"},
    };
    for (const auto& c : cases) {
        TestClient tc{TestClientOptions{.start = false}};
        tc.store().setStringForKey("hasLoginRecent", c.hasLoginRecent);
        tc.store().setStringForKey("server_id", c.s1);
        tc.store().setStringForKey("recentLoginServer1_id", c.s2);
        tc.store().setStringForKey("recentLoginServer2_id", c.s3);
        tc.startClient();
        tc.advance(1.2);
        auto q = tc.server().received("serverlist");
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].query["recsid"], c.recsid);
        EXPECT_NE(q[0].url.find(std::string("&recsid=") + c.recsid), std::string::npos) << q[0].url;
    }
}

TEST(Updater, FetchFailureOffersARetryOnItsButton) {
    // Nested far deeper than any real configuration: refused before a copy of it can exhaust the stack.
    const std::string deep =
        "{\"currentVersion\":\"3.4.0\",\"x\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    struct Case {
        bool fail;
        std::string body;
    } cases[] = {{true, ""}, {false, ""}, {false, " "}, {false, "{\"currentVersion\":"}, {false, "[1]"}, {false, deep}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 40));
        TestClient tc;
        if (c.fail)
            tc.server().failFunc("serverlist");
        else
            tc.server().replyQueryText("serverlist", c.body);
        // Answers for one function are used in the order they were queued: the failure or the bad
        // text goes to the first query and this one to the second.
        tc.server().replyQuery("serverlist", config("3.4.0"));  // the retry's answer
        tc.advance(1.2);
        EXPECT_EQ(alertTitle(tc), "Connection failed");
        EXPECT_EQ(alertText(tc).value_or(""),
                  "Failed to retrieve server list, please restart the game in a better network.");
        tc.advance(5);
        // Five idle seconds must not produce a second query, since the retry belongs to the button
        // alone.
        EXPECT_EQ(tc.server().received("serverlist").size(), 1u) << "nothing until the player presses";
        tc.tap("btn_close");
        tc.advance(0.1);
        EXPECT_EQ(tc.server().received("serverlist").size(), 2u);
        EXPECT_TRUE(onLoginScreen(tc));
    }
}

TEST(Updater, NewPackageDownloadedInstalledThenRestart) {
    TestClient tc;
    std::string zip = makeZip(tc.writableDir(), {{"res/ui/hello.txt", "hi"}, {"src/cfg/extra.json", "{}"}});
    tc.server().replyQuery("serverlist", config("3.4.1"));
    // The version file ends in a newline, yet the stored record must be exactly "3.4.1". Without
    // trimming, later comparisons with the configuration's version would fail.
    tc.server().replyGet("http://cdn.test/version1", "3.4.1\n");
    tc.server().replyGet("http://cdn.test/package1.zip", zip);
    tc.advance(1.2);

    EXPECT_EQ(alertTitle(tc), "Update Warning");
    EXPECT_EQ(alertText(tc).value_or(""), "New version 3.4.1 is available, tap to update.");
    tc.advance(3);
    EXPECT_EQ(gets(tc, "http://cdn.test/version1"), 0u) << "nothing until the player presses";

    tc.tap("btn_close");
    tc.advance(0.2);
    EXPECT_EQ(gets(tc, "http://cdn.test/version1"), 1u);
    EXPECT_EQ(gets(tc, "http://cdn.test/package1.zip"), 1u);
    EXPECT_EQ(alertTitle(tc), "Update Warning");
    EXPECT_EQ(alertText(tc).value_or(""), "Updated. Please enter the game.");
    EXPECT_EQ(tc.text("lbl_msg").value_or(""), "Downloading successful, starting game");
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(tc.find("bar_process"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 100);
    EXPECT_TRUE(fs::exists(downloads(tc) / "res/ui/hello.txt"));
    // The two records part here: downloadedVersion follows the package, while installedVersion
    // stays with the app build. If a hot update changed installedVersion too, the next start would
    // take it for an app update and wipe the files just installed.
    EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), "3.4.1");
    EXPECT_EQ(tc.store().getStringForKey("installedVersion"), "3.4.0");
    EXPECT_EQ(tc.client().config().getCurVersion(), "3.4.1");
    EXPECT_FALSE(onLoginScreen(tc));

    // The button restarts the client: a new start-up runs on fresh state, and
    // its fetch goes straight to login.
    auto startUps = [&] {
        // Each start-up logs one line beginning with "realpath: ", and the test client's log
        // outlives the restart, so the number of such lines is the number of start-ups.
        return std::count_if(tc.log().begin(), tc.log().end(),
                             [](const std::string& l) { return l.rfind("realpath: ", 0) == 0; });
    };
    ASSERT_EQ(startUps(), 1);
    EXPECT_EQ(tc.client().autoUpdate().packagesInstalled(), 1);
    tc.tap("btn_close");
    tc.advance(0.1);
    EXPECT_EQ(startUps(), 2) << "a second start-up ran";
    EXPECT_EQ(tc.client().autoUpdate().packagesInstalled(), 0) << "with a fresh updater";
    EXPECT_EQ(alertTitle(tc), "") << "and none of the old client's alerts";
    // Checked before the hand-over: the desktop channel's login screen clears the downloads.
    EXPECT_TRUE(fs::exists(downloads(tc) / "res/ui/hello.txt")) << "kept across the restart";
    tc.advance(1.2);
    auto q = tc.server().received("serverlist");
    ASSERT_EQ(q.size(), 2u);
    // The restarted client reports the version it has just installed, and its fetch leads to login
    // instead of offering the same package again.
    EXPECT_EQ(q[1].query["ver"], "3.4.1");
    EXPECT_TRUE(onLoginScreen(tc));
    EXPECT_EQ(alertTitle(tc), "");
}

TEST(Updater, UnsafePackageEntryEndsAtUpdateErrorWithReportAndLogin) {
    TestClient tc;
    // The good entry comes first, so an installer that wrote straight into the download directory
    // would leave res/ok.txt behind. From that directory "../evil.txt" leads to the writable
    // directory itself, which is why the file is looked for there.
    std::string zip = makeZip(tc.writableDir(), {{"res/ok.txt", "ok"}, {"../evil.txt", "x"}});
    tc.server().replyQuery("serverlist", config("3.4.1"));
    tc.server().replyGet("http://cdn.test/version1", "3.4.1");
    tc.server().replyGet("http://cdn.test/package1.zip", zip);
    tc.advance(1.2);
    tc.tap("btn_close");
    tc.advance(0.2);

    EXPECT_EQ(alertTitle(tc), "Update Error");
    EXPECT_EQ(alertText(tc).value_or(""), "⊙︿⊙Error 3. Please try again with a better network!");
    EXPECT_FALSE(fs::exists(tc.writableDir() / "evil.txt"));
    EXPECT_FALSE(fs::exists(downloads(tc) / "res/ok.txt")) << "all or nothing";
    EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), "3.4.0");
    // No downloaded version may stay on record after a failed unpack, or the record would name a
    // package that was not installed.
    EXPECT_EQ(tc.store().getStringForKey("downloaded-version-code"), "");
    EXPECT_TRUE(onLoginScreen(tc)) << "login beneath the alert";

    auto reports = tc.server().received("errorLog");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].query["platform"], "local");
    EXPECT_EQ(reports[0].query["ver"], "3.4.0");
    EXPECT_EQ(reports[0].query["installedVersion"], "3.4.0");
    // The body is a form with the single field msg, whose decoded value is a JSON array of log
    // entries. It has to be decoded as a form before it can be parsed as JSON.
    auto fields = engine::parseFormBody(reports[0].body);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].first, "msg");
    json log = json::parse(fields[0].second);
    ASSERT_TRUE(log.is_array());
    EXPECT_NE(log.dump().find("evil"), std::string::npos);

    tc.tap("btn_close");
    // The login screen is already up beneath the alert, yet closing "Update Error" still ends the
    // app.
    EXPECT_TRUE(tc.engine().isEnded());
}

// The report goes out like any raw request: a slow one shows the indicator
// over "Update Error" and takes it down on arrival; a failing one shows the
// command link's own "Network Error".
TEST(Updater, ErrorReportSlowOrFailing) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing report" : "slow report");
        TestClient tc;
        std::string zip = makeZip(tc.writableDir(), {{"../evil.txt", "x"}});
        tc.server().replyQuery("serverlist", config("3.4.1"));
        tc.server().replyGet("http://cdn.test/version1", "3.4.1");
        tc.server().replyGet("http://cdn.test/package1.zip", zip);
        if (fail) {
            tc.server().failFunc("errorLog");
        } else {
            tc.server().replyQueryText("errorLog", "ok");
            // The hold is set before the report is sent, so the prepared answer waits until
            // release() and the query counts as slow.
            tc.server().hold("errorLog");
        }
        tc.advance(1.2);
        tc.tap("btn_close");
        tc.advance(0.2);
        if (fail) {
            EXPECT_EQ(alertTitle(tc), "Network Error");
        } else {
            EXPECT_EQ(alertTitle(tc), "Update Error");
            tc.advance(2);
            EXPECT_TRUE(loadingShown(tc));
            tc.server().release("errorLog");
            tc.frame();
            EXPECT_FALSE(loadingShown(tc));
            // When the answer arrives the error alert is gone along with the indicator. The login
            // screen remains and the app goes on running.
            EXPECT_EQ(alertTitle(tc), "");
        }
        EXPECT_TRUE(onLoginScreen(tc));
        EXPECT_FALSE(tc.engine().isEnded());
    }
}

TEST(Updater, NetworkErrorEndsTheAppWithoutReport) {
    TestClient tc;
    tc.server().replyQuery("serverlist", config("3.4.1"));
    tc.server().replyGet("http://cdn.test/version1", "3.4.1");  // the package is missing
    tc.advance(1.2);
    tc.tap("btn_close");
    tc.advance(0.2);
    EXPECT_EQ(alertTitle(tc), "Update Error");
    EXPECT_EQ(alertText(tc).value_or(""), "⊙﹏⊙ Network error. Please retry when network is stable. (1)");
    // The version file arrives but the package does not, which gives code 1 instead of the unpack
    // error's 3. A network error sends no report and opens no login, so the button that ends the
    // app is the only way on.
    EXPECT_TRUE(tc.server().received("errorLog").empty());
    EXPECT_FALSE(onLoginScreen(tc));
    EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), "3.4.0");
    tc.tap("btn_close");
    EXPECT_TRUE(tc.engine().isEnded());
}

TEST(Updater, WipedDownloadsAreFetchedAgainThoughTheRecordMatches) {
    // After an app update: the updater's record still names the old hot
    // update, but the running version went back to the packaged one.
    TestClient tc{TestClientOptions{.start = false}};
    tc.store().setStringForKey("installedVersion", "3.4.0");
    tc.store().setStringForKey("downloadedVersion", "3.4.0");
    tc.store().setStringForKey("current-version-code", "3.4.2");
    std::string zip = makeZip(tc.writableDir(), {{"res/v342.txt", "2"}});
    tc.server().replyQuery("serverlist", config("3.4.2"));
    tc.server().replyGet("http://cdn.test/version1", "3.4.2");
    tc.server().replyGet("http://cdn.test/package1.zip", zip);
    tc.startClient();
    tc.advance(1.2);
    ASSERT_EQ(alertTitle(tc), "Update Warning");
    tc.tap("btn_close");
    tc.advance(0.2);
    EXPECT_TRUE(tc.logged("newest version"));
    // The first check finds the record 3.4.2 equal to the version file and logs "newest version".
    // The running version is still 3.4.0 while the configuration asks for 3.4.2, so the version
    // file is fetched a second time and the package is then downloaded. Relying on the record
    // alone would leave the player without the files.
    EXPECT_EQ(gets(tc, "http://cdn.test/version1"), 2u);
    EXPECT_EQ(gets(tc, "http://cdn.test/package1.zip"), 1u);
    EXPECT_TRUE(fs::exists(downloads(tc) / "res/v342.txt"));
    EXPECT_EQ(alertText(tc).value_or(""), "Updated. Please enter the game.");
    EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), "3.4.2");
}

TEST(Updater, SameVersionFileWithMatchingRecordOpensLogin) {
    TestClient tc;
    tc.server().replyQuery("serverlist", config("3.4.1"));
    // The configuration promises 3.4.1 but the version file still says 3.4.0, which is what runs.
    // With nothing newer to fetch, the updater goes on to login instead of reporting an error.
    tc.server().replyGet("http://cdn.test/version1", "3.4.0");
    tc.advance(1.2);
    tc.tap("btn_close");
    tc.advance(0.2);
    EXPECT_TRUE(tc.logged("newest version"));
    EXPECT_TRUE(onLoginScreen(tc));
    EXPECT_EQ(alertTitle(tc), "");
}

TEST(Updater, PartialPackagesChainWithoutAskingAndStopAfterTen) {
    TestClient tc;
    const std::string target = "3.5.0";
    tc.server().replyQuery("serverlist", config(target, 1));
    // Each package n brings version 3.4.n, which stays different from the target 3.5.0, so every
    // fetch asks for yet another package. Eleven are prepared although ten is the limit; an
    // updater that went too far would then show up as a request for version11.
    for (int n = 1; n <= 11; ++n) {
        // The answer for n = 1 was queued before the loop; adding it again would shift all later
        // answers by one.
        if (n > 1) tc.server().replyQuery("serverlist", config(target, n));
        tc.server().replyGet("http://cdn.test/version" + std::to_string(n), "3.4." + std::to_string(n));
        tc.server().replyGet("http://cdn.test/package" + std::to_string(n) + ".zip",
                             makeZip(tc.writableDir(), {{"res/p" + std::to_string(n) + ".txt", "x"}}));
    }
    tc.advance(1.2);
    ASSERT_EQ(alertTitle(tc), "Update Warning");
    tc.tap("btn_close");
    tc.advance(0.1);
    // The second package follows the first without an alert.
    EXPECT_EQ(alertTitle(tc), "");
    tc.advance(2);

    auto fetches = tc.server().received("serverlist");
    // One fetch at the start and one after each of the packages 1 to 9 make 1 + 9 = 10. After the
    // tenth package the limit is reached and no further query goes out.
    ASSERT_EQ(fetches.size(), 10u) << "the first fetch and one after each package but the tenth";
    // The recent servers go with the first fetch alone; follow-up fetches leave the parameter out
    // altogether instead of sending zeros.
    EXPECT_EQ(fetches[1].query.count("recsid"), 0u);
    EXPECT_EQ(fetches[1].query["ver"], "3.4.1");
    // The login screen of the local channel keeps nothing downloaded for the next start.
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(fs::exists(downloads(tc) / ("res/p" + std::to_string(n) + ".txt"))) << n;
    EXPECT_EQ(gets(tc, "http://cdn.test/version11"), 0u) << "no eleventh package";
    EXPECT_EQ(tc.client().autoUpdate().packagesInstalled(), 10);
    EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), "3.4.10");

    EXPECT_EQ(alertTitle(tc), "Update Error");
    // Reaching the limit has its own code, 100, and is handled like an unpack error, with a report
    // and the login screen. The ten installed packages still count, so downloadedVersion stays at
    // 3.4.10.
    EXPECT_EQ(alertText(tc).value_or(""), "⊙︿⊙Error 100. Please try again with a better network!");
    EXPECT_EQ(tc.server().received("errorLog").size(), 1u);
    EXPECT_TRUE(onLoginScreen(tc));
}

TEST(Updater, NewAppVersionGoesToTheNativeUpdaterFirst) {
    json info = config("3.4.0");
    info["newVersion"] = json{{"url", "https://store.test/app"}, {"new_version", "4.0"}, {"force", 1}};
    {
        TestClient tc{TestClientOptions{.platform = engine::TargetPlatform::Android, .start = false}};
        tc.native().setResult("AppUtils.getAnrdoidPlatform", "local");
        tc.server().replyQuery("serverlist", info);
        tc.startClient();
        tc.advance(1.2);
        auto calls = tc.native().callsTo("AppUpdate.callUpdate");
        ASSERT_EQ(calls.size(), 1u);
        // The address and the force flag are handed on as the configuration gave them, and the
        // third argument is the callback the updater then waits for.
        EXPECT_EQ(calls[0].args, json::array({"https://store.test/app", 1, "<callback>"}));
        EXPECT_FALSE(onLoginScreen(tc));
        tc.advance(2);
        EXPECT_FALSE(onLoginScreen(tc)) << "waits for the native side";
        std::size_t index = 0;
        // The callback is addressed by the call's place in the list of all native calls, not among
        // those to callUpdate, so that place has to be searched for.
        for (std::size_t i = 0; i < tc.native().calls().size(); ++i)
            if (tc.native().calls()[i].method == "callUpdate") index = i;
        // The 2 is the position of the callback in the argument list, after the address at 0 and
        // the flag at 1.
        ASSERT_TRUE(tc.native().invokeCallback(index, 2, "go on"));
        tc.frame();
        EXPECT_TRUE(onLoginScreen(tc));
    }
    {
        // The desktop has no app updater: the updater stops there, and says so.
        TestClient tc;
        tc.server().replyQuery("serverlist", info);
        tc.advance(3);
        EXPECT_FALSE(onLoginScreen(tc));
        EXPECT_EQ(alertTitle(tc), "");
        EXPECT_TRUE(tc.logged("new app version offered at https://store.test/app: this system cannot install it"));
    }
}

TEST(Updater, ViewShowsFetchThenUpdatingTexts) {
    TestClient tc;
    tc.server().replyQuery("serverlist", config("3.4.1"));
    // The hold is in place before the splash ends, so the query goes out but its answer waits. At
    // 1.1 s the view shows the fetch text, and about two seconds later the loading indicator joins
    // it.
    tc.server().hold("serverlist");
    tc.advance(1.1);
    EXPECT_EQ(tc.text("lbl_msg").value_or(""), "Retrieving network information…");
    tc.advance(2.1);
    EXPECT_TRUE(loadingShown(tc)) << "a slow answer shows the indicator";
    tc.server().release("serverlist");
    tc.frame();
    EXPECT_EQ(alertTitle(tc), "Update Warning");
    tc.tap("btn_close");
    // No frame passes between the tap and this check, so the text has to change in the button's
    // own handler.
    EXPECT_EQ(tc.text("lbl_msg").value_or(""), "Updating...");
}

}  // namespace

namespace {

void put(const fs::path& p, const std::string& data) {
    fs::create_directories(p.parent_path());
    // Binary mode keeps the bytes as given, without newline conversion on any platform.
    std::ofstream(p, std::ios::binary) << data;
}

// The client starts on a writable directory an earlier run of the same app
// build left behind.
void startOnWhatWasLeft(TestClient& tc, const std::function<void(TestClient&)>& leave) {
    // A matching installedVersion keeps the start from taking this for an app update, which would
    // wipe the downloads before the recovery under test could use them. The leftovers must be in
    // place before startClient(), because recovery is part of the start.
    tc.store().setStringForKey("installedVersion", "3.4.0");
    leave(tc);
    tc.startClient();
}

std::string resource(TestClient& tc, const std::string& name) {
    // The lookup goes through the engine's file search, so it shows which copy the game would
    // really use.
    return tc.engine().files().getStringFromFile(name).value_or("(missing)");
}

// The last run was killed during an install: before the switch began, the
// start removes what it left and keeps the old set; once begun, the start
// finishes it, and every record names the new set.
TEST(Updater, AStartFinishesOrUndoesAnInstallTheLastRunLeftHalfDone) {
    for (bool switchBegun : {false, true}) {
        SCOPED_TRACE(switchBegun ? "switch begun" : "staging only");
        TestClient tc{TestClientOptions{.start = false}};
        startOnWhatWasLeft(tc, [&](TestClient& t) {
            const fs::path w = t.writableDir();
            put(w / "download/res/ui/hello.txt", "old");
            put(w / "download.new/res/ui/hello.txt", "new");
            put(w / "download.new/res/ui/added.txt", "added");
            put(w / "download.package.zip", "PK...");
            put(w / ".download.new.unpack-Ab12Cd/res/x.txt", "partial");
            t.store().setStringForKey("downloadedVersion", "3.4.0");
            t.store().setStringForKey("current-version-code", "3.4.0");
            t.store().setStringForKey("downloaded-version-code", "3.4.1");
            // This record is the only difference between the two cases. With it, the staged
            // download.new takes the place of download and the version becomes 3.4.1. Without it,
            // the staged files are discarded and 3.4.0 stays, even though downloaded-version-code
            // already names 3.4.1.
            if (switchBegun) t.store().setStringForKey("installing-version-code", "3.4.1");
        });
        EXPECT_TRUE(tc.logged("interrupted install: "));
        EXPECT_EQ(resource(tc, "res/ui/hello.txt"), switchBegun ? "new" : "old");
        EXPECT_EQ(resource(tc, "res/ui/added.txt"), switchBegun ? "added" : "(missing)");
        const std::string version = switchBegun ? "3.4.1" : "3.4.0";
        EXPECT_EQ(tc.store().getStringForKey("current-version-code"), version);
        EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), version);
        EXPECT_EQ(tc.client().config().getCurVersion(), version);
        EXPECT_EQ(tc.store().getStringForKey("downloaded-version-code"), "");
        EXPECT_EQ(tc.store().getStringForKey("installing-version-code"), "");
        // Staging directory, package and partial unpack directory must all be gone in both cases,
        // which leaves download as the sole entry.
        for (const auto& e : fs::directory_iterator(tc.writableDir())) {
            EXPECT_EQ(e.path().filename(), "download") << "left behind";
        }
    }
}

// A broken downloaded layout does not lock the player out: the packaged one
// is used; one that has no packaged twin drops the downloads so that the
// next update repairs them.
TEST(Updater, ADamagedDownloadedResourceFallsBackToThePackagedSet) {
    TestClient tc{TestClientOptions{.start = false}};
    startOnWhatWasLeft(tc, [](TestClient& t) {
        // Both layouts are cut off in the middle of their JSON. This one also exists in the
        // package, so its fallback costs nothing else; the next one exists only as a download, and
        // hello.txt shows whether the other downloads were kept.
        put(t.writableDir() / "download/res/ui/autoupdate.json", "{ \"type\": ");
        put(t.writableDir() / "download/res/ui/downloaded-only.json", "[1, 2");
        put(t.writableDir() / "download/res/ui/hello.txt", "downloaded");
        t.store().setStringForKey("downloadedVersion", "3.4.1");
        t.store().setStringForKey("current-version-code", "3.4.1");
    });
    // The updater's view is up, its configuration query unanswered.
    tc.advance(1.1);
    EXPECT_TRUE(tc.logged("downloaded res/ui/autoupdate.json cannot be used"));
    EXPECT_EQ(resource(tc, "res/ui/hello.txt"), "downloaded") << "the other downloads stay";

    // The load throws and also resets the update state: the files go, downloadedVersion returns to
    // the packaged 3.4.0 and current-version-code is cleared. A record left at 3.4.1 would make
    // the updater believe the wiped files were still there.
    EXPECT_THROW(tc.engine().layouts().load("res/ui/downloaded-only.json"), engine::ui::LayoutError);
    // Existence is tested first because is_empty can throw for a path that is not there.
    EXPECT_TRUE(!fs::exists(downloads(tc)) || fs::is_empty(downloads(tc)));
    EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), "3.4.0");
    EXPECT_EQ(tc.store().getStringForKey("current-version-code"), "");
    EXPECT_EQ(tc.client().config().getCurVersion(), "3.4.0");

    tc.server().replyQuery("serverlist", config("3.4.0"));
    tc.advance(0.5);
    EXPECT_TRUE(onLoginScreen(tc));
    EXPECT_EQ(tc.engine().director().getRunningScene()->getChildByTag(10000), nullptr) << "no crash screen";
}

// A failed attempt's own log reaches the console as well as the server, and
// names no file by its absolute path (which would hold the user's folders).
TEST(Updater, ErrorReportAndLogNameFilesRelativeToTheWritableDirectory) {
    TestClient tc;
    tc.server().replyQuery("serverlist", config("3.4.1"));
    tc.server().replyGet("http://cdn.test/version1", "3.4.1");
    // A body that is no archive fails in the unpack step, so it gets the same code 3 as a package
    // with a refused entry.
    tc.server().replyGet("http://cdn.test/package1.zip", "this is no zip");
    tc.advance(1.2);
    tc.tap("btn_close");
    tc.advance(0.2);
    EXPECT_EQ(alertText(tc).value_or(""), "⊙︿⊙Error 3. Please try again with a better network!");
    auto reports = tc.server().received("errorLog");
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = engine::parseFormBody(reports[0].body).at(0).second;
    EXPECT_NE(report.find("unpack"), std::string::npos) << report;
    // The writable directory may be reached through a symbolic link, so the report is searched for
    // the path as given and for its resolved form.
    for (const fs::path& dir : {tc.writableDir(), fs::weakly_canonical(tc.writableDir())}) {
        EXPECT_EQ(report.find(dir.string()), std::string::npos) << report;
    }
    EXPECT_TRUE(tc.logged("update: error 3: unpack: cannot open the package"));
}

// Failure reasons reach the log, one line each.
TEST(Updater, FailureReasonsOfTheConfigurationFetchAreLogged) {
    TestClient tc{TestClientOptions{.start = false}};
    tc.server().failFunc("serverlist");
    // The first fetch uses up the network failure; this cut-off text answers the retry, so one run
    // covers both kinds of failure.
    tc.server().replyQueryText("serverlist", "{\"currentVersion\": ");
    tc.startClient();
    tc.advance(1.2);
    EXPECT_TRUE(tc.logged("serverlist: network error: connection refused"));
    tc.tap("btn_close");  // "Connection failed": fetch again
    tc.advance(0.2);
    EXPECT_EQ(alertTitle(tc), "Connection failed");
    EXPECT_TRUE(tc.logged("Command send serverlist error "));
    for (const std::string& line : tc.log()) {
        // Each matching entry is checked, because a parser's message put into the log unchanged
        // could break it over several lines.
        if (line.find("Command send serverlist error") != std::string::npos) {
            EXPECT_EQ(line.find('\n'), std::string::npos);
        }
    }
}

}  // namespace
