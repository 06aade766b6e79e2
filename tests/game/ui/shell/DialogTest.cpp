/*
 * Checks how the dialog manager creates, shows, hides and discards dialogs. Two small dialog
 * classes record what is done to them, and each test drives them through the manager of a Shell,
 * whose clock it moves by hand. The rule behind most tests is one object per dialog name: closing
 * hides its widget tree, showing again brings the same tree back with new arguments, and only a
 * cleanup drops the tree, so that the next showing runs create again on the same object. Timers,
 * sub-dialogs and timed closing are checked against that cycle.
 */
#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"
#include "tests/game/ui/UiTestUtil.h"

using namespace uitest;

namespace {

// A dialog that counts what the manager does to it.
class ProbeDialog : public game::Dialog {
public:
    static constexpr std::string_view kName = "ProbeDialog";
    static constexpr std::string_view kLayout = "res/ui/dialog-info.json";
    explicit ProbeDialog(game::Client& c) : Dialog(c, kName, kLayout) {}

    // Joins both arguments into one entry, so that (1, "a") is kept as "1a" and the list shows the
    // order of the showings as well as what each was given.
    void onShow(int n, const std::string& text) { shows.push_back(std::to_string(n) + text); }

    int creates = 0;
    std::vector<std::string> shows;
    int kept = 0;  // set by callers, never by create

private:
    void onCreate() override { ++creates; }
};

// Its root is "alert_message".
class ChildDialog : public game::Dialog {
public:
    static constexpr std::string_view kName = "ChildDialog";
    static constexpr std::string_view kLayout = "res/ui/alert-message.json";
    // Goes with a dialog that declares no onShow; it is shown with its parent node alone and no
    // arguments.
    static constexpr bool kNoShow = true;
    explicit ChildDialog(game::Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override {}
};

struct DialogTest : ::testing::Test {
    Shell s;
    game::DialogManager& dm() { return s.c().dialogManager(); }
};

TEST_F(DialogTest, CreatedOnceShownWithNewArgumentsEachTime) {
    // An origin other than zero, set before the showing, so that the position check cannot pass on
    // a node left at its default place.
    s.c().globalOrigin = {192, 0};
    auto& d = dm().showDialog<ProbeDialog>(1, "a");
    EXPECT_EQ(d.creates, 1);
    EXPECT_EQ(d.ui.nativeUI->getParent(), s.scene.get());
    EXPECT_EQ(d.ui.nativeUI->getPosition(), (engine::Vec2{192, 0})) << "at the game area's origin";
    EXPECT_EQ(d.ui.nativeUI->getLocalZOrder(), 10);
    EXPECT_EQ(d.ui.nativeUI->getTag(), 10);
    d.kept = 7;

    d.close();
    EXPECT_FALSE(d.isShown());
    EXPECT_TRUE(dm().getVisibleDialogs().empty());
    auto& again = dm().showDialog<ProbeDialog>(2, "b");
    EXPECT_EQ(&again, &d);
    EXPECT_EQ(d.creates, 1);
    EXPECT_EQ(d.kept, 7);
    EXPECT_EQ(d.shows, (std::vector<std::string>{"1a", "2b"}));
    // Showing again after a close is the normal case and must not warn. Only the third call below,
    // made while the dialog is still up, may do so.
    EXPECT_FALSE(s.tc.logged("showed twice"));

    dm().showDialog<ProbeDialog>(3, "c");
    EXPECT_TRUE(s.tc.logged("WARN: dialog ProbeDialog showed twice!"));
    std::size_t copies = 0;
    // Compares node pointers, which shows that the repeated showing did not add the same root to
    // the scene again.
    for (const auto& c : s.scene->getChildren()) copies += c == d.ui.nativeUI;
    EXPECT_EQ(copies, 1u);
    EXPECT_EQ(d.shows.back(), "3c");
    EXPECT_EQ(dm().getVisibleDialogs(), std::vector<std::string>{"ProbeDialog"});
}

TEST_F(DialogTest, AClosedDialogsNodeTimersWaitForTheNextShow) {
    auto& d = dm().showDialog<ProbeDialog>(1, "");
    int ticks = 0;
    s.c().scheduler().scheduleNode(
        d.ui.nativeUI, [&] { ++ticks; }, 1.0);
    // The timer fires at 1 s and 2 s and is half a second into its third period when the dialog
    // closes. That half is kept, so 0.6 s after the next showing, at 1.1 s of the period, the
    // third tick is due.
    s.advance(2.5);
    EXPECT_EQ(ticks, 2);
    d.close();
    s.advance(5);
    EXPECT_EQ(ticks, 2);
    dm().showDialog<ProbeDialog>(2, "");
    s.advance(0.6);
    EXPECT_EQ(ticks, 3) << "resumes where it paused";

    dm().closeAllDialog();
    EXPECT_TRUE(dm().getVisibleDialogs().empty());
}

TEST_F(DialogTest, ASubDialogGoesAndComesBackWithItsParent) {
    auto& parent = dm().showDialog<ProbeDialog>(1, "");
    // The child hangs under the parent's root and not under the scene, so it leaves and returns
    // with that tree without being closed itself.
    auto& child = dm().showSubDialog<ChildDialog>(parent.ui.nativeUI);
    EXPECT_EQ(child.ui.nativeUI->getParent(), parent.ui.nativeUI.get());
    EXPECT_EQ(child.ui.nativeUI->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(s.tc.visible("alert_message"));
    parent.close();
    EXPECT_FALSE(s.tc.visible("alert_message"));
    dm().showDialog<ProbeDialog>(2, "");
    EXPECT_TRUE(s.tc.visible("alert_message"));
    child.close();
    parent.close();
    dm().showDialog<ProbeDialog>(3, "");
    EXPECT_FALSE(s.tc.visible("alert_message")) << "closed itself, it stays closed";
}

TEST_F(DialogTest, AutoCloseEndsTwoAndAHalfSecondsAfterTheFirstCall) {
    // A shell of its own, wider than the 640 of the game area, so that centring shows in the
    // numbers: the root belongs at x 320 and y 380.
    Shell wide({1280, 960});
    auto& m = wide.c().dialogManager();
    auto& d = m.showDialogAutoClose<ProbeDialog>(nullptr, 1, "");
    auto root = d.ui.nativeUI;
    EXPECT_EQ(root->getParent(), wide.scene.get());
    EXPECT_EQ(root->getPosition(), (engine::Vec2{(1280 - 640) / 2, 960 / 2 - 100}));
    wide.advance(1);
    m.showDialogAutoClose<ProbeDialog>(nullptr, 2, "");
    // If the second call restarted the clock, the end would come at 3.5 s. At 2.3 s the fade has
    // begun, and at 2.6 s the dialog must be gone.
    wide.advance(1.3);  // 2.3 s
    EXPECT_TRUE(d.isShown());
    EXPECT_LT(root->getOpacity(), 255);
    wide.advance(0.3);  // 2.6 s
    EXPECT_FALSE(d.isShown()) << "the second call does not extend the first one's time";
    EXPECT_EQ(root->getOpacity(), 255) << "opaque for its next showing";
    EXPECT_EQ(d.creates, 1);
    wide.advance(2);
    EXPECT_FALSE(d.isShown());
}

TEST_F(DialogTest, CleanupDropsTreesAndTheNextShowCreatesAgainOnTheSameObject) {
    auto& d = dm().showDialog<ProbeDialog>(1, "");
    d.kept = 5;
    int ticks = 0;
    s.c().scheduler().scheduleNode(
        d.ui.nativeUI, [&] { ++ticks; }, 0.5);
    // Weak pointers, because a shared one held by the test would itself keep the old tree alive.
    std::weak_ptr<engine::Node> oldTree = d.ui.nativeUI;
    auto& child = dm().showSubDialog<ChildDialog>(d.ui.nativeUI);
    std::weak_ptr<engine::Node> oldChild = child.ui.nativeUI;
    // Closed first, so that the cleanup has to reach a dialog that is no longer in the visible
    // list.
    child.close();

    dm().doCleanup();
    EXPECT_TRUE(dm().getVisibleDialogs().empty());
    EXPECT_EQ(dm().findDialog<ProbeDialog>(), nullptr);
    EXPECT_TRUE(oldTree.expired()) << "the widget tree is dropped";
    EXPECT_TRUE(oldChild.expired()) << "closed dialogs are dropped too";
    s.advance(2);
    // The timer belongs to the dropped node and goes with it; had it lived on, 2 s would have
    // brought four ticks.
    EXPECT_EQ(ticks, 0);

    auto& again = dm().showDialog<ProbeDialog>(2, "");
    EXPECT_EQ(&again, &d);
    EXPECT_EQ(d.creates, 2);
    EXPECT_EQ(d.kept, 5) << "what create does not set keeps its value";
    EXPECT_EQ(dm().findDialog<ProbeDialog>(), &d);
}

TEST_F(DialogTest, ShownByARegisteredNameAndAnUnknownNameIsAClearError) {
    auto& d = dm().showDialog("InfoDialog");
    EXPECT_EQ(d.dialogName(), "InfoDialog");
    EXPECT_EQ(&d, dm().findDialog<game::InfoDialog>());
    EXPECT_TRUE(s.tc.visible("sv_report"));
    EXPECT_EQ(&dm().showDialog<game::InfoDialog>("Notice", game::RichElements{}), &d) << "one object per name";

    struct Case {
        const char* name;
        const char* error;
    };
    for (const Case& c :
         {Case{"NoSuchDialog", "unknown dialog NoSuchDialog"}, Case{"YesNoOK", "YesNoOK is an alert, not a dialog"}}) {
        try {
            dm().showDialog(c.name);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the second name is still tried.
            ADD_FAILURE() << c.name << " was shown";
        } catch (const game::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // The refused names must not have entered the list or pushed out the dialog already showing.
    EXPECT_EQ(dm().getVisibleDialogs(), std::vector<std::string>{"InfoDialog"});
}

}  // namespace
