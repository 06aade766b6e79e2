// The tower, the abyss, its ranking and a help page drawn from the recorded
// replies of the local server: pictures to look at, each one legible.

#include "src/UI/AbyssUI.h"
#include "src/UI/Dialog/AbyssRank.h"
#include "src/UI/SkyTower.h"
#include "tests/game/challenge/ChallengeTestUtil.h"

namespace {

using namespace challengetest;

// Walks one client through the tower, its cooldown, sweep and help page, then the abyss, a skill
// tip and the ranking, taking a picture at each stop. The stops share that client and depend on
// their order: recorded replies are installed before the tower opens, and the sweep and help
// dialogs are closed before the next step.
struct ChallengeScreens : ChallengeFixture {};

TEST_F(ChallengeScreens, TheTowerTheAbyssAndTheirDialogsRender) {
    auto& server = g.tc.server();
    for (const char* f : {"getPvtRank", "getMyPvtInfo", "pvtQuickAll", "getPvaRank"})
        server.replace(f, testing_support::recordedReply(f));
    auto& tower = c().gameUI().switchTo<game::SkyTower>(json::array({1, 2, "Reach Lv.60 first."}));
    settle();
    ASSERT_TRUE(tower.myinfo);
    tower.switchDifficulty(1);
    tower.tid = 1003;
    tower.setBossInfo(1003);
    shot("sky-tower");
    tower.tid = 1006;
    tower.setBossInfo(1006);
    // Set by hand after the state reply; the second that follows lets the countdown draw its text.
    tower.pvtleft = 65;
    g.tc.advance(1);
    shot("sky-tower-cooldown");
    // At VIP 1 the sweep starts without a price prompt to confirm.
    user().vip = 1;
    g.tc.tap("btn_saodang");
    settle();
    g.tc.advance(3);
    shot("sky-tower-sweep");
    c().dialogManager().closeAllDialog();
    g.tc.tap("btn_help");
    shot("help-tower");
    c().dialogManager().closeAllDialog();

    auto& abyss = c().gameUI().initUI<game::AbyssUI>();
    // The payload sits behind the two status values, hence [1][1], and is put in before the screen
    // is shown.
    abyss.abyssInfo = recorded("getMyPvaInfo")[1][1];
    c().gameUI().switchTo<game::AbyssUI>();
    shot("abyss");
    auto image = g.tc.find("img_skill_2");
    ASSERT_TRUE(image);
    engine::Size size = image->getContentSize();
    // The press is held while the picture is taken, and let go only afterwards.
    g.tc.engine().touches().touchBegan(1, image->convertToWorldSpace({size.width / 2, size.height / 2}));
    g.tc.frame();
    shot("abyss-tip");
    g.tc.engine().touches().touchEnded(1, {1, 1});
    g.tc.frame();
    g.tc.tap("btn_rank");
    settle();
    shot("abyss-rank");
}

}  // namespace
