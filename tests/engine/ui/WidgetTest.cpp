/*
 * Builds widgets in code and checks their geometry, text and events through public getters. Most
 * tests share a fixture that supplies fonts, assets, a scene and a touch dispatcher, and send taps
 * and drags through it. Tests that need resource files write them to a temporary directory and
 * create a second Assets over it, which has to exist before the widgets that load from it. The
 * keyboard focus is global rather than part of the fixture, so the text tests end with nothing
 * attached. The last test feeds malformed text straight to the file parsers.
 */
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Director.h"
#include "engine/ui/Animation.h"
#include "engine/ui/BMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using namespace engine;
using namespace engine::ui;

namespace {

using WidgetTest = uitest::UiFixture;

// The argument is the height; the width is fixed at 100. Tests join the names to check item order,
// and those reading a plain getPositionY() as the bottom edge count on Layout's default
// bottom-left anchor.
std::shared_ptr<Layout> row(const std::string& name, float h) {
    auto r = Layout::create();
    r->setName(name);
    r->setContentSize({100, h});
    return r;
}

TEST_F(WidgetTest, CloneCopiesTheTreeWithPropertiesButNoListeners) {
    auto root = Layout::create();
    root->setName("root");
    root->setBackGroundColor({10, 20, 30});
    root->setBackGroundColorOpacity(128);
    root->setClippingEnabled(true);
    root->setContentSize({300, 200});
    // The image need not exist here: what matters is that the clone reports the same path.
    auto btn = Button::create("res/ui/none.png");
    btn->setName("btn");
    btn->setTitleText("Go");
    btn->setContentSize({80, 40});
    btn->setPosition(50, 60);
    btn->setTag(7);
    btn->setLocalZOrder(3);
    btn->setEnabled(false);
    int clicks = 0;
    btn->addTouchEventListener([&](Widget&, TouchEventType) { ++clicks; });
    root->addChild(btn, 3);
    auto label = Text::create("Hello", "Calibri", 25);
    label->setName("lbl");
    label->enableOutline({0, 0, 0, 255}, 2);
    btn->addChild(label);
    // A bare Node among the widgets, to show that cloning also carries over children that are not
    // widgets.
    auto plain = Node::create();
    plain->setName("plain");
    root->addChild(plain);
    auto check = CheckBox::create();
    check->setName("chk");
    check->setSelected(true);
    int checkEvents = 0;
    check->addEventListener([&](CheckBox&, CheckBoxEventType) { ++checkEvents; });
    root->addChild(check);

    // clone() returns a base pointer; the cast below checks that the copy has the same concrete
    // type.
    WidgetPtr copy = root->clone();
    ASSERT_NE(copy, root);
    auto c = std::dynamic_pointer_cast<Layout>(copy);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getName(), "root");
    EXPECT_EQ(c->getBackGroundColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(c->getBackGroundColorOpacity(), 128);
    EXPECT_TRUE(c->isClippingEnabled());
    EXPECT_EQ(c->getContentSize(), Size(300, 200));
    auto cb = c->getChildByName<Button>("btn");
    ASSERT_TRUE(cb);
    EXPECT_NE(cb, btn);
    EXPECT_EQ(cb->getTitleText(), "Go");
    EXPECT_EQ(cb->getNormalTexture(), "res/ui/none.png");
    EXPECT_EQ(cb->getPosition(), Vec2(50, 60));
    EXPECT_EQ(cb->getTag(), 7);
    EXPECT_EQ(cb->getLocalZOrder(), 3);
    EXPECT_FALSE(cb->isEnabled());
    EXPECT_FALSE(cb->hasTouchEventListener());
    // The look-up starts at the root and still finds the label inside the button, so it searches
    // deeper than direct children. The parent check then shows that the nesting was copied.
    auto cl = c->getChildByName<Text>("lbl");
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->getString(), "Hello");
    EXPECT_EQ(cl->getOutlineSize(), 2);
    EXPECT_EQ(cl->getParent(), cb.get());
    EXPECT_TRUE(c->getChildByName("plain"));
    auto cc = c->getChildByName<CheckBox>("chk");
    ASSERT_TRUE(cc);
    EXPECT_TRUE(cc->isSelected());

    // The copy is independent and silent: its taps reach none of the original's listeners.
    cb->setEnabled(true);
    cb->setAnchorPoint({0, 0});
    cc->setAnchorPoint({0, 0});
    cc->setContentSize({20, 20});
    cc->setPosition(200, 100);
    scene->addChild(copy);
    // The copied button now spans (50, 60) to (130, 100) and the check box (200, 100) to (220,
    // 120), so each tap lands in one of them.
    tap({60, 70});
    tap({205, 105});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(checkEvents, 0);
    // The copy started out selected like its original, so one tap turns it off, while the original
    // stays on.
    EXPECT_FALSE(cc->isSelected()) << "the tap still toggles the copy";
    EXPECT_TRUE(check->isSelected());
}

TEST_F(WidgetTest, ListViewStacksItemsTopDownWithTheMargin) {
    auto list = ListView::create();
    list->setContentSize({100, 200});
    list->setItemsMargin(10);
    list->pushBackCustomItem(row("a", 50));
    list->pushBackCustomItem(row("b", 80));
    // Going in at index 1 moves "b" back by one, giving a, c, b before "d" is appended.
    list->insertCustomItem(row("c", 30), 1);
    list->insertCustomItem(row("d", 20), 99);  // past the end: appended

    auto names = [&] {
        std::string s;
        for (auto& i : list->getItems()) s += i->getName();
        return s;
    };
    auto top = [&](std::size_t i) {  // item's top edge in the inner container
        auto it = list->getItem(i);
        // Adds the part of the height above the anchor, so the result is the top edge whatever
        // anchor the item has.
        return it->getPositionY() + (1 - it->getAnchorPoint().y) * it->getContentSize().height;
    };
    EXPECT_EQ(names(), "acbd");
    // The heights add up to 180 and four items have three gaps of 10 between them, so 210 in
    // total.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 50 + 30 + 80 + 20 + 3 * 10));
    EXPECT_EQ(top(0), 210);
    EXPECT_EQ(top(1), 210 - 50 - 10);
    EXPECT_EQ(top(2), 210 - 50 - 10 - 30 - 10);
    // 110 - 80 - 10 = 20, which is also the height of "d": the last item ends exactly at the
    // container's bottom.
    EXPECT_EQ(top(3), 20);
    EXPECT_EQ(list->getItem(0)->getPositionX(), 0) << "left-aligned";
    EXPECT_EQ(list->getInnerContainerPosition().y, 200 - 210) << "shows the top";
    EXPECT_EQ(list->getIndex(list->getItem(2).get()), 2);
    EXPECT_EQ(list->getItem(4), nullptr);

    list->removeItem(1);
    EXPECT_EQ(names(), "abd");
    // What is left needs 50 + 80 + 20 + 2 * 10 = 170, less than the view's 200. The items still
    // hang from the top, so the first top edge is at 200 and the free space is below.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 200)) << "never smaller than the view";
    EXPECT_EQ(top(0), 200);
    EXPECT_EQ(top(1), 140);
    list->jumpToBottom();
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);

    // A resized item needs a refresh; a default item is a clone of the model.
    list->getItem(0)->setContentSize({100, 150});
    // Resizing an item directly does not move its neighbours until this call. The 160 below is the
    // new height of 150 plus the margin.
    list->refreshView();
    EXPECT_EQ(top(1), list->getInnerContainerSize().height - 160);
    list->setItemModel(row("model", 40));
    list->pushBackDefaultItem();
    // The clone keeps the name of its model, which is why "model" shows up in the joined names.
    EXPECT_EQ(names(), "abdmodel");

    list->removeAllChildren();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
    list->removeItem(0);  // nothing left: no-op

    // Horizontal lists run left to right.
    list->setDirection(ScrollDirection::Horizontal);
    list->pushBackCustomItem(row("x", 50));
    list->pushBackCustomItem(row("y", 50));
    // The rows are 100 wide, the 50 being their height, and the margin of 10 still applies: the
    // second starts at 110 and the content is 210 wide.
    EXPECT_EQ(list->getItem(1)->getPositionX(), 110);
    EXPECT_EQ(list->getInnerContainerSize().width, 210);
}

TEST_F(WidgetTest, ListViewPlacesItsItemsBeforeAnythingReadsThem) {
    // Five rows of 100 in a view of 300 showing its top: in the window, row i
    // spans 200 - 100 i to 300 - 100 i.
    auto filled = [this] {
        auto list = ListView::create();
        list->setContentSize({100, 300});
        // Drops the list of the previous round, so that looking up "r2" from the scene cannot find
        // an old row.
        scene->removeAllChildren();
        scene->addChild(list);
        std::vector<std::shared_ptr<Layout>> rows;
        for (int i = 0; i < 5; ++i) {
            rows.push_back(row("r" + std::to_string(i), 100));
            // Nothing reads a position while the list is filled, so the read made by the test is
            // the first one and has to find the rows in place.
            list->pushBackCustomItem(rows.back());
        }
        return std::pair(list, rows);
    };
    using Rows = std::vector<std::shared_ptr<Layout>>;
    // Three routes to row 2. Its bottom-left corner should be at the world origin, as 200 - 100 *
    // 2 = 0.
    const std::pair<const char*, std::function<Vec2(ListView&, const Rows&)>> reads[] = {
        {"a row held by the caller", [](ListView&, const Rows& rows) { return rows[2]->convertToWorldSpace({}); }},
        {"a look-up from the scene", [this](ListView&, const Rows&) {
             return scene->getChildByName("r2")->convertToWorldSpace({});
         }},
        {"the list's items", [](ListView& l, const Rows&) { return l.getItem(2)->convertToWorldSpace({}); }},
    };
    for (const auto& [how, rowTwo] : reads) {
        // A fresh list for each route, because the first read would already have put the rows in
        // place for the next one.
        auto [list, rows] = filled();
        EXPECT_EQ(rowTwo(*list, rows), Vec2(0, 0)) << how;
    }

    auto [list, rows] = filled();
    int hit = -1;
    for (int i = 0; i < 5; ++i) {
        rows[i]->setTouchEnabled(true);
        // `i` is captured by value since it changes with the loop, while `hit` is shared by the
        // five handlers.
        rows[i]->addTouchEventListener([&hit, i](Widget&, TouchEventType t) {
            if (t == TouchEventType::Ended) hit = i;
        });
    }
    tap({50, 50});
    EXPECT_EQ(hit, 2) << "a tap finds the rows in place";

    // A jump made before the first read holds once the list is laid out.
    std::tie(list, rows) = filled();
    // At this point the rows have been added but nothing has asked for their places. The jump must
    // not be lost when the content grows to 500: row 4 then has its bottom at 0.
    list->jumpToBottom();
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    EXPECT_EQ(rows[4]->convertToWorldSpace({}), Vec2(0, 0));
}

TEST_F(WidgetTest, ListViewInsertsInBatchesAndListsEachItemOnce) {
    auto list = ListView::create();
    list->setContentSize({100, 200});
    auto a = row("a", 10), b = row("b", 10), c = row("c", 10);
    auto names = [&] {
        std::string s;
        for (auto& i : list->getItems()) s += i->getName();
        return s;
    };
    list->pushBackCustomItems(std::vector<WidgetPtr>{a, b, a, nullptr});
    EXPECT_EQ(names(), "ab") << "a repeat and a null are ignored";
    // "c" goes in at index 1 and "b" stays where it was instead of moving or being listed twice.
    list->insertCustomItems(std::vector<WidgetPtr>{c, b}, 1);
    EXPECT_EQ(names(), "acb") << "b is listed already";
    EXPECT_EQ(list->getIndex(c.get()), 1);
    // An item that is not in the list has index -1.
    EXPECT_EQ(list->getIndex(row("x", 10).get()), -1);

    // Taken out of the container directly, an item is no longer listed and may come back.
    list->getInnerContainer()->removeChild(a);
    list->pushBackCustomItem(a);
    EXPECT_EQ(names(), "cba");
    EXPECT_EQ(list->getInnerContainerSize().height, 200);
    // Three rows of 10 hang from the top at 200 with no margin, so the bottom of the third is at
    // 170.
    EXPECT_EQ(a->getPositionY(), 200 - 30);

    // Removing every item leaves a plain node put into the container.
    auto plain = Node::create();
    list->getInnerContainer()->addChild(plain);
    list->removeAllItems();
    EXPECT_EQ(names(), "");
    // The plain node was added to the container and not through the list, so it is not an item and
    // survives the removal of the items.
    EXPECT_EQ(list->getInnerContainer()->getChildren(), std::vector<NodePtr>{plain});
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(WidgetTest, ScrollViewKeepsTheTopInPlaceWhenTheContentGrows) {
    auto view = ScrollView::create();
    view->setContentSize({200, 300});
    view->setInnerContainerSize({200, 600});
    EXPECT_EQ(view->getInnerContainerPosition().y, -300);
    view->setInnerContainerPosition({0, -100});  // scrolled 200 down from the top
    view->setInnerContainerSize({200, 1000});
    // The distance from the top is what is kept: the new top offset is 300 - 1000 = -700, and 200
    // below it is -500. Keeping the raw offset of -100 would have made the content jump.
    EXPECT_EQ(view->getInnerContainerPosition().y, -500) << "still 200 below the top";
    view->jumpToTop();
    EXPECT_EQ(view->getInnerContainerPosition().y, -700);
    view->setInnerContainerPosition({50, 99});
    // The vertical offset may run from -700 to 0, and the content is as wide as the view, which
    // leaves 0 as the one horizontal offset.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0)) << "clamped";
    view->setInnerContainerSize({10, 10});
    // A size below the view's is raised to it in both directions.
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));

    auto item = row("item", 10);
    view->addChild(item);
    // Children added to the view end up in its inner container, so they move with the content;
    // removing them through the view empties that container.
    EXPECT_EQ(item->getParent(), view->getInnerContainer().get());
    EXPECT_EQ(view->getChildrenCount(), 1u);
    view->removeAllChildren();
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, TextFieldLimitsCodePointsMasksPasswordsAndReportsEdits) {
    auto field = TextField::create("Name", "Calibri", 25);
    std::vector<TextFieldEventType> events;
    field->addEventListener([&](TextField&, TextFieldEventType t) { events.push_back(t); });
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    EXPECT_TRUE(field->isShowingPlaceholder());
    EXPECT_EQ(field->getDisplayedText(), "Name");

    // Without an attached field the text goes nowhere and the call returns false; this attempt
    // leaves no event in the list below either.
    EXPECT_FALSE(ime::insertText("x")) << "nothing attached";
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(field->isAttached());
    EXPECT_TRUE(ime::insertText("ab\xE4\xBD\xA0\xE5\xA5\xBD"));  // ab你好
    EXPECT_EQ(field->getString(), "ab\xE4\xBD\xA0\xE5\xA5\xBD");
    // Lengths count code points, not bytes: two ASCII letters and two characters of three bytes
    // each give 4.
    EXPECT_EQ(field->getStringLength(), 4u);
    ime::insertText("\xE4\xB8\x96\xE7\x95\x8Cz");  // 世界z: only one more code point fits
    EXPECT_EQ(field->getString(), "ab\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96");
    ime::insertText("q");  // full: no change, no event
    EXPECT_EQ(field->getStringLength(), 5u);
    // The caret is counted in code points as well and sits behind the inserted text.
    EXPECT_EQ(field->getCaretPosition(), 5u);
    ime::deleteBackward();
    EXPECT_EQ(field->getString(), "ab\xE4\xBD\xA0\xE5\xA5\xBD") << "a whole code point is deleted";
    // Moves the caret behind "a", so the next insertion goes into the middle of the text and not
    // to its end.
    field->setCaretPosition(1);
    ime::insertText("X");
    EXPECT_EQ(field->getString(), "aXb\xE4\xBD\xA0\xE5\xA5\xBD");

    field->setPasswordEnabled(true);
    // One mark per code point: the text has nine bytes but shows five stars.
    EXPECT_EQ(field->getDisplayedText(), "*****");
    field->setPasswordStyleText("\xE2\x97\x8F");
    EXPECT_EQ(field->getDisplayedText(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    EXPECT_EQ(field->getString(), "aXb\xE4\xBD\xA0\xE5\xA5\xBD") << "the text itself is kept";

    ime::insertText("\n");  // return ends the input
    EXPECT_FALSE(field->isAttached());
    using E = TextFieldEventType;
    // The two InsertText events before the deletion stand for the four-character insert and the
    // one that was cut to fit. The rejected "q" and the return key add none, and the return shows
    // up as the detach.
    EXPECT_EQ(events, (std::vector<E>{E::AttachWithIME, E::InsertText, E::InsertText, E::DeleteBackward, E::InsertText,
                                      E::DetachWithIME}));

    field->setString("too long for it");
    // The limit of 5 also holds for text set by code; the cut keeps the first five characters,
    // space included.
    EXPECT_EQ(field->getString(), "too l");
    field->setString("bad\xFF");
    // The stray byte becomes U+FFFD, three bytes but one code point, so the text still fits the
    // limit of 5.
    EXPECT_EQ(field->getString(), "bad\xEF\xBF\xBD") << "kept valid UTF-8";
}

TEST_F(WidgetTest, TapsAttachFieldsAndTapsElsewhereDetachThem) {
    auto box = EditBox::create({200, 40});
    box->setAnchorPoint({0, 0});
    box->setMaxLength(3);
    box->setInputFlag(EditBoxInputFlag::Password);
    box->setReturnType(EditBoxReturnType::Done);
    std::vector<EditBoxEventType> events;
    box->addEventListener([&](EditBox&, EditBoxEventType t) { events.push_back(t); });
    scene->addChild(box);

    tap({10, 10});
    EXPECT_TRUE(box->isAttached());
    ime::insertText("abcd");
    // The fourth character is over the limit and dropped. getText() gives the real text, while the
    // displayed one is masked because of the password flag.
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_EQ(box->getDisplayedText(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    // Hits no widget at all, which is enough to end the typing.
    tap({500, 500});
    EXPECT_FALSE(box->isAttached());
    EXPECT_EQ(ime::attached(), nullptr);
    using E = EditBoxEventType;
    // One insertion gives one Changed however many characters it holds, and losing the keyboard
    // reports Ended and then Return.
    EXPECT_EQ(events, (std::vector<E>{E::Began, E::Changed, E::Ended, E::Return}));
}

TEST_F(WidgetTest, AFieldThatHandsTheKeyboardOnWhenItEndsKeepsItHandedOn) {
    // The account field's return moves typing to the password field, as a login form does.
    auto account = EditBox::create({200, 40});
    auto password = EditBox::create({200, 40});
    account->setAnchorPoint({0, 0});
    password->setAnchorPoint({0, 0});
    password->setPosition(0, 100);
    account->addEventListener([&](EditBox&, EditBoxEventType t) {
        // Runs while `account` is still losing the keyboard, so the new attachment is made in the
        // middle of the old one's end.
        if (t == EditBoxEventType::Return) password->openKeyboard();
    });
    std::vector<EditBoxEventType> passwordEvents;
    password->addEventListener([&](EditBox&, EditBoxEventType t) { passwordEvents.push_back(t); });
    scene->addChild(account);
    scene->addChild(password);
    using E = EditBoxEventType;

    // Tapping the next field ends the first one, whose handler opens the next.
    tap({10, 10});
    ASSERT_TRUE(account->isAttached());
    // Two things now attach `password`: the handler above and the tap itself. The second must
    // neither begin again nor end the first.
    tap({10, 110});
    EXPECT_TRUE(password->isAttached());
    EXPECT_EQ(passwordEvents, (std::vector<E>{E::Began})) << "typing began once, and has not ended";

    // Code that ends typing in the first field does not take the keyboard from the next one either.
    password->closeKeyboard();
    account->openKeyboard();
    // Closing the field above logged its own events, so the list is emptied before the second
    // scenario.
    passwordEvents.clear();
    ime::detach();
    // The handler attached `password` during the detach, and finishing that detach must not clear
    // the newer attachment.
    EXPECT_EQ(ime::attached(), password);
    EXPECT_EQ(passwordEvents, (std::vector<E>{E::Began}));
    // This field has no handler that passes the keyboard on, so the second detach leaves nothing
    // attached.
    ime::detach();
    EXPECT_EQ(ime::attached(), nullptr);
}

TEST_F(WidgetTest, ProgressValuesAreClamped) {
    auto bar = LoadingBar::create();
    for (auto [in, out] : std::vector<std::pair<float, float>>{
             {50, 50}, {-5, 0}, {150, 100}, {100, 100}, {0.5f, 0.5f}, {std::nanf(""), 0}}) {
        // NaN needs its own care: comparisons with it are false, so a plain range check would let
        // it through. It is expected to become 0.
        bar->setPercent(in);
        EXPECT_EQ(bar->getPercent(), out) << in;
    }
    auto slider = Slider::create();
    slider->setPercent(130);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-1);
    EXPECT_EQ(slider->getPercent(), 0);

    // Dragging the slider sets the percent from the finger and reports it.
    slider->setAnchorPoint({0, 0});
    slider->setContentSize({200, 20});
    int changes = 0;
    slider->addEventListener([&](Slider&, SliderEventType) { ++changes; });
    scene->addChild(slider);
    // The slider is 200 wide from x = 0, so letting go at x = 150 means 150 / 200 = 75 percent.
    drag({50, 10}, {150, 10});
    release({150, 10});
    EXPECT_EQ(slider->getPercent(), 75);
    // The drag arrives as several moves and the listener is told along the way, not just once at
    // the end.
    EXPECT_GT(changes, 1);
}

TEST_F(WidgetTest, MarginsPlaceAlignedWidgetsInTheirParent) {
    auto frame = Layout::create();
    frame->setContentSize({640, 1136});
    auto dialog = Layout::create();
    dialog->setContentSize({600, 800});
    // With the anchor in the middle, the expected positions are the dialog's centre: half its
    // size, 300 and 400, is added to or taken from the edge it is aligned to.
    dialog->setAnchorPoint({0.5f, 0.5f});
    frame->addChild(dialog);
    dialog->setLayoutAlign(AlignH::Center, AlignV::Bottom);
    // The margins are left, top, right, bottom. The bottom one is 176 / 2 + 10 = 98, so the centre
    // is at 98 + 400 = 498.
    dialog->setLayoutMargin({0, 0, 0, (1136 - 960) / 2.0f + 10});
    EXPECT_EQ(dialog->getPosition(), Vec2(320, 98 + 400));
    frame->setContentSize({640, 960});  // the parent's size changes: placed again
    // Bottom alignment does not depend on the parent's height, so the new placement gives the same
    // point.
    EXPECT_EQ(dialog->getPosition(), Vec2(320, 98 + 400));
    dialog->setLayoutAlign(AlignH::Right, AlignV::Top);
    dialog->setLayoutMargin({0, 5, 20, 0});
    // Right and top margins count from the far edges: x = 640 - 20 - 300 = 320 and y = 960 - 5 -
    // 400 = 555.
    EXPECT_EQ(dialog->getPosition(), Vec2(640 - 20 - 300, 960 - 5 - 400));
}

// A directory on disk that lives as long as the object. Its name is taken from the running test,
// so it must be created inside a test body, where current_test_info() is not null.
struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("ui-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read right after. Zero bytes in the text are written too.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
    // Resolves names in this directory only.
    PathResolver resolver() const {
        // Copies the path into the lambda, so the resolver does not refer back to this object. An
        // empty string stands for a name that was not found.
        return [p = path](const std::string& name) {
            auto f = p / name;
            return std::filesystem::exists(f) ? f.string() : std::string();
        };
    }
};

TEST_F(WidgetTest, SpriteSheetAnimationStepsFramesAndToleratesMissingSheets) {
    TempDir dir;
    std::string frames;
    // Frame i starts at x = 10 * i and is 10 by 12, so each frame has a rectangle of its own; the
    // first is (10, 0, 10, 12).
    for (int i = 1; i <= 4; ++i)
        frames += "<key>new_0" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string(i * 10) +
                  ",0},{10,12}}</string><key>offset</key><string>{0,0}</string>"
                  "<key>rotated</key><false/><key>sourceSize</key><string>{10,12}</string></dict>";
    dir.write("new.plist",
              "<?xml version=\"1.0\"?><!DOCTYPE plist><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>new.png</string></dict></dict></plist>");
    Assets local(dir.resolver());  // becomes the active one

    Director director;
    director.runWithScene(scene);
    auto image = ImageView::create();
    scene->addChild(image);
    image->runAction(SpriteSheetAnimation::create({"new.plist", "new_%02d", 1, 4, 20, 2, true}));
    // The sheet's keys end in ".png" while the pattern and the reported name do not, so the
    // look-up has to bridge the two.
    EXPECT_EQ(image->getSpriteFrameName(), "new_01") << "the first frame shows at once";
    EXPECT_EQ(image->getTexturePath(), "new.png");
    EXPECT_EQ(image->getTextureRect(), Rect(10, 0, 10, 12));
    EXPECT_EQ(image->getContentSize(), Size(10, 12));
    std::vector<std::string> seen;
    // The image leaves its parent when the animation is over, which ends the loop; the limit of 30
    // keeps a run that does not finish from looping forever. `image` itself stays alive through
    // the local pointer.
    for (int f = 0; f < 30 && image->getParent(); ++f) {
        director.update(0.05f);
        // Notes a name just when it changes, so the list shows the order of the frames and not how
        // many updates each one lasted.
        if (seen.empty() || seen.back() != image->getSpriteFrameName()) seen.push_back(image->getSpriteFrameName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"new_01", "new_02", "new_03", "new_04", "new_01", "new_02", "new_03",
                                              "new_04"}));
    EXPECT_EQ(image->getParent(), nullptr) << "removed after its two loops";

    // A missing sheet or a malformed one loads nothing and leaves the image alone.
    dir.write("bad.plist", "<plist><dict><key>frames</key><dict><key>x</key>");
    auto still = ImageView::create();
    scene->addChild(still);
    still->runAction(SpriteSheetAnimation::create({"missing.plist", "gone_%03d", 1, 5, 10, 0, false}));
    still->runAction(SpriteSheetAnimation::create({"bad.plist", "x", 1, 1, 10, 0, false}));
    director.update(0.5f);
    // Neither animation found a frame to show, so the image has no frame name even after time has
    // passed.
    EXPECT_EQ(still->getSpriteFrameName(), "");
    EXPECT_FALSE(local.spriteFrames().isLoaded("bad.plist"));
    // The pattern works as in printf: %03d pads 7 to "007", and %% gives a single percent sign.
    EXPECT_EQ(SpriteSheetAnimation::frameName("adv3_%03d", 7), "adv3_007");
    EXPECT_EQ(SpriteSheetAnimation::frameName("%d%%", 12), "12%");
}

TEST_F(WidgetTest, BitmapFontLabelsMeasureFromTheFntFile) {
    TempDir dir;
    dir.write("digits.fnt",
              "info face=\"d\" size=32\ncommon lineHeight=30 base=24 scaleW=64 scaleH=64 pages=1\n"
              "page id=0 file=\"digits.png\"\nchars count=2\n"
              "char id=49 x=0 y=0 width=10 height=20 xoffset=0 yoffset=2 xadvance=12 page=0\n"
              "char id=45 x=10 y=0 width=8 height=4 xoffset=0 yoffset=10 xadvance=9 page=0\n"
              "kernings count=1\nkerning first=45 second=49 amount=-2\n");
    Assets local(dir.resolver());
    auto label = TextBMFont::create("-11", "digits.fnt");
    ASSERT_TRUE(label->getFontData());
    EXPECT_EQ(label->getFontData()->pages, std::vector<std::string>{"digits.png"});
    // The string is "-" (id 45) and two "1" (id 49). The minus advances 9, the kerning between it
    // and the first "1" takes back 2, and each "1" adds 12, giving 31 by one line of 30.
    EXPECT_EQ(label->getContentSize(), Size(9 - 2 + 12 + 12, 30));
    label->setString("1\n11");
    // The width is that of the longest line, 12 + 12 = 24, and two lines of 30 make the height.
    EXPECT_EQ(label->getContentSize(), Size(24, 60));

    // Missing, and a device that never ends (a layout may name any path): both are no font.
    for (const char* name : {"res/ui/bmtfont.proj/none.fnt", "/dev/zero"}) {
        auto missing = TextBMFont::create("MISS", name);
        EXPECT_FALSE(missing->getFontData()) << name;
        // Without a font the label still gets a size, from nominal values: four characters wide
        // and one line high.
        EXPECT_EQ(missing->getContentSize(), Size(4 * TextBMFont::kNominalCharWidth, TextBMFont::kNominalLineHeight));
    }
}

TEST_F(WidgetTest, ImagesTakeTheirFileSizeUnlessSized) {
    TempDir dir;
    // A PNG header is all the size reader needs.
    std::string png = "\x89PNG\r\n\x1A\n";
    // The length is passed because the text starts with zero bytes, at which the constructor for C
    // strings would stop.
    png += std::string("\0\0\0\x0DIHDR", 8);
    // Width and height are big-endian 32-bit numbers: 0x30 is 48 and 0x14 is 20.
    png += std::string("\0\0\0\x30\0\0\0\x14", 8);  // 48 x 20
    dir.write("icon.png", png);
    Assets local(dir.resolver());

    auto img = ImageView::create("icon.png");
    EXPECT_TRUE(img->isTextureFound());
    EXPECT_EQ(img->getContentSize(), Size(48, 20));
    img->loadTexture("missing.png");
    EXPECT_FALSE(img->isTextureFound());
    EXPECT_EQ(img->getContentSize(), Size(48, 20)) << "a missing file keeps the size";
    // Setting a size by hand stops the widget from following its image, until
    // ignoreContentAdaptWithSize(true) below turns that on again.
    img->setContentSize({100, 8});
    img->loadTexture("icon.png");
    EXPECT_EQ(img->getContentSize(), Size(100, 8)) << "an explicit size stays";
    img->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(img->getContentSize(), Size(48, 20));

    auto btn = Button::create("icon.png");
    EXPECT_EQ(btn->getContentSize(), Size(48, 20));
    EXPECT_EQ(btn->getCurrentTexture(), "icon.png");
    // No such file was written to the directory; the button still reports the path chosen for its
    // state.
    btn->loadTexturePressed("down.png");
    btn->setHighlighted(true);
    EXPECT_EQ(btn->getCurrentTexture(), "down.png");
    // The button is still highlighted here, so not being bright wins over being pressed.
    btn->setBright(false);
    EXPECT_EQ(btn->getCurrentTexture(), "icon.png") << "no disabled image: the normal one";
}

}  // namespace

namespace {

TEST(SheetAndFontFiles, MalformedFilesAreRejectedWithoutHarm) {
    std::string deep = "<plist><dict><key>frames</key>";
    // A hundred arrays open inside one another and none is closed, so the parser has to cope with
    // deep nesting as well as a sudden end.
    for (int i = 0; i < 100; ++i) deep += "<array>";
    const char* sheets[] = {
        "",
        "not xml at all",
        "<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{1,2}",
        "<plist><dict><key>frames</key><string>x</string></dict></plist>",
        "<plist><dict><key>frames</key><dict><key>a</key><wat/></dict></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><!-- never closed",
        "<",
    };
    for (const char* s : sheets) EXPECT_FALSE(parseSpriteSheet(s, "x.plist")) << s;
    EXPECT_FALSE(parseSpriteSheet(deep, "x.plist"));
    // Odd but readable frames keep what can be read; numbers that are not there count as 0.
    auto odd = parseSpriteSheet(
        "<plist><dict><key>frames</key><dict><key>f.png</key><dict><key>frame</key>"
        "<string>{{a,b},{1e999,-}}</string></dict></dict></dict></plist>",
        "dir/x.plist");
    ASSERT_TRUE(odd);
    // The frame is kept although none of its four numbers is usable: three are not numbers and
    // 1e999 is too large.
    ASSERT_EQ(odd->size(), 1u);
    // The sheet names no texture, so the path of the plist is used with the extension changed to
    // .png.
    EXPECT_EQ((*odd)[0].texture, "dir/x.png");

    const char* fonts[] = {"", "char id=65 xadvance=9", "common lineHeight=30\n",
                           "common\nchar id=-5 xadvance=99999999999", "page id=9999999 file=\"x"};
    for (const char* f : fonts) {
        auto parsed = parseBMFont(f, "a.fnt");
        // Some of these may be accepted, as what matters is that parsing returns at all. An
        // accepted font must not give a negative width, even for characters it does not define.
        if (parsed) {
            EXPECT_GE(parsed->lineWidth("AB"), 0) << f;
        }
    }
    EXPECT_FALSE(parseBMFont("char id=65 xadvance=9", "a.fnt")) << "no common line";
}

}  // namespace
