// The view kit: what a view owns (clicks, timers, requests) and what happens
// to it when its tree goes; the screen registry's switching.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "src/UI/Dialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Screen.h"
#include "src/UI/ZOrder.h"
#include "tests/support/Fixtures.h"

using testing_support::InGame;
using testing_support::TestClient;
using testing_support::TestClientOptions;
using json = nlohmann::json;

namespace {

// A dialog on the info layout that uses every owned facility of the kit.
class KitDialog : public game::Dialog {
public:
    static constexpr std::string_view kName = "KitDialog";
    static constexpr std::string_view kLayout = "res/ui/dialog-info.json";
    explicit KitDialog(game::Client& c) : Dialog(c, kName, kLayout) {}

    void onShow() {}
    void startTimers() {
        once = after(1, [this] { ++fired; });
        ticking = every(0.5, [this] { ++ticks; });
    }
    void ask(const std::string& func) {
        send(func, json::array(), [this](const json& p) { replies.push_back(p); });
    }
    void askOk(const std::string& func) {
        sendOk(func, json::array(), [this](const json& p) { replies.push_back(p); });
    }
    bool refusedBy(const json& reply, std::initializer_list<long long> accepted) { return refused(reply, accepted); }

    int creates = 0, closes = 0, fired = 0, ticks = 0, released = 0;
    std::vector<json> replies;
    game::Timer once, ticking;

private:
    void onCreate() override {
        ++creates;
        onClick("btn_close", [this] { ++closes; });
    }
    void onReleaseTree() override {
        // The hook runs while the tree is still there.
        if (hasTree()) ++released;
    }
};

// What a show does is declared, so that a misspelt onShow does not build.
struct Misspelt : game::Dialog {
    using Dialog::Dialog;
    void onshow() {}
};
struct Both : KitDialog {
    using KitDialog::KitDialog;
    static constexpr bool kNoShow = true;
};
struct Showless : game::Dialog {
    using Dialog::Dialog;
    static constexpr bool kNoShow = true;
};
static_assert(game::kShowDeclared<KitDialog> && game::kShowDeclared<Showless>);
static_assert(!game::kShowDeclared<Misspelt> && !game::kShowDeclared<Both>);

struct Kit : ::testing::Test {
    InGame game;
    TestClient& tc = game.tc;
    game::DialogManager& dm() { return tc.client().dialogManager(); }
};

TEST_F(Kit, AViewsTimersAndRepliesEndWithItsTreeAndItsFieldsStay) {
    auto& d = dm().showDialog<KitDialog>();
    d.startTimers();
    tc.server().hold("getMail");
    tc.server().reply("getMail", json::array({1, json{{"n", 1}}}));
    d.ask("getMail");
    tc.advance(1.05);
    EXPECT_EQ(d.fired, 1);
    EXPECT_EQ(d.ticks, 2);
    EXPECT_FALSE(d.once.active()) << "a one-shot that fired is spent";
    EXPECT_TRUE(d.ticking.active());

    std::weak_ptr<engine::Node> tree = d.root();
    dm().doCleanup();
    EXPECT_TRUE(tree.expired());
    EXPECT_EQ(d.released, 1);
    EXPECT_FALSE(d.ticking.active()) << "released with the tree";
    tc.server().release("getMail");
    tc.advance(2);
    EXPECT_EQ(d.ticks, 2);
    EXPECT_TRUE(d.replies.empty());
    EXPECT_TRUE(tc.logged("reply of getMail dropped: the view KitDialog was released since it was sent"));

    // The next show builds a new tree on the same object.
    auto& again = dm().showDialog<KitDialog>();
    EXPECT_EQ(&again, &d);
    EXPECT_EQ(d.creates, 2);
    EXPECT_EQ(d.fired, 1);
    d.ask("getMail");
    tc.frame();
    ASSERT_EQ(d.replies.size(), 1u) << "a reply while the tree stands runs";
    EXPECT_EQ(d.replies[0], (json{{"n", 1}}));
}

TEST_F(Kit, TheReplyGuardRunsOnSuccessAndShowsTheServersTextOtherwise) {
    struct Case {
        json reply;
        bool runs;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {json::array({1, json{{"floor", 3}}}), true, {}},
        {json::array({"1", "numeric text counts"}), true, {}},
        {json::array({0, "The tower is closed."}), false, {"The tower is closed."}},
        {json::array({2, "Matching."}), false, {"Matching."}},
        {json::array({-1}), false, {""}},
        {json::object({{"1", 1}, {"2", "keyed list"}}), true, {}},
        {"not a list", false, {""}},
    };
    auto& d = dm().showDialog<KitDialog>();
    auto& messages = tc.client().messageManager();
    auto shown = [this] { return testing_support::floatingTexts(tc); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        d.replies.clear();
        messages.purgeMessages();
        tc.server().replyOnly("getPvtRank", json::array({1, c.reply}));
        d.askOk("getPvtRank");
        tc.advance(0.1);
        EXPECT_EQ(d.replies, c.runs ? std::vector<json>{c.reply} : std::vector<json>{});
        EXPECT_EQ(shown(), c.shown);
    }

    // Replies that branch on other codes name the ones they take.
    messages.purgeMessages();
    EXPECT_FALSE(d.refusedBy(json::array({2, "Waiting"}), {1, 2}));
    EXPECT_FALSE(d.refusedBy(json::array({1}), {1, 2}));
    EXPECT_TRUE(d.refusedBy(json::array({0, "No season."}), {1, 2}));
    EXPECT_EQ(shown(), std::vector<std::string>{"No season."});
}

TEST_F(Kit, ATimerCancelsWhenReassignedResetOrDestroyed) {
    auto& sched = tc.client().scheduler();
    int a = 0, b = 0, c = 0;
    game::Timer t = sched.every(0.1, [&] { ++a; });
    EXPECT_NE(t.handle(), 0);
    t = sched.every(0.1, [&] { ++b; });  // the first one is cancelled
    {
        game::Timer scoped = sched.after(0.05, [&] { ++c; });
    }
    tc.advance(0.35);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 0) << "destroyed before it fired";
    game::Timer moved = std::move(t);
    EXPECT_EQ(t.handle(), 0);
    EXPECT_TRUE(moved.active());
    moved.reset();
    tc.advance(0.3);
    EXPECT_EQ(b, 3);
    EXPECT_FALSE(moved.active());
    EXPECT_EQ(moved.handle(), 0);

    // A timer that outlives its client is harmless.
    game::Timer stale = tc.client().scheduler().every(1, [] {});
    tc.client().requestRestart();
    tc.frame();
    stale.reset();
    EXPECT_FALSE(stale.active());
}

// Two main screens on layouts that stand; they count their shows.
template <int N>
class TestScreen : public game::Screen {
public:
    static constexpr std::string_view kName = N == 1 ? "testOne" : "testTwo";
    static constexpr std::string_view kLayout = N == 1 ? "res/ui/autoupdate.json" : "res/ui/login.json";
    explicit TestScreen(game::Client& c) : Screen(c, kName, kLayout) {}
    void onShow(int arg = 0) { shows.push_back(arg); }
    std::vector<int> shows;
    int kept = 0;

    std::vector<int> picked;
    int creates = 0;

private:
    void onCreate() override {
        ++creates;
        if constexpr (N == 2) onClickEach("sververSelectImg_{}", 1, 3, [this](int i) { picked.push_back(i); });
    }
};
using One = TestScreen<1>;
using Two = TestScreen<2>;

TEST_F(Kit, SwitchToShowsOneScreenAtZ10AndHidesTheRestAtZ0) {
    auto& ui = tc.client().gameUI();
    const std::size_t entered = ui.mainUIs().size();  // the game's own screens
    auto& one = ui.switchTo<One>(5);
    ASSERT_TRUE(one.hasTree());
    EXPECT_EQ(one.root()->getParent(), ui.mainBackUI().get());
    EXPECT_TRUE(one.root()->isVisible());
    EXPECT_EQ(one.root()->getLocalZOrder(), game::zorder::kScreenShown);
    EXPECT_EQ(ui.getCurUIName(), "testOne");

    auto& two = ui.switchTo<Two>();
    EXPECT_FALSE(one.root()->isVisible());
    EXPECT_EQ(one.root()->getLocalZOrder(), game::zorder::kScreenHidden);
    EXPECT_TRUE(two.root()->isVisible());
    EXPECT_EQ(two.root()->getLocalZOrder(), game::zorder::kScreenShown);
    EXPECT_EQ(ui.curUI(), &two);

    ui.switchTo<Two>(7);
    ui.switchTo<One>(9);
    EXPECT_EQ(one.shows, (std::vector<int>{5, 9}));
    EXPECT_EQ(two.shows, (std::vector<int>{0, 7})) << "switching to the current screen runs its onShow again";
    EXPECT_EQ(one.creates, 1) << "created once, kept hidden while another shows";
    EXPECT_EQ(ui.mainUIs().size(), entered + 2);

    one.kept = 3;
    std::weak_ptr<engine::Node> oldTree = one.root();
    ui.releaseScreens();
    EXPECT_TRUE(oldTree.expired());
    EXPECT_TRUE(ui.mainUIs().empty());
    EXPECT_EQ(ui.curUI(), nullptr);
    auto& back = ui.switchTo<One>(1);
    EXPECT_EQ(&back, &one);
    EXPECT_EQ(one.creates, 2);
    EXPECT_EQ(one.kept, 3) << "what create does not set keeps its value";

    EXPECT_THROW(ui.switchTo("noSuchScreen"), game::ScriptError);
    EXPECT_THROW(ui.switchTo("InfoDialog"), game::ScriptError) << "a dialog is no screen";
}

TEST_F(Kit, ClicksAreNullaryWithTheClickSoundAndRowsBindByNumber) {
    tc.store().setStringForKey("effect", "1");
    auto& d = dm().showDialog<KitDialog>();
    tc.audio().clear();
    tc.tap("btn_close");
    EXPECT_EQ(d.closes, 1);
    EXPECT_EQ(tc.audio().effects(), std::vector<std::string>{"res/sound/main.mp3"});
    d.close();

    auto& two = tc.client().gameUI().switchTo<Two>();
    tc.tap("sververSelectImg_3");
    tc.tap("sververSelectImg_1");
    EXPECT_EQ(two.picked, (std::vector<int>{3, 1}));
}

TEST_F(Kit, LeavingTheGameEndsTheStayAndDropsEveryTree) {
    auto& ui = tc.client().gameUI();
    auto& one = ui.switchTo<One>();
    auto& d = dm().showDialog<KitDialog>();
    std::weak_ptr<engine::Node> screenTree = one.root(), dialogTree = d.root();
    tc.server().hold("getBag");
    bool replied = false;
    tc.client().sendCommand("getBag", [&](const json&) { replied = true; });
    std::vector<int> counts;
    tc.client().scheduler().schedulePreGlobalWithTime([&](int n) { counts.push_back(n); }, 1, 5);
    ASSERT_TRUE(tc.client().stay().inGame());

    ui.leaveGame();
    EXPECT_FALSE(tc.client().stay().inGame());
    EXPECT_EQ(tc.client().stay().num(), 1);
    EXPECT_TRUE(screenTree.expired());
    EXPECT_TRUE(dialogTree.expired());
    EXPECT_TRUE(ui.mainUIs().empty());
    tc.server().release("getBag");
    tc.advance(2);
    EXPECT_FALSE(replied);
    EXPECT_TRUE(tc.logged("reply of getBag dropped"));
    EXPECT_TRUE(counts.empty()) << "counted timers of the stay stop";
}

// A view whose layout, look-ups or row layout are wrong.
class BrokenView : public game::Dialog {
public:
    static constexpr std::string_view kName = "BrokenView";
    BrokenView(game::Client& c, std::string_view layout, std::function<void(game::UiDelegate&)> lookups,
               std::string rowLayout = "", std::string rowWidget = "")
        : Dialog(c, kName, layout),
          lookups_(std::move(lookups)),
          rowLayout_(std::move(rowLayout)),
          rowWidget_(std::move(rowWidget)) {}

private:
    void onCreate() override { lookups_(ui); }
    // The row builder: a row layout and one look-up in it.
    void onCheckRows() override {
        if (rowLayout_.empty()) return;
        game::UiDelegate row(client_.engine().layouts().load(rowLayout_));
        row.button(rowWidget_);
    }
    std::function<void(game::UiDelegate&)> lookups_;
    std::string rowLayout_, rowWidget_;
};

TEST(ViewCreate, AFailureNamesTheViewTheLayoutAndTheWidget) {
    TestClient tc{TestClientOptions{.start = false}};
    game::Client client(tc.engine(), TestClientOptions::defaultSettings());
    struct Case {
        const char* what;
        const char* layout;
        std::function<void(game::UiDelegate&)> lookups;
        std::string error;
        std::string rowLayout = "", rowWidget = "";
    };
    const Case cases[] = {
        {"missing widget", "res/ui/dialog-info.json", [](auto& ui) { ui.button("btn_buy"); },
         "view BrokenView (res/ui/dialog-info.json): widget btn_buy not found"},
        {"wrong kind", "res/ui/dialog-info.json", [](auto& ui) { ui.button("lbl_title"); },
         "view BrokenView (res/ui/dialog-info.json): widget lbl_title is a Text, not a Button"},
        {"missing layout", "res/ui/no-such-layout.json", [](auto&) {},
         "view BrokenView (res/ui/no-such-layout.json): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenView v(client, c.layout, c.lookups, c.rowLayout, c.rowWidget);
        try {
            v.create();
            v.checkRows();
            ADD_FAILURE() << "built";
        } catch (const game::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error);
        }
        if (c.rowLayout.empty()) {
            EXPECT_FALSE(v.hasTree()) << "a half-built tree is no tree";
        }
    }
}

}  // namespace
