/*
 * Checks how the help dialog lays out a page in its scroll view and how the help texts themselves
 * are built. A page is a list of rich text elements; showDialog hands it to the dialog, which
 * builds a report as wide as the view and sizes the inner container to fit. Showing the dialog
 * again reuses the same instance, so the old report must be removed first.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "tests/game/ui/UiTestUtil.h"

using namespace uitest;

namespace {

// Each element ends in a line break, so n sets the height of the page: 80 lines overflow the view,
// one does not.
game::RichElements lines(int n) {
    game::RichElements out;
    for (int i = 1; i <= n; ++i) out.push_back(game::RTE("line " + std::to_string(i) + "\n", 25, {255, 255, 255}));
    return out;
}

TEST(HelpDialogTest, APageOpensAtItsFirstLineAndReplacesTheOneBefore) {
    Shell s;
    auto& d = s.c().dialogManager().showDialog<game::HelpDialog>(lines(80));
    auto& sv = *d.ui.scrollView("scv_help");
    const float V = sv.getContentSize().height, W = sv.getContentSize().width;
    const float H = d.report->getContentSize().height;
    ASSERT_GT(H, V);
    EXPECT_EQ(d.report->getContentSize().width, W);
    EXPECT_EQ(sv.getInnerContainerSize(), (engine::Size{W, H}));
    EXPECT_EQ(d.report->getPosition(), (engine::Vec2{0, H}));
    // The y axis points up, so the container's lower edge has to sit below the view for the tops
    // to meet. With V = 400 and H = 2000 it would stand at -1600.
    EXPECT_FLOAT_EQ(sv.getInnerContainerPosition().y, V - H) << "the first line in view";

    // A short page after it: nothing of the long one stays, nothing scrolls.
    s.c().dialogManager().showDialog<game::HelpDialog>(game::HelpText::helpTower());
    EXPECT_EQ(sv.getChildrenCount(), 1u);
    // The container is never lower than the view, so a short page leaves no distance to scroll.
    EXPECT_EQ(sv.getInnerContainerSize(), (engine::Size{W, std::max(V, d.report->getContentSize().height)}));
    EXPECT_EQ(runsText(*d.report).find("Sky Tower|"), 0u);

    s.tc.tap("btn_close");
    EXPECT_FALSE(d.isShown());
}

TEST(HelpDialogTest, TheFrameKeepsItsPlaceOnATallerWindow) {
    for (float height : {960.f, 1136.f}) {
        Shell s({640, height});
        auto& d = s.c().dialogManager().showDialog<game::HelpDialog>(lines(1));
        auto frame = d.ui.layout("Panel_3_0_0");
        // Half of the extra height is added to the bottom margin: 10 at height 960, and 10 + 176 /
        // 2 = 98 at 1136.
        EXPECT_EQ(frame->getLayoutMargin(), (engine::ui::Margin{0, 0, 0, 10 + (height - 960) / 2})) << height;
    }
}

// The two pages in the help form: a green heading of size 30 first, white
// body lines of size 25 marked "· ", an empty line at the end; the tower's
// rare titles in gold.
TEST(HelpDialogTest, PagesKeepTheirForm) {
    for (const auto& page : {game::HelpText::helpTower(), game::HelpText::AbyssHelp()}) {
        ASSERT_GE(page.size(), 4u);
        auto first = std::dynamic_pointer_cast<engine::ui::RichElementText>(page[0]);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->getFontSize(), 30);
        EXPECT_EQ(first->getColor(), (engine::Color3B{0, 255, 0}));
        // The last break forms the empty line, and the one before it ends the last line of text.
        EXPECT_TRUE(std::dynamic_pointer_cast<engine::ui::RichElementNewLine>(page[page.size() - 1]));
        EXPECT_TRUE(std::dynamic_pointer_cast<engine::ui::RichElementNewLine>(page[page.size() - 2]));
        int body = 0;
        for (const auto& e : page) {
            auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e);
            // rfind from position 0 can match only at the start, so this keeps just the lines that
            // begin with the mark.
            if (!t || t->getFontSize() != 25 || t->getText().rfind("· ", 0) != 0) continue;
            ++body;
            EXPECT_EQ(t->getColor(), (engine::Color3B{255, 255, 255}));
        }
        EXPECT_GE(body, 5);
    }
    // Each comparison adds 0 or 1, so the sum is the number of gold runs.
    int gold = 0;
    for (const auto& e : game::HelpText::helpTower())
        if (auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e))
            gold += t->getColor() == engine::Color3B{255, 204, 0};
    EXPECT_EQ(gold, 2);
}

}  // namespace
