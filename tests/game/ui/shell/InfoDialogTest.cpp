/*
 * Checks the report dialog and its delayed variant, which adds groups of text on a timer. The
 * tests show a dialog through the manager, advance the shell's clock, and then read the report,
 * the scroll position and the number of active timers. The plain dialog opens at its first line,
 * while the delayed one keeps the newest line in view. In both, the close function runs after the
 * dialog has been detached, and showing again replaces what the earlier show set up.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "src/Functions.h"
#include "src/Scheduler.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/Dialog/InfoDialogDelay.h"
#include "src/UI/DialogManager.h"
#include "tests/game/ui/UiTestUtil.h"

using namespace uitest;

namespace {

// A line and its newline are one element, so the element count of the report equals n.
game::RichElements lines(int n, const std::string& prefix = "line ") {
    game::RichElements out;
    for (int i = 1; i <= n; ++i) out.push_back(game::RTE(prefix + std::to_string(i) + "\n"));
    return out;
}

// The test framework builds a new fixture for each test, so no dialog, timer or close function
// carries over from one test to the next.
struct InfoTest : ::testing::Test {
    Shell s;
    game::DialogManager& dm() { return s.c().dialogManager(); }
    // Takes the base type because both dialogs name their scroll area sv_report.
    engine::ui::ScrollView& view(game::Dialog& d) { return *d.ui.scrollView("sv_report"); }
};

TEST_F(InfoTest, PlainDialogOpensAtTheFirstLineAndFitsTheScrollAreaToTheText) {
    auto& d = dm().showDialog<game::InfoDialog>("Notice", lines(60));
    EXPECT_EQ(s.tc.text("lbl_title"), "Notice");
    auto& sv = view(d);
    const float V = sv.getContentSize().height;
    const float W = sv.getContentSize().width;
    float H = d.report->getContentSize().height;
    ASSERT_GT(H, V) << "the test needs a text taller than the view";
    EXPECT_EQ(d.report->getElements().size(), 60u);
    EXPECT_EQ(d.report->getContentSize().width, W) << "wraps at the view's width";
    EXPECT_EQ(sv.getInnerContainerSize(), (engine::Size{W, H}));
    EXPECT_EQ(d.report->getPosition(), (engine::Vec2{0, H}));
    EXPECT_EQ(d.report->getAnchorPoint(), (engine::Vec2{0, 1}));
    EXPECT_FLOAT_EQ(sv.getInnerContainerPosition().y, V - H) << "scrolled to the top";

    // A short text after a long one starts at the top, with nothing to scroll.
    dm().showDialog<game::InfoDialog>("Game Tips", lines(2));
    EXPECT_EQ(s.tc.text("lbl_title"), "Game Tips");
    EXPECT_EQ(runsText(*d.report), "line 1\n|line 2\n");
    // Two lines do not fill the view, so the container takes the view's height and the offset V -
    // H becomes V - V = 0.
    EXPECT_EQ(sv.getInnerContainerSize(), (engine::Size{W, V}));
    EXPECT_EQ(d.report->getPosition(), (engine::Vec2{0, V}));
    EXPECT_FLOAT_EQ(sv.getInnerContainerPosition().y, 0);
    EXPECT_EQ(sv.getChildrenCount(), 1u) << "the old text is gone";

    dm().showDialog<game::InfoDialog>("Empty", game::RichElements{});
    EXPECT_EQ(s.tc.text("lbl_title"), "Empty");
    EXPECT_TRUE(d.report->getElements().empty());
}

TEST_F(InfoTest, ShowingAgainReplacesTheCloseFunctionWhichRunsAfterTheDialogIsDetached) {
    int first = 0, second = 0;
    // Starts as true so that a callback that never runs fails the check below.
    bool shownInCallback = true;
    dm().showDialog<game::InfoDialog>("Notice", lines(1), [&] { ++first; });
    auto& d = dm().showDialog<game::InfoDialog>("Game Tips", lines(1), [&] {
        ++second;
        // The dialog is looked up because d cannot be named inside its own auto initialiser.
        shownInCallback = dm().findDialog<game::InfoDialog>()->isShown();
    });
    s.tc.tap("btn_close");
    // The replaced function is dropped without a call, both at the second show and at the close.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(shownInCallback);
    EXPECT_FALSE(d.isShown());

    dm().showDialog<game::InfoDialog>("Notice", lines(1));
    s.tc.tap("btn_close");
    EXPECT_EQ(second, 1) << "a show without a close function clears the earlier one";
}

struct DelayTest : InfoTest {
    // A group is two elements, of which only the second ends the line, so a reveal that added
    // single elements would show half a line.
    std::vector<game::RichElements> groups(int n) {
        std::vector<game::RichElements> out;
        for (int i = 1; i <= n; ++i) out.push_back({game::RTE("g" + std::to_string(i) + "a "), game::RTE("b\n")});
        return out;
    }
    // Counts whole groups by halving the elements, which holds for lists made by groups() but not
    // for those made by lines().
    std::size_t shown(game::InfoDialogDelay& d) { return d.report->getElements().size() / 2; }
};

TEST_F(DelayTest, RevealsOneGroupPerIntervalAndFollowsTheNewestDown) {
    struct Case {
        std::optional<double> interval;
        double every;
    };
    // A missing interval and an interval of 0 both fall back to half a second; 1.0 is taken as
    // given.
    for (const Case& c : {Case{std::nullopt, 0.5}, Case{0.0, 0.5}, Case{1.0, 1.0}}) {
        SCOPED_TRACE(c.every);
        auto& d = dm().showDialog<game::InfoDialogDelay>("Sky Tower Sweep", groups(3), nullptr, c.interval);
        EXPECT_EQ(s.tc.text("btn_close"), "Confirm");
        EXPECT_TRUE(s.tc.visible("btn_close"));
        std::vector<std::size_t> seen;
        // Sampling starts at 0.9 of an interval to stay clear of the ticks. The samples fall at
        // 0.9, 1.9, 2.9, 3.9 and 4.9 intervals and see 0, 1, 2, 3 and 3 groups.
        s.advance(c.every * 0.9);
        seen.push_back(shown(d));
        for (int k = 0; k < 4; ++k) {
            s.advance(c.every);
            seen.push_back(shown(d));
        }
        EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3, 3}));
        EXPECT_FALSE(d.handle.active()) << "the timer ends after its last tick";
        d.close();
    }

    // Forty groups at 0.1 seconds need about 4 seconds, so the 6 seconds below let the reveal
    // finish.
    auto& d = dm().showDialog<game::InfoDialogDelay>("Report", std::vector<game::RichElements>(40, lines(1)), nullptr,
                                                     0.1, std::string("Pass"));
    EXPECT_EQ(s.tc.text("btn_close"), "Pass");
    auto& sv = view(d);
    s.advance(6);
    float H = d.report->getContentSize().height;
    ASSERT_GT(H, sv.getContentSize().height);
    EXPECT_EQ(sv.getInnerContainerSize().height, H);
    EXPECT_EQ(d.report->getPositionY(), H);
    // Offset 0 lines up the lower edges of container and view, the opposite end from the V - H of
    // the plain dialog.
    EXPECT_FLOAT_EQ(sv.getInnerContainerPosition().y, 0) << "the newest line is in view";
}

TEST_F(DelayTest, AMissingOrEmptyCaptionShowsConfirm) {
    struct Case {
        std::optional<std::string> caption;
        const char* shown;
    };
    for (const Case& c : {Case{std::nullopt, "Confirm"}, Case{std::string(), "Confirm"}, Case{"Pass", "Pass"}}) {
        // No time passes before the check, so the caption has to be set by the show itself and not
        // by the first reveal.
        dm().showDialog<game::InfoDialogDelay>("Sweep", groups(1), nullptr, std::nullopt, c.caption);
        EXPECT_EQ(s.tc.text("btn_close"), c.shown) << c.caption.value_or("(none)");
    }
}

TEST_F(DelayTest, AShowDuringARevealStartsOverOnTheNewListWithOneTimer) {
    auto list = groups(1);
    auto& d = dm().showDialog<game::InfoDialogDelay>("Sky Tower Sweep", list);
    s.advance(0.3);                               // the progress group is still pending
    for (auto& g : groups(4)) list.push_back(g);  // the report grows the caller's list
    // Read while the first reveal is running. An equal count after the second show means that one
    // timer went and one came.
    std::size_t timers = s.c().scheduler().activeCount();
    dm().showDialog<game::InfoDialogDelay>("Sky Tower Sweep", list, nullptr, std::nullopt, std::string("Pass"));
    EXPECT_EQ(s.c().scheduler().activeCount(), timers) << "the earlier reveal is stopped";
    EXPECT_EQ(shown(d), 0u) << "the view starts empty";
    // Five groups need 2.5 seconds. The rest of the time would let a leftover timer add groups
    // twice.
    s.advance(5);
    // g1 stands here twice because the list already held one group before the four new ones were
    // appended.
    EXPECT_EQ(runsText(*d.report), "g1a |b\n|g1a |b\n|g2a |b\n|g3a |b\n|g4a |b\n")
        << "every group of the new list once, in order";
}

TEST_F(DelayTest, ClosingStopsTheRevealAndRunsTheCallbackOnceAfterDetaching) {
    int calls = 0;
    bool shownInCallback = true;
    auto& d = dm().showDialog<game::InfoDialogDelay>("Sweep", groups(5), [&] {
        ++calls;
        shownInCallback = dm().findDialog<game::InfoDialogDelay>()->isShown();
    });
    // At half a second per group the ticks at 0.5 and 1.0 have passed, so two of the five groups
    // are in.
    s.advance(1.1);
    EXPECT_EQ(shown(d), 2u);
    s.tc.tap("btn_close");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shownInCallback);
    EXPECT_FALSE(d.handle.active());
    // A timer still running would have added the remaining three groups within this time.
    s.advance(3);
    EXPECT_EQ(shown(d), 2u) << "the groups not shown yet are dropped";
    EXPECT_EQ(calls, 1);

    dm().showDialog<game::InfoDialogDelay>("Sweep", std::vector<game::RichElements>{});
    s.advance(1);
    // The dialog still held two groups from before, so 0 also shows that the new show emptied the
    // report.
    EXPECT_EQ(shown(d), 0u) << "an empty list reveals nothing";
}

TEST_F(DelayTest, LeavingTheGameStopsAPendingReveal) {
    dm().showDialog<game::InfoDialogDelay>("Sweep", groups(5));
    s.advance(0.6);
    std::size_t before = s.c().scheduler().activeCount();
    dm().doCleanup();
    // One less than before: the cleanup ends the reveal timer and leaves the other timers running.
    EXPECT_EQ(s.c().scheduler().activeCount(), before - 1);
    s.advance(3);  // nothing reaches the dropped tree
    EXPECT_FALSE(s.tc.logged("ERROR"));
}

}  // namespace
