/*
 * Drives a test client to check which config endpoint is chosen for a channel and test flag, which
 * version a client reports to the server, and what resetting a player record keeps. Cases that
 * depend on startup create the client with start = false, seed the native result or the store, and
 * then call startClient(), because the first request is built from those values. Simulated time is
 * advanced until the request goes out, and the recorded request is inspected. The version-number
 * and player-record cases touch no server traffic.
 */
#include <gtest/gtest.h>

#include "src/Config.h"
#include "tests/game/logic/LogicTestUtil.h"

using namespace logictest;

namespace {

// The test flag picks dev or rel, and the channel picks the ending. Names must match closely:
// gangtiosen ends in rel_en, while gangtaiiosen, two letters longer, gets plain rel.
TEST(Config, EndpointByChannelAndTestFlag) {
    struct Case {
        const char* channel;
        bool isTest;
        const char* url;
    } cases[] = {
        {"local", true, "http://config.test/dev_en"},       {"local", false, "http://config.test/rel"},
        {"asianen", true, "http://config.test/dev_dn"},     {"asianenios", false, "http://config.test/rel_dn"},
        {"gangtaien", false, "http://config.test/rel_en"},  {"gangtaien2", true, "http://config.test/dev_en"},
        {"gangtiosen", false, "http://config.test/rel_en"}, {"gangtaiiosen", false, "http://config.test/rel"},
        {"vietnam", true, "http://config.test/dev_en"},     {"uc", false, "http://config.test/rel"},
    };
    TestClient tc;
    tc.frame();
    auto& config = tc.client().config();
    // One config object serves all ten rows, so getServerUrl() has to work from the current
    // platformType and isTest; a URL kept from the first row would fail the second.
    for (const auto& c : cases) {
        tc.client().platform().platformType = c.channel;
        config.isTest = c.isTest;
        EXPECT_EQ(config.getServerUrl(), c.url) << c.channel << " test " << c.isTest;
    }
    EXPECT_TRUE(tc.logged("platformType: uc"));
}

TEST(Config, BuildsReachTheirEndpoint) {
    struct Case {
        engine::TargetPlatform platform;
        const char* channel;
        const char* path;
    } cases[] = {
        {engine::TargetPlatform::Linux, "", "http://config.test/dev_en"},
        {engine::TargetPlatform::Android, "gangtaien", "http://config.test/rel_en"},
        {engine::TargetPlatform::Android, "qh360", "http://config.test/rel"},
    };
    for (const auto& c : cases) {
        // A new client per row, not yet started, so that the channel answer is in place before
        // startup asks the native side for it.
        TestClient tc{TestClientOptions{.platform = c.platform, .start = false}};
        tc.native().setResult("AppUtils.getAnrdoidPlatform", c.channel);
        tc.startClient();
        // Startup sends its serverlist request within 1.2 s; a second request in that time would
        // fail the size check.
        tc.advance(1.2);
        auto r = tc.server().received("serverlist");
        // ASSERT ends the test on a wrong count, because r[0] is read next and would be out of
        // range on an empty list.
        ASSERT_EQ(r.size(), 1u) << c.channel;
        EXPECT_EQ(r[0].path, c.path) << c.channel;
    }
}

TEST(Config, RunningVersion) {
    // The inner block builds a second Client on the same engine, so what it writes shows up in
    // tc.store(). It is destroyed before tc starts its own client.
    TestClient tc{TestClientOptions{.start = false}};
    {
        // Nothing stored: the packaged version.
        game::Client fresh(tc.engine(), TestClientOptions::defaultSettings());
        EXPECT_EQ(fresh.config().getCurVersion(), "3.4.0");
        // Falling back to the packaged version does not record it as downloaded.
        EXPECT_EQ(fresh.config().getDownloadedVersion(), "");

        // The value in memory is written back when the key went missing.
        fresh.config().downloadedVersion = "3.4.2";
        // This getter also writes: the missing key is stored during the call, so the store check
        // has to come after it.
        EXPECT_EQ(fresh.config().getCurVersion(), "3.4.2");
        EXPECT_EQ(tc.store().getStringForKey("downloadedVersion"), "3.4.2");
    }
    // After a hot update to 3.4.2 every request carries it; the packaged version stays.
    tc.store().setStringForKey("installedVersion", "3.4.0");
    // Stored before startClient(), so that even the first serverlist request reports 3.4.2.
    tc.store().setStringForKey("downloadedVersion", "3.4.2");
    tc.server().replyQuery("serverlist", json{{"currentVersion", "3.4.2"}});
    tc.startClient();
    tc.advance(1.2);
    auto q = tc.server().received("serverlist");
    ASSERT_EQ(q.size(), 1u);
    // The running version and the packaged one travel as separate fields and may differ.
    EXPECT_EQ(q[0].query["ver"], "3.4.2");
    EXPECT_EQ(q[0].query["installedVersion"], "3.4.0");
    signIn(tc);
    tc.client().sendCommand("getBag", {});
    tc.frame();
    // A game command carries the version in its form, whereas the serverlist request carries it in
    // the query.
    EXPECT_EQ(tc.server().received("getBag")[0].form["ver"], "3.4.2");
    EXPECT_EQ(tc.store().getStringForKey("installedVersion"), "3.4.0");
}

// The number is major x 10000 + minor x 100 + patch: 123456 gives 12, then 3456 gives 34 and 56.
// Division rounds down, so -1 is major -1 with 9999 left over, which reads -1.99.99; truncation
// would give major 0.
TEST(Config, VersionNumbers) {
    struct Case {
        long long n;
        const char* text;
    } cases[] = {{3 * 10000 + 4 * 100 + 2, "3.4.2"},
                 {10000, "1.0.0"},
                 {0, "0.0.0"},
                 {123456, "12.34.56"},
                 {99, "0.0.99"},
                 {-1, "-1.99.99"}};
    for (const auto& c : cases) EXPECT_EQ(game::Config::vernumToVersion(c.n), c.text) << c.n;
}

// Each field gets a value other than its default before init(), since a field left at its default
// would pass whether or not it was reset. A new player field belongs in one of the two groups
// here.
TEST(PlayerRecord, ResetClearsThePlayerAndKeepsWhatTheNextSignInRewrites) {
    TestClient tc;
    auto& u = tc.client().user();
    EXPECT_EQ(u.maxulv, 120);
    EXPECT_EQ(u.server.url, "");
    EXPECT_EQ(u.paygift, 1);

    // Kept fields.
    u.uidkey = "key";
    u.server = {7, "Seven", 1, "http://s7.test", "chat.test:9000"};
    u.maxulv = 130;
    u.pvbbuy = 2;
    u.pvp = 3;
    u.pvequick = 4;
    u.cid = 55;
    u.cname = "Guild";
    u.sellstar = 2;
    u.selljob = 1;
    u.partnerid = 9;
    u.partnerBuild = 10;
    u.ts = 123;
    u.forgepoint = 4;
    u.nextstar = 5;
    // Cleared fields.
    u.uid = 42;
    u.uname = "Hero";
    u.ujob = 2;
    u.usex = 1;
    u.ulv = 30;
    u.uexp = 1e6;
    u.ulvExpMin = 10;
    u.ulvExpMax = 20;
    u.zhanli = 999;
    u.umid = 12;
    u.senior = 5;
    u.seniorexp = 7;
    u.seniorstar = 5;
    u.uCheng = 3;
    u.ucoin = 100;
    u.ug = 50;
    u.vip = 3;
    u.vippay = 600;
    u.buycoin = 2;
    u.pvb = 4;
    u.uluck = 8;
    u.s1 = 9;
    u.bag = 100;
    u.mail = 2;
    u.partnerskill = 4;
    u.mooncard = 20;
    // The default is 1, so 0 is the value that shows the reset took place.
    u.paygift = 0;
    u.hasInfluence = true;
    u.uptime = 5;
    u.step = 6;
    u.gid = 7;
    u.userItems[3] = 10;
    u.userTimeItems.push_back(game::TimedItemRecord::from(json{{"itemid", 1}, {"endts", 2}}));
    u.userEquips[1].eid = 1;
    u.userEquip[1] = 1;
    u.userPartnerEquip[2][1] = 1;
    for (auto* t :
         {&u.userProps, &u.userEquipProps, &u.userEleProps, &u.userSkillProps, &u.userSeniorProps, &u.userManorProps})
        (*t)[1] = 5;
    for (auto* l : {&u.userSkill, &u.userPvpSkill, &u.userCvcSkill, &u.userBossSkill, &u.userSeniorSkill})
        l->push_back(101);
    u.userManorSkill[1] = 2;
    u.allSkill.push_back(1);
    u.userCheng.push_back(1);
    u.userPvpList.push_back(1);
    u.elementLevel[1] = 3;
    u.guide["boss"] = 1;
    u.saleInfo["1"] = 100;
    // This table goes back to {1, 2, 3} on a reset, not to empty like the other containers.
    u.dmgAddTable = {3};

    u.init();

    EXPECT_EQ(u.uidkey, "key");
    EXPECT_EQ(u.server.index, 7);
    EXPECT_EQ(u.server.url, "http://s7.test");
    EXPECT_EQ(u.server.chatserver, "chat.test:9000");
    // 130 shows the cap survived; a reset would have brought back the initial 120.
    EXPECT_EQ(u.getMaxUlv(), 130);
    EXPECT_EQ(u.pvbbuy, 2);
    EXPECT_EQ(u.pvp, 3);
    EXPECT_EQ(u.pvequick, 4);
    EXPECT_EQ(u.cid, 55);
    EXPECT_EQ(u.cname, "Guild");
    EXPECT_EQ(u.sellstar, 2);
    EXPECT_EQ(u.selljob, 1);
    EXPECT_EQ(u.partnerid, 9);
    EXPECT_EQ(u.partnerBuild, 10);
    EXPECT_EQ(u.ts, 123);
    EXPECT_EQ(u.forgepoint, 4);
    EXPECT_EQ(u.nextstar, 5);

    EXPECT_EQ(u.uid, 0);
    EXPECT_EQ(u.uname, "");
    // A braced list in a range-for needs elements of one type, so the integer fields and the
    // floating-point fields are checked in separate loops.
    for (long long v : {u.ujob, u.usex, u.ulv, u.umid, u.senior, u.seniorstar, u.uCheng, u.vip, u.buycoin, u.pvb, u.bag,
                        u.mail, u.partnerskill, u.mooncard})
        EXPECT_EQ(v, 0);
    for (double v : {u.uexp, u.ulvExpMin, u.ulvExpMax, u.zhanli, u.seniorexp, u.ucoin, u.ug, u.vippay, u.uluck, u.s1})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(u.paygift, 1);
    EXPECT_FALSE(u.hasInfluence);
    EXPECT_EQ(u.uptime, 0);
    EXPECT_EQ(u.step, 0);
    EXPECT_EQ(u.gid, 0);
    EXPECT_TRUE(u.userItems.empty());
    EXPECT_TRUE(u.userTimeItems.empty());
    EXPECT_TRUE(u.userEquips.empty());
    EXPECT_TRUE(u.userEquip.empty());
    EXPECT_TRUE(u.userPartnerEquip.empty());
    for (auto* t :
         {&u.userProps, &u.userEquipProps, &u.userEleProps, &u.userSkillProps, &u.userSeniorProps, &u.userManorProps})
        EXPECT_TRUE(t->empty());
    for (auto* l : {&u.userSkill, &u.userPvpSkill, &u.userCvcSkill, &u.userBossSkill, &u.userSeniorSkill})
        EXPECT_TRUE(l->empty());
    EXPECT_TRUE(u.userManorSkill.empty());
    EXPECT_TRUE(u.allSkill.empty());
    EXPECT_TRUE(u.userCheng.empty());
    EXPECT_TRUE(u.userPvpList.empty());
    EXPECT_TRUE(u.elementLevel.empty());
    EXPECT_TRUE(u.guide.empty());
    EXPECT_TRUE(u.saleInfo.empty());
    EXPECT_EQ(u.dmgAddTable, (std::vector<int>{1, 2, 3}));
}

}  // namespace
