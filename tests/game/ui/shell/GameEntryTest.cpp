// Entering and leaving the game as the player sees it: the loading stages,
// the one awaited reply, the screens built anew on every entry, the sound
// settings, the advanced-class question, the header and the foreground.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "src/Main.h"
#include "src/UI/BagUI.h"
#include "src/UI/ClubUI.h"
#include "src/UI/Dialog/ActivityList.h"
#include "src/UI/Dialog/ManorMajor.h"
#include "src/UI/Dialog/Senior.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameLoading.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainHeader.h"
#include "src/UI/MainUI.h"
#include "src/UI/Manor.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/SkillUI.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"

using namespace testing_support;
using json = nlohmann::json;

namespace {

// A signed-in player on the login screen, the entry replies queued, and the
// battle screen's hooks counted.
struct Entry : ::testing::Test {
    // The replies have to be queued before any test enters the game, as entering sends its
    // requests at once from stage to stage. The battle hooks are replaced by ones that only note
    // their names, so calls shows which ran and in what order.
    Entry() {
        toLogin(tc);
        signIn(tc);
        queueEntryReplies(tc);
        game().battle = {[this] { calls.push_back("startNextBattle"); }, [this] { calls.push_back("stopAndExit"); },
                         [this] { calls.push_back("onDeviceActive"); }};
    }
    game::GameUI& game() { return tc.client().gameUI(); }
    // Counts from the start of the test and is never reset, so a second entry or logout adds to
    // the number of the first.
    std::size_t sent(const std::string& func) { return tc.server().received(func).size(); }
    // Valid only while the loading view is up; afterwards the node is no longer found and there is
    // nothing to dereference.
    double barWidth() { return tc.find("bar_process")->getContentSize().width; }
    std::string loadingText() { return game().gameLoadingUI()->ui.label("lbl_msg")->getString(); }
    // Confirms "Reload" on the main page and lets the logout reply arrive.
    void reload() {
        game().mainUIExitGame();
        // A failed assertion returns from this helper only, and the calling test goes on without
        // the reload.
        ASSERT_EQ(alertTitle(tc), "Reload");
        EXPECT_EQ(alertText(tc), "Back to the login interface");
        tc.tap("btn_yes");
        tc.frame();
        tc.frame();
    }

    TestClient tc;
    std::vector<std::string> calls;
};

TEST_F(Entry, StagesRunInOrderAndOnlyTheGearReplyIsAwaited) {
    // Both replies are held back, but only the gear's is released during loading. The bag's stays
    // out until the game is running, which proves that nothing waits for it.
    tc.server().hold("getEquip");
    tc.server().hold("getBag");
    game().doEnterGame();
    EXPECT_EQ(loadingText(), "Initializing UI ...");
    EXPECT_EQ(barWidth(), 18);
    EXPECT_FALSE(tc.client().stay().inGame());

    tc.frame();  // stage 1
    std::vector<std::string> built;
    // Collects the screens by name. Finding the ten names and a size of exactly ten together rule
    // out any further screen.
    for (const auto& [name, screen] : game().mainUIs()) built.push_back(name);
    for (const char* name :
         {"bagUI", "equipUI", "battleUI", "clubUI", "clubMember", "mainUI", "InfluenceUI", "mapUI", "AbyssUI", "Manor"})
        EXPECT_NE(std::find(built.begin(), built.end(), name), built.end()) << name;
    EXPECT_EQ(built.size(), 10u) << "no hero or team screen before stage 3";
    EXPECT_TRUE(tc.client().stay().inGame());
    EXPECT_EQ(loadingText(), "Acquiring bag information ...");
    // The bar grows from 18 by up to 505, so 30 % gives 18 + 151.5 = 169.5.
    EXPECT_DOUBLE_EQ(barWidth(), 18 + 505 * 0.3);
    EXPECT_EQ(sent("getEquip"), 0u) << "stage 2 runs a frame later";

    tc.frame();  // stage 2
    for (const char* func : {"getBag", "getEquip", "getGiftActivity3"}) EXPECT_EQ(sent(func), 1u) << func;
    // Five seconds without the reply must not move the entry on, so the wait has no short time
    // limit.
    tc.advance(5);
    EXPECT_EQ(loadingText(), "Acquiring bag information ...") << "waits for the gear";
    EXPECT_EQ(game().findScreen("partnerUI"), nullptr);
    EXPECT_TRUE(game().getCurUIName().empty());
    EXPECT_TRUE(calls.empty());

    tc.server().release("getEquip");
    // One frame delivers the reply and changes the text; stage 3 itself runs only in the next one,
    // as stage 2 did after stage 1.
    tc.frame();
    EXPECT_EQ(loadingText(), "Launching game ...");
    EXPECT_DOUBLE_EQ(barWidth(), 18 + 505 * 0.5);
    tc.frame();  // stage 3, the bag still out
    EXPECT_NE(game().findScreen("partnerUI"), nullptr);
    EXPECT_NE(game().findScreen("gvgUI"), nullptr);
    EXPECT_EQ(sent("getMapAllInfo"), 1u);
    EXPECT_EQ(sent("getPartner"), 1u) << "the heroes are preloaded";
    EXPECT_EQ(game().getCurUIName(), "mainUI");
    EXPECT_EQ(calls, std::vector<std::string>{"startNextBattle"});
    EXPECT_DOUBLE_EQ(barWidth(), 523);
    // The board belongs to the after-entry step, which comes later on a timer and not in the frame
    // that shows the main page.
    EXPECT_EQ(tc.client().dialogManager().findDialog<game::ActivityList>(), nullptr);

    tc.advance(0.5);  // the after-entry step
    auto* board = tc.client().dialogManager().findDialog<game::ActivityList>();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->isShown());
    EXPECT_EQ(board->tab, "ad") << "the events board opens on its news";
    EXPECT_EQ(game().gameLoadingUI(), nullptr);
    EXPECT_FALSE(tc.find("bar_process")) << "the loading view is gone";

    // The late bag reply must be taken in without running stage 3 again, which would send a second
    // getPartner.
    tc.server().release("getBag");
    tc.frame();
    EXPECT_EQ(sent("getPartner"), 1u);
    EXPECT_EQ(sent("getUserSeniorTask1"), 0u) << "a level-0 player is not asked";
}

TEST(GameLoadingBar, WidthFollowsTheClampedPercentage) {
    // Values outside 0 to 100 are clamped first: -5 gives the empty bar of 18, and 150 the full
    // one of 523.
    const std::pair<double, double> cases[] = {{-5, 18}, {0, 18}, {30, 169.5}, {50, 270.5}, {100, 523}, {150, 523}};
    for (auto [p, w] : cases) EXPECT_DOUBLE_EQ(game::GameLoading::barWidth(p), w) << p;
}

TEST_F(Entry, EnterLeaveEnterBuildsNewTreesAndKeepsWhatCreateDoesNotSet) {
    enterGame(tc);
    auto& dm = tc.client().dialogManager();
    auto* club = dynamic_cast<game::ClubUI*>(game().findScreen("clubUI"));
    ASSERT_TRUE(club);
    // A value that create does not set, used to recognise the same object after the second entry.
    club->defaultGid = 7;
    auto* manor = dynamic_cast<game::Manor*>(game().findScreen("Manor"));
    ASSERT_TRUE(manor);
    auto& timers = tc.client().scheduler();
    // Puts a running timer on the screen, so that leaving has one to clear. A handle still held
    // would keep the manor from starting its countdown on the next entry.
    manor->schedulerM = timers.every(1, [] {});
    auto& city = dm.showDialog<game::ManorMajor>();
    city.scheduler1 = timers.every(1, [] {});
    // A copy of the handle lets the scheduler be asked about this timer after the dialog has let
    // go of it.
    const game::TimerHandle cityCountdown = city.scheduler1.handle();
    // These watch the trees of a screen, a dialog and the header without keeping them alive, so
    // expiry shows that leaving released every other owner.
    std::weak_ptr<engine::Node> page = game().findScreen("mainUI")->root();
    std::weak_ptr<engine::Node> board = dm.findDialog<game::ActivityList>()->root();
    std::weak_ptr<engine::Node> header = game().mainHeader()->root();
    tc.client().bagUI().bagNum = 12;

    reload();
    // A repeated exit still sends its request, but must find nothing left to tear down twice.
    game().doExitGame();  // a second logout, as from a second tap
    tc.frame();
    EXPECT_EQ(sent("logout"), 2u);
    EXPECT_TRUE(game().mainUIs().empty());
    EXPECT_FALSE(game().hasMainUI());
    EXPECT_EQ(game().mainBtn(), nullptr);
    EXPECT_EQ(game().mainHeader(), nullptr);
    EXPECT_EQ(tc.client().bagUI().bagNum, 0);
    EXPECT_EQ(tc.client().stay().num(), 1);
    EXPECT_EQ(tc.client().user().uid, 0) << "the player record is reset";
    // The screen object outlives its tree, so the pointer taken before the exit can still be read
    // here.
    EXPECT_FALSE(manor->schedulerM) << "the manor's countdown may start again";
    EXPECT_FALSE(timers.isActive(cityCountdown)) << "the city's countdown stops";
    EXPECT_EQ(dm.findDialog<game::ManorMajor>(), nullptr) << "dialogs are discarded";
    EXPECT_EQ(calls.back(), "stopAndExit");
    EXPECT_TRUE(page.expired());
    EXPECT_TRUE(board.expired());
    EXPECT_TRUE(header.expired());
    // The updater asks for the server list only a frame after the teardown.
    tc.frame();
    EXPECT_FALSE(tc.server().received("serverlist").empty()) << "back to the updater";

    toLogin(tc);
    signIn(tc);
    enterGame(tc);
    EXPECT_EQ(game().getCurUIName(), "mainUI");
    auto* again = dynamic_cast<game::ClubUI*>(game().findScreen("clubUI"));
    EXPECT_EQ(again, club) << "the same screen object, a new tree";
    EXPECT_EQ(again->defaultGid, 7);
    EXPECT_NE(game().findScreen("mainUI")->root(), page.lock());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "startNextBattle"), 2);
}

TEST_F(Entry, RepliesAndTimersOfALeftGameTouchNothing) {
    // The gear reply is out when the player leaves: stage 3 never runs.
    tc.server().hold("getEquip");
    game().doEnterGame();
    // Two frames bring the entry through stages 1 and 2, so the gear request is out and its reply
    // is held when the player leaves.
    tc.frame();
    tc.frame();
    game().doExitGame();
    tc.frame();
    tc.frame();
    tc.server().release("getEquip");
    tc.advance(2);
    EXPECT_TRUE(tc.logged("reply of getEquip dropped"));
    // The hero list is requested by stage 3, so no request means that the late reply did not
    // restart the entry.
    EXPECT_EQ(sent("getPartner"), 0u);
    EXPECT_TRUE(game().mainUIs().empty());

    // Leaving between stage 3 and the after-entry step: the step never runs,
    // and the map list's reply, still out, is dropped.
    toLogin(tc);
    signIn(tc);
    tc.server().hold("getMapAllInfo");
    game().doEnterGame();
    // Long enough for the three stages, but short of the after-entry step half a second later. The
    // assertion below makes sure that the exit falls between the two.
    tc.advance(0.1);
    ASSERT_EQ(game().getCurUIName(), "mainUI");
    game().doExitGame();
    tc.frame();
    tc.server().release("getMapAllInfo");
    // Runs well past the moment at which the after-entry step would have opened the events board.
    tc.advance(2);
    EXPECT_EQ(tc.client().dialogManager().findDialog<game::ActivityList>(), nullptr);
    EXPECT_TRUE(tc.logged("reply of getMapAllInfo dropped"));
}

TEST_F(Entry, AnEmptyStoreTurnsMusicAndEffectsOn) {
    struct Case {
        const char* music;
        const char* effect;
        int wantMusic, wantEffect;
        const char* storedMusic;
    };
    // An empty string is a key never set: it counts as on and is written back as "1". A stored "0"
    // or "1" is kept, and each of the two settings is judged by itself.
    const Case cases[] = {{"", "", 1, 1, "1"}, {"0", "", 0, 1, "0"}, {"1", "0", 1, 0, "1"}};
    for (const auto& c : cases) {
        tc.store().setStringForKey("music", c.music);
        tc.store().setStringForKey("effect", c.effect);
        // Called directly, since reading the two settings does not need a whole entry; the full
        // path follows after the loop.
        game().initMainUI();
        EXPECT_EQ(game().configure.music, c.wantMusic) << c.music;
        EXPECT_EQ(game().configure.effect, c.wantEffect) << c.effect;
        EXPECT_EQ(tc.store().getStringForKey("music"), c.storedMusic);
        EXPECT_NE(tc.store().getStringForKey("effect"), "");
    }

    tc.store().setStringForKey("music", "");
    tc.store().setStringForKey("effect", "");
    // Forgets what the login screen played, so that music found afterwards was started by this
    // entry.
    tc.audio().clear();
    enterGame(tc);
    EXPECT_EQ(tc.store().getStringForKey("music"), "1");
    EXPECT_EQ(tc.store().getStringForKey("effect"), "1");
    EXPECT_TRUE(tc.audio().isBackgroundMusicPlaying()) << "the after-entry step loops bg2";
}

// The first entry of a run has no setting held from an earlier one: music the
// player turned off stays off throughout, and music left on starts once the
// after-entry step reads the key.
TEST_F(Entry, TheFirstEntryPlaysMusicOnlyWhenTheStoredSettingIsOn) {
    for (const char* music : {"0", "1"}) {
        SCOPED_TRACE(music);
        // A client of its own for each value, because a second entry on the same one would no
        // longer be a first entry.
        TestClient t;
        t.store().setStringForKey("music", music);
        toLogin(t);
        signIn(t);
        queueEntryReplies(t);
        t.audio().clear();
        t.client().gameUI().doEnterGame();
        const bool on = std::string(music) == "1";
        EXPECT_FALSE(t.audio().isBackgroundMusicPlaying()) << "nothing plays before the key is read";
        // Goes past the after-entry step at half a second, where the stored key decides.
        t.advance(0.6);
        EXPECT_EQ(t.audio().isBackgroundMusicPlaying(), on);
        // Looks through all recorded calls and not just the final state: music that started and
        // was stopped again would leave nothing playing, yet the player would have heard it.
        for (const auto& call : t.audio().calls())
            EXPECT_TRUE(on || call.op != "playBackgroundMusic") << call.path;
    }
}

TEST_F(Entry, ALevel80PlayerWithoutAClassIsAskedForOne) {
    struct Case {
        long long level, senior;
        json reply;  // null: no request expected
        bool dialog;
        const char* message;
    };
    // The question is put from level 80 and only to a player whose senior is 0. The number inside
    // the reply decides what follows: 2 opens the dialog, 0 floats the text that comes with it,
    // and 1 does nothing. Level 79, and level 90 with a class, must send no request.
    const Case cases[] = {
        {80, 0, json::array({1, json::array({2})}), true, nullptr},
        {95, 0, json::array({1, json::array({0, "Finish the quests first."})}), false, "Finish the quests first."},
        {80, 0, json::array({1, json::array({1})}), false, nullptr},
        {79, 0, nullptr, false, nullptr},
        {90, 4, nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        TestClient t;
        toLogin(t);
        signIn(t);
        queueEntryReplies(t);
        if (!c.reply.is_null()) t.server().reply("getUserSeniorTask1", c.reply);
        // Level and class have to be set before entering, because the after-entry step reads them
        // to decide whether to ask.
        t.client().user().ulv = c.level;
        t.client().user().senior = c.senior;
        enterGame(t);
        // One more frame for the reply to a request that was sent at the very end of the entry.
        t.frame();
        EXPECT_EQ(t.server().received("getUserSeniorTask1").size(), c.reply.is_null() ? 0u : 1u);
        auto* senior = t.client().dialogManager().findDialog<game::Senior>();
        // A dialog that was never created is found as null, which counts as not shown.
        EXPECT_EQ(senior && senior->isShown(), c.dialog);
        EXPECT_EQ(floatingTexts(t), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(Entry, EverySwitchHidesTheHeaderAndOnlyShopAndWarDetailBringItBack) {
    enterGame(tc);
    auto* header = game().mainHeader();
    ASSERT_TRUE(header);
    // The main page comes twice in a row, so that switching to the screen already up is covered as
    // well.
    const std::pair<const char*, bool> cases[] = {{"mainUI", false}, {"mainUI", false},  {"bagUI", false},
                                                  {"shopUI", true},  {"equipUI", false}, {"gvgDetail", true},
                                                  {"skillUI", false}};
    for (auto [screen, visible] : cases) {
        // Turned on before each switch; otherwise a header still hidden from the last case would
        // pass without the switch doing anything.
        game().setMainHeaderVisible(true);
        game().switchTo(screen);
        EXPECT_EQ(header->visible(), visible) << screen;
        EXPECT_EQ(header->root()->isVisible(), visible) << screen;
    }
}

TEST_F(Entry, TheForegroundSendsNothingBeforeASignIn) {
    // The fixture has already signed in, so the id is cleared to stand for a player who has not.
    // With it at 0, neither the request nor the battle hook may run.
    tc.client().user().uid = 0;
    game::applicationOnActive(tc.client());
    tc.frame();
    EXPECT_EQ(sent("getUinfo"), 0u);
    EXPECT_TRUE(calls.empty());

    signIn(tc);
    enterGame(tc);
    game::applicationOnActive(tc.client());
    tc.frame();
    EXPECT_EQ(sent("getUinfo"), 1u);
    EXPECT_EQ(calls.back(), "onDeviceActive");
}

TEST_F(Entry, HeroesLoadOnLevelChangesAndMarkersSitOncePerButton) {
    enterGame(tc);
    auto* heroes = dynamic_cast<game::PartnerUI*>(game().findScreen("partnerUI"));
    ASSERT_TRUE(heroes);
    // Showing the hero screen asks for the list only when the level differs from that of the last
    // load. The entry loaded it at level 0, so this showing sends nothing, and the one at level 2
    // sends the second request.
    heroes->onShow();
    EXPECT_EQ(sent("getPartner"), 1u) << "same level: the list of the entry stands";
    tc.client().user().ulv = 2;
    heroes->onShow();
    tc.frame();
    EXPECT_EQ(sent("getPartner"), 2u);

    auto& bag = tc.client().bagUI();
    auto tab = bag.ui.widget("btn_item");
    auto count = [](const engine::NodePtr& button) {
        int n = 0;
        for (const auto& c : button->getChildren()) n += c->getTag() == 7777;
        return n;
    };
    bag.setGuideIcon("item");
    // Both "item" and "skillupgradeBag" belong to the item tab, so this marker takes the place of
    // the first. "partner" has no place on the bag screen and is ignored.
    bag.setGuideIcon("skillupgradeBag");
    bag.setGuideIcon("partner");
    EXPECT_EQ(count(tab), 1) << "replaced, never doubled; other ids place nothing";
    EXPECT_TRUE(bag.checkGuideIcon("skillupgradeBag"));
    EXPECT_FALSE(bag.checkGuideIcon("partner"));
    bag.removeGuideIcon("item");
    EXPECT_FALSE(bag.checkGuideIcon("item"));

    heroes->setGuideIcon("uppartner");
    EXPECT_TRUE(heroes->checkGuideIcon("uppartner"));
    EXPECT_FALSE(heroes->checkGuideIcon("item"));
    heroes->removeGuideIcon("uppartner");
    EXPECT_FALSE(heroes->checkGuideIcon("uppartner"));

    // The skill screen marks its mastery button while the mastery guide is
    // unseen, from level 50.
    auto& user = tc.client().user();
    user.ulv = 49;
    user.guide["skillupgrade"] = 0;
    // Passing the topic is not enough at level 49: the level is checked too, and the mastery
    // button stays bare.
    auto& skills = game().switchTo<game::SkillUI>(std::string("skillupgrade"));
    EXPECT_EQ(count(skills.ui.widget("btn_master")), 0);
    user.ulv = 50;
    // Shown twice, so that a marker added on each showing would be counted as two.
    game().switchTo<game::SkillUI>();
    game().switchTo<game::SkillUI>();
    EXPECT_EQ(count(skills.ui.widget("btn_master")), 1);
    // Once the guide is seen, the next showing also has to take off the marker that the earlier
    // ones left, even when the topic is passed again.
    user.guide["skillupgrade"] = 1;
    game().switchTo<game::SkillUI>(std::string("skillupgrade"));
    EXPECT_EQ(count(skills.ui.widget("btn_master")), 0);
}

// The loading view mid-entry and the main page after it, legible, as PNGs to look at.
TEST_F(Entry, TheLoadingViewAndTheMainPageRenderLegibly) {
    // Holding the gear reply freezes the entry in its loading view, so the picture does not depend
    // on timing.
    tc.server().hold("getEquip");
    game().doEnterGame();
    tc.frame();
    shot(tc, "game-loading");
    auto loading = window(tc);
    // The bar's left end is drawn at 30 %, its far end is not.
    auto alpha = [&](int x, int y) {
        // Pixels are stored row by row with four bytes each, and the fourth is alpha. The cast
        // makes the offset a size_t before it is multiplied.
        return loading.pixels[(static_cast<std::size_t>(y) * loading.width + x) * 4 + 3];
    };
    EXPECT_GT(alpha(70, 960 - 110), 0);
    tc.server().release("getEquip");
    // Finishes the entry including the after-entry step, whose events board is then closed because
    // it would cover the main page in the picture.
    tc.advance(0.6);
    tc.client().dialogManager().closeAllDialog();
    tc.frame();
    shot(tc, "game-main");
    game().switchTo("bagUI");
    tc.client().dialogManager().showDialog<game::ActivityList>(std::string("act"));
    tc.frame();
    shot(tc, "game-bag-board");
}

}  // namespace
