#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

// What a script reaches by name is what a player sees: the copy drawn last
// (a dialog over a screen), never one inside a hidden panel.
TEST(WidgetQuery, TheFrontMostVisibleWidgetOfANameAndTheTextItShows) {
    auto scene = Scene::create();
    auto screen = Layout::create(), dialog = Layout::create(), hidden = Layout::create();
    auto under = Button::create(), over = Button::create();
    auto inHidden = Text::create("secret");
    under->setName("btn_ok");
    under->setTitleText("Screen");
    over->setName("btn_ok");
    over->setTitleText("Dialog");
    inHidden->setName("lbl_secret");
    screen->addChild(under);
    dialog->addChild(over);
    hidden->addChild(inHidden);
    hidden->setVisible(false);
    scene->addChild(dialog, 10);  // added first, drawn over the screen by its z-order
    scene->addChild(screen, 0);
    scene->addChild(hidden, 20);

    ASSERT_EQ(findFrontVisible(*scene, "btn_ok"), over);
    EXPECT_EQ(visibleText(*over), "Dialog");
    EXPECT_EQ(findFrontVisible(*scene, "lbl_secret"), nullptr);
    dialog->setVisible(false);
    EXPECT_EQ(findFrontVisible(*scene, "btn_ok"), under);
    EXPECT_EQ(visibleNames(*scene), (std::vector<std::string>{"btn_ok"}));

    auto rich = RichText::create();
    rich->pushBackElement(RichElementText::create(1, {0, 0, 0}, 255, "first", "", 20));
    rich->pushBackElement(RichElementNewLine::create(2, {0, 0, 0}, 255));
    rich->pushBackElement(RichElementText::create(3, {0, 0, 0}, 255, "second", "", 20));
    EXPECT_EQ(visibleText(*rich), "first\nsecond");
    EXPECT_EQ(visibleText(*Layout::create()), std::nullopt);
}

// A script reads a log or a list as the player does: the lines in the view's
// window, top to bottom, whatever order they were added in.
TEST(WidgetQuery, AScrollViewShowsTheLinesInItsWindowTopToBottom) {
    auto view = ScrollView::create();
    view->setContentSize({200, 100});
    view->setInnerContainerSize({200, 300});
    auto line = [&](const std::string& text, float top) {
        auto rich = RichText::create();
        rich->setAnchorPoint({0, 1});
        rich->setContentSize({200, 0});
        rich->pushBackElement(RichElementText::create(1, {0, 0, 0}, 255, text, "", 20));
        rich->pushBackElement(RichElementNewLine::create(2, {0, 0, 0}, 255));
        rich->setPosition(0, top);
        view->addChild(rich);
    };
    line("third", 90);
    line("first", 290);
    line("second", 190);
    auto row = Layout::create();  // a row of widgets: their texts
    row->setContentSize({200, 30});
    row->setPosition(0, 0);
    auto name = Text::create("Lv.3"), gone = Text::create("hidden");
    gone->setVisible(false);
    row->addChild(Text::create("Wren"));
    row->addChild(name);
    row->addChild(gone);
    view->addChild(row);

    view->jumpToTop();  // content 200..300 in the window
    EXPECT_EQ(visibleLines(*view), (std::vector<std::string>{"first"}));
    view->setInnerContainerPosition({0, -120});  // 120..220
    EXPECT_EQ(visibleLines(*view), (std::vector<std::string>{"second"}));
    view->jumpToBottom();  // 0..100
    EXPECT_EQ(visibleLines(*view), (std::vector<std::string>{"third", "Wren Lv.3"}));
    EXPECT_EQ(visibleLines(*row), std::nullopt);
}

}  // namespace
