/*
 * Shows the help dialog in a running shell and checks its scroll layout, its frame margin, the
 * form of its pages and the node it is attached to. The dialog tests show a page through the
 * dialog manager and read the widgets back, keeping the reference from the first show because a
 * later show reuses the same dialog. The page form tests need no dialog: a page is a list of rich
 * elements, so they walk that list directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/Platform.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "tests/game/ui/UiTestUtil.h"

using namespace uitest;

namespace {

// Each line is one element of white size 25 text that carries its own newline, so n alone decides
// how tall the report gets.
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
    // Without a text taller than the view the scroll offset expected below would not be negative,
    // and the checks would say nothing about scrolling.
    ASSERT_GT(H, V);
    EXPECT_EQ(d.report->getContentSize().width, W);
    EXPECT_EQ(sv.getInnerContainerSize(), (engine::Size{W, H}));
    // Heights count upwards from the bottom of the inner container, so y = H is its upper edge,
    // where the report hangs.
    EXPECT_EQ(d.report->getPosition(), (engine::Vec2{0, H}));
    // With a view of 400 and a text of 2000 the container would sit at 400 - 2000 = -1600, which
    // brings its upper edge level with the top of the view.
    EXPECT_FLOAT_EQ(sv.getInnerContainerPosition().y, V - H) << "the first line in view";

    // A short page after it: nothing of the long one stays, nothing scrolls.
    s.c().dialogManager().showDialog<game::HelpDialog>(game::HelpText::helpTower());
    EXPECT_EQ(sv.getChildrenCount(), 1u);
    // The container never gets lower than the view: a page shorter than V is given height V, which
    // leaves no distance to scroll.
    EXPECT_EQ(sv.getInnerContainerSize(), (engine::Size{W, std::max(V, d.report->getContentSize().height)}));
    // runsText puts a bar between text runs, so a match at 0 means that the page starts with the
    // heading and that the heading is a run of its own.
    EXPECT_EQ(runsText(*d.report).find("Sky Tower|"), 0u);

    s.tc.tap("btn_close");
    EXPECT_FALSE(d.isShown());
}

TEST(HelpDialogTest, TheFrameKeepsItsPlaceOnATallerWindow) {
    for (float height : {960.f, 1136.f}) {
        Shell s({640, height});
        auto& d = s.c().dialogManager().showDialog<game::HelpDialog>(lines(1));
        auto frame = d.ui.layout("Panel_3_0_0");
        // Half of the height beyond 960 is added to the last margin: 960 gives 10, and 1136 gives
        // 10 + 176 / 2 = 98.
        EXPECT_EQ(frame->getLayoutMargin(), (engine::ui::Margin{0, 0, 0, 10 + (height - 960) / 2})) << height;
    }
}

// Every page in the help form: a green heading of size 30 first, white body
// lines of size 25 marked "· " (or "● " on the class, suit and manor pages),
// an empty line at the end; the tower's rare titles in gold.
TEST(HelpDialogTest, EveryPageKeepsTheForm) {
    using game::HelpText;
    // The page is held as a function, so it is built inside the loop; mark is the prefix its body
    // lines must carry.
    struct Page {
        game::RichElements (*make)();
        const char* mark;
    };
    // The table is kept by hand, so a new help page is checked only once it has a row here.
    const Page pages[] = {
        {HelpText::helpChuancheng, "· "},   {HelpText::helpQianghua, "· "},
        {HelpText::helpEnchant, "· "},      {HelpText::helpFriendShre, "· "},
        {HelpText::helpRonglian, "· "},     {HelpText::helpDaZao, "· "},
        {HelpText::helpTunshi, "· "},       {HelpText::helpXilian, "· "},
        {HelpText::helpSkill, "· "},        {HelpText::helpGemEmbed, "· "},
        {HelpText::helpGemUp, "· "},        {HelpText::helpGvg, "· "},
        {HelpText::helpClub, "· "},         {HelpText::helpClubPvp, "· "},
        {HelpText::helpClubSkill, "· "},    {HelpText::helpClubBuild, "· "},
        {HelpText::helpClubExchange, "· "}, {HelpText::helpTeShuDaZao, "· "},
        {HelpText::helpHonorExchange, "· "}, {HelpText::helpPartnerZhuanjing, "· "},
        {HelpText::helpPartnerSkill, "· "}, {HelpText::helpTower, "· "},
        {HelpText::InfluenceHelp, "· "},    {HelpText::InfluenceSetInfoHelp, "· "},
        {HelpText::InfluenceGrpClashHelp, "· "}, {HelpText::InfluenceGrpClashInfoHelp, "· "},
        {HelpText::SkillUpgradeHelp, "· "}, {HelpText::Activity31Help, "· "},
        {HelpText::helpPowerEle, "· "},     {HelpText::helpActivity34, "· "},
        {HelpText::SeniorStart, "● "},      {HelpText::SeniorNext, "● "},
        {HelpText::AbyssHelp, "· "},        {HelpText::MeltHelp, "· "},
        {HelpText::SeniorChange, "● "},     {HelpText::SuitHelp, "● "},
        {HelpText::ManorMine, "● "},        {HelpText::ManorSmithy, "● "},
        {HelpText::ManorMarket, "● "},      {HelpText::ManorMajor, "● "},
        {HelpText::ManorTrain, "● "},
    };
    for (const auto& p : pages) {
        const auto page = p.make();
        // This must stay ahead of the indexing below: on a shorter list size() - 2 could wrap
        // around, since the size is unsigned.
        ASSERT_GE(page.size(), 4u);
        auto first = std::dynamic_pointer_cast<engine::ui::RichElementText>(page[0]);
        ASSERT_TRUE(first);
        // The rows have no name, so the heading text tells which page a failure belongs to.
        SCOPED_TRACE(first->getText());
        EXPECT_EQ(first->getFontSize(), 30);
        EXPECT_EQ(first->getColor(), (engine::Color3B{0, 255, 0}));
        // Two newline elements close a page: one ends the last line, the other makes the empty
        // line after it.
        EXPECT_TRUE(std::dynamic_pointer_cast<engine::ui::RichElementNewLine>(page[page.size() - 1]));
        EXPECT_TRUE(std::dynamic_pointer_cast<engine::ui::RichElementNewLine>(page[page.size() - 2]));
        int body = 0;
        for (const auto& e : page) {
            auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e);
            // rfind from position 0 works as a starts-with test. Elements that are not text, have
            // another size or lack the mark are passed over, not failed.
            if (!t || t->getFontSize() != 25 || t->getText().rfind(p.mark, 0) != 0) continue;
            ++body;
            EXPECT_EQ(t->getColor(), (engine::Color3B{255, 255, 255}));
        }
        // A wrong mark in the table would skip all the lines and check no colour; the minimum of
        // three makes that fail.
        EXPECT_GE(body, 3);
    }
    int gold = 0;
    // The loop keeps the returned page alive until it ends. Each comparison adds 0 or 1, so gold
    // counts the text runs in that colour.
    for (const auto& e : HelpText::helpTower())
        if (auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e))
            gold += t->getColor() == engine::Color3B{255, 204, 0};
    EXPECT_EQ(gold, 2);
}

// The main page's contact line only on a normal channel other than cmgame, yxjd and pp.
TEST(HelpDialogTest, TheMainPageNamesTheContactOnlyWhereThereIsOne) {
    Shell s;
    auto& platform = s.c().platform();
    struct Case {
        const char* channel;
        bool contact;
    };
    for (const Case& c : {Case{"local", true}, Case{"zolmios", true}, Case{"pp", false}, Case{"cmgame", false},
                          Case{"yxjd", false}, Case{"gangtaien", false}}) {
        // helpMain gets the platform on each call, so one shell serves all the channels.
        platform.platformType = c.channel;
        const auto page = game::HelpText::helpMain(platform);
        auto first = std::dynamic_pointer_cast<engine::ui::RichElementText>(page[0]);
        ASSERT_TRUE(first);
        // Comparing with c.contact checks both directions: the line must be there for local and
        // must be missing for pp.
        EXPECT_EQ(first->getText() == "Any question, please contact us.", c.contact) << c.channel;
        // The contact line takes the front of the page and pushes the blank run from index 0 to
        // index 2.
        const std::size_t blank = c.contact ? 2 : 0;
        auto b = std::dynamic_pointer_cast<engine::ui::RichElementText>(page[blank]);
        ASSERT_TRUE(b) << c.channel;
        EXPECT_EQ(b->getText(), " \n");
        EXPECT_EQ(b->getColor(), (engine::Color3B{0, 204, 255}));
    }
}

// One help dialog: attached to the dialog it explains, then moved onto the
// scene when a screen opens it.
TEST(HelpDialogTest, OneHelpDialogMovesToEachOpener) {
    Shell s;
    auto& dm = s.c().dialogManager();
    auto& opener = dm.showDialog<game::InfoDialog>(std::string("Gear"), game::RichElements{});
    auto& help = dm.showSubDialog<game::HelpDialog>(opener.root(), lines(2));
    EXPECT_EQ(help.root()->getParent(), opener.root().get());
    dm.showDialog<game::HelpDialog>(game::HelpText::helpSkill());
    // help still refers to the dialog from the sub dialog show, so a changed parent proves that
    // this dialog was moved and no second one was made.
    EXPECT_NE(help.root()->getParent(), opener.root().get());
    EXPECT_TRUE(help.isShown());
    EXPECT_EQ(runsText(*help.report).find("Skills|"), 0u);
}

}  // namespace
