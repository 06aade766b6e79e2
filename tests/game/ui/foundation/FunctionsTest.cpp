/*
 * Checks the shared UI helpers: widget lookup by name, the click, slide and push-to-talk
 * listeners, the cut log print, rich text runs, query encoding, and the clock, exit and
 * download-directory functions. The listener tests place a widget in the scene of a Shell, attach
 * the function under test, send touches and then compare what the audio, voice and log recorders
 * have noted. Those recorders keep their entries, so a test clears the audio before the step it
 * looks at, while the voice calls are compared as one growing list. Touches sent by hand are each
 * followed by a frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Config.h"
#include "src/Functions.h"
#include "src/Gotye.h"
#include "src/Log.h"
#include "src/ScriptError.h"
#include "src/UI/GameUI.h"
#include "tests/game/ui/UiTestUtil.h"

using namespace uitest;
using engine::Vec2;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// The button sits two levels below the root, so the lookup has to search the whole tree and not
// just the direct children.
TEST(UiDelegate, KeepsFoundWidgetsAndSearchesMissingNamesAgain) {
    auto root = engine::ui::Layout::create();
    auto panel = engine::ui::Layout::create();
    panel->setName("pnl_a");
    auto btn = engine::ui::Button::create();
    btn->setName("btn_x");
    panel->addChild(btn);
    root->addChild(panel);

    game::UiDelegate ui(root);
    EXPECT_EQ(ui.nativeUI, root);
    EXPECT_EQ(ui.button("btn_x"), btn);
    // Found once, kept: a later rename does not lose it.
    btn->setName("renamed");
    EXPECT_EQ(ui.button("btn_x"), btn);

    // The name is read twice while it is missing, so a remembered miss would show up once the
    // label has been added.
    EXPECT_EQ(ui.find("lbl_late"), nullptr);
    EXPECT_EQ(ui.find("lbl_late"), nullptr);
    auto late = engine::ui::Text::create("hi");
    late->setName("lbl_late");
    panel->addChild(late);
    EXPECT_EQ(ui.find("lbl_late"), late) << "a missing name is searched again on the next read";
    EXPECT_EQ(ui.label("lbl_late"), late);

    // Returns the text of the ScriptError, or an empty string if nothing was thrown. An empty text
    // does not contain the widget's name, so a read that wrongly succeeds fails the expectation
    // too.
    auto message = [&](auto&& read) -> std::string {
        try {
            read();
        } catch (const game::ScriptError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_NE(message([&] { ui.button("btn_none"); }).find("btn_none"), std::string::npos);
    EXPECT_NE(message([&] { ui.label("btn_x"); }).find("btn_x"), std::string::npos) << "wrong kind";

    // The free function gives null for a null root where the delegate's typed reads throw.
    EXPECT_EQ(game::ui_(root, "lbl_late"), late);
    EXPECT_EQ(game::ui_(nullptr, "lbl_late"), nullptr);
    EXPECT_FALSE(game::ui_delegate(nullptr).has_value());
    ASSERT_TRUE(game::ui_delegate(root).has_value());
    // A new delegate has kept nothing yet, so it finds the button by its present name.
    EXPECT_EQ(game::ui_delegate(root)->button("renamed"), btn);
}

TEST(ClickListener, SoundFollowsTheStoredSwitchAtEveryClickAndPlaysBeforeTheFunction) {
    // The sound has three forms: none given plays main.mp3, "0" keeps the click silent, and
    // another name picks that file in res/sound. The stored switch wins over all three, and an
    // empty switch counts as off.
    struct Case {
        const char* effect;
        std::optional<std::string> sound;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"1", std::nullopt, {"res/sound/main.mp3"}},
        {"1", "coin", {"res/sound/coin.mp3"}},
        {"1", "0", {}},
        {"0", std::nullopt, {}},
        {"0", "coin", {}},
        {"", std::nullopt, {}},
    };
    // The cases share one button. Each new listener has to take the place of the last: the coin
    // case must not play main.mp3 as well, and the earlier function refers to locals that are gone
    // by then.
    Shell s;
    auto btn = s.button("btn_test", {320, 480});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("effect=") + c.effect + " sound=" + c.sound.value_or("(none)"));
        int runs = 0;
        // 99 is a count that no case produces, so it remains visible if the function does not run.
        std::size_t effectsBefore = 99;
        game::ui_add_click_listener(
            s.c(), btn,
            [&](Widget& w, TouchEventType type) {
                ++runs;
                effectsBefore = s.tc.audio().effects().size();
                EXPECT_EQ(&w, btn.get());
                EXPECT_EQ(type, TouchEventType::Ended);
            },
            c.sound);
        // The switch is stored after the listener was added, which shows that it is read at the
        // click and not when the listener is made.
        s.tc.store().setStringForKey("effect", c.effect);
        s.tc.audio().clear();
        s.tc.tap("btn_test");
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(s.tc.audio().effects(), c.played);
        EXPECT_EQ(effectsBefore, c.played.size()) << "the sound plays before the function";
    }
}

TEST(ClickListener, ReleaseOutsideDoesNotClickAndErrorsGoToTheTrap) {
    Shell s;
    auto btn = s.button("btn_test", {320, 480});
    int runs = 0;
    game::ui_add_click_listener(s.c(), btn, [&](Widget&, TouchEventType) {
        ++runs;
        throw game::ScriptError("click handler failed");
    });
    // The touch starts on the button and ends well below it, so neither the function nor the click
    // sound may run.
    s.touch({320, 480}, {{320, 300}}, {320, 200});
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(s.tc.audio().effects().empty());

    s.tc.tap("btn_test");  // must not unwind through the frame loop
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(s.tc.logged("ERROR: click handler failed"));
}

// Turns either form of the result into text, so that codes and points can be compared in one list:
// 0 becomes "0", and the point (307, 300) becomes "(307,300)".
std::string describe(const game::SlideResult& r) {
    if (auto* code = std::get_if<int>(&r)) return std::to_string(*code);
    auto p = std::get<Vec2>(r);
    return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

TEST(SlideListener, ReportsSlidesOffTheButtonAndTapsThatWanderLessThanEightPoints) {
    // Touches are given in scene coordinates, while a tap is reported in those of the area: (327,
    // 310) less the area's (20, 10) gives (307, 300). In the scene the button covers 270..370 x
    // 260..360, so a move to y 260 lies on its edge and already counts as a slide. The 8-point tap
    // moves in two steps of 4, so the distance counts from the start. In these cases 0 stands for
    // up and 1 for right or down, reported for each move off the button and not again at the end.
    struct Case {
        const char* what;
        Vec2 began;
        std::vector<Vec2> moves;
        Vec2 ended;
        std::vector<std::string> reported;
    };
    // The button covers 250..350 x 250..350 of the area, which sits at (20, 10).
    const Case cases[] = {
        {"tap wandering 7 points", {320, 310}, {{327, 310}}, {327, 310}, {"(307,300)"}},
        {"tap wandering 8 points", {320, 310}, {{324, 310}, {328, 310}}, {328, 310}, {}},
        {"slide up", {320, 310}, {{320, 400}, {320, 420}}, {320, 420}, {"0", "0"}},
        {"slide right", {320, 310}, {{400, 310}}, {400, 310}, {"1"}},
        {"slide down to the bottom edge", {320, 310}, {{320, 260}}, {320, 260}, {"1"}},
        {"start outside the button", {100, 100}, {{100, 500}}, {100, 500}, {}},
        {"tap outside the button", {100, 100}, {}, {100, 100}, {"(80,90)"}},
    };
    Shell s;
    auto area = engine::ui::Layout::create();
    area->setContentSize({600, 900});
    area->setPosition(20, 10);
    s.scene->addChild(area);
    auto btn = engine::ui::Widget::create();
    btn->setContentSize({100, 100});
    btn->setPosition(300, 300);
    area->addChild(btn);

    std::vector<std::string> got;
    // The returned id is the handle for removing the listener at the end of the test.
    auto id =
        game::ui_add_click_listener2(s.c(), area, btn, [&](const game::SlideResult& r) { got.push_back(describe(r)); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        got.clear();
        auto& t = s.tc.engine().touches();
        t.touchBegan(1, c.began);
        s.tc.frame();
        for (auto p : c.moves) {
            t.touchMoved(1, p);
            s.tc.frame();
        }
        t.touchEnded(1, c.ended);
        s.tc.frame();
        EXPECT_EQ(got, c.reported);
    }

    // Without the listener a plain tap on the button, which would have reported a point, must give
    // nothing.
    s.tc.engine().touches().removeListener(id);
    got.clear();
    s.touch({320, 310}, {}, {320, 310});
    EXPECT_TRUE(got.empty()) << "a removed listener reports nothing";
}

TEST(PushToTalk, PressMutesAndRecordsReleaseRestoresAndStops) {
    Shell s;
    auto btn = s.button("btn_say", {320, 480});
    // The music switch exists twice, in the store and in the configuration of the game UI, and
    // both are set so that the music counts as on.
    s.tc.store().setStringForKey("music", "1");
    s.c().gameUI().configure.music = 1;
    std::vector<int> got;
    game::ui_add_click_listener3(s.c(), btn, [&](int v) { got.push_back(v); });
    auto& gotye = s.c().gotye();
    // Cleared first, so that the true read after the press can only come from the press.
    gotye.doSend = false;

    auto& t = s.tc.engine().touches();
    // Clearing here makes the first recorded call the one caused by the press: the music stops
    // before other audio calls.
    s.tc.audio().clear();
    t.touchBegan(1, {320, 480});
    s.tc.frame();
    EXPECT_EQ(got, std::vector<int>{1});
    EXPECT_TRUE(gotye.doSend);
    EXPECT_EQ(s.tc.voice().calls(), std::vector<std::string>{"startTalk"});
    ASSERT_FALSE(s.tc.audio().calls().empty());
    EXPECT_EQ(s.tc.audio().calls().front().op, "stopBackgroundMusic");

    s.tc.audio().clear();
    t.touchEnded(1, {320, 480});
    s.tc.frame();
    EXPECT_EQ(got, (std::vector<int>{1, 0}));
    // The voice calls are not cleared between the steps, so the list holds the press and the
    // release.
    EXPECT_EQ(s.tc.voice().calls(), (std::vector<std::string>{"startTalk", "stopTalk false"}));
    ASSERT_FALSE(s.tc.audio().calls().empty());
    EXPECT_EQ(s.tc.audio().calls().front().op, "playBackgroundMusic");
    EXPECT_EQ(s.tc.audio().calls().front().path, "res/sound/bg2.mp3");

    // Music off: pressing leaves the music alone, releasing keeps it off; a
    // release off the button is not this handler's business.
    s.tc.store().setStringForKey("music", "0");
    s.c().gameUI().configure.music = 0;
    got.clear();
    s.tc.audio().clear();
    // Dragged off the button, the touch reports its press but no release.
    s.touch({320, 480}, {{320, 700}}, {320, 700});
    EXPECT_EQ(got, std::vector<int>{1});
    for (const auto& call : s.tc.audio().calls()) EXPECT_NE(call.op, "playBackgroundMusic");
    for (const auto& call : s.tc.audio().calls()) EXPECT_NE(call.op, "stopBackgroundMusic");
    got.clear();
    s.touch({320, 480}, {}, {320, 480});
    EXPECT_EQ(got, (std::vector<int>{1, 0}));
    for (const auto& call : s.tc.audio().calls()) EXPECT_NE(call.op, "playBackgroundMusic");

    // The stored switch must read as the number 1, not merely round down to it.
    s.tc.store().setStringForKey("music", "1.5");
    s.c().gameUI().configure.music = 1;
    s.tc.audio().clear();
    s.touch({320, 480}, {}, {320, 480});
    // With the stored "1.5" the music must stay off after the release, although the configuration
    // of the game UI says 1.
    for (const auto& call : s.tc.audio().calls()) EXPECT_NE(call.op, "playBackgroundMusic");
}

// The limit itself is already cut: 1024 bytes are printed whole and still get the suffix, with 0
// bytes left over. For 1500 bytes the first 1024 are kept and 1500 - 1024 = 476 are counted.
TEST(SafePrint, CutsTextsOf1024BytesOrMore) {
    struct Case {
        std::size_t length;
        std::string suffix;
    };
    const Case cases[] = {{1023, ""}, {1024, " ...and more 0bytes"}, {1500, " ...and more 476bytes"}};
    Shell s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        game::safe_print(text);
        ASSERT_FALSE(s.tc.log().empty());
        EXPECT_EQ(s.tc.log().back(), std::string(std::min<std::size_t>(c.length, 1024), 'x') + c.suffix);
    }
}

TEST(RichTextRun, DefaultsToSize25BlackInTheFontOfConfig) {
    // The cast gives null for another kind of element, which the assertion catches before the text
    // is read.
    auto plain = std::dynamic_pointer_cast<engine::ui::RichElementText>(game::RTE("hello"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getText(), "hello");
    EXPECT_EQ(plain->getFontSize(), 25);
    EXPECT_EQ(plain->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(plain->getFontName(), game::Config::font);
    // The literal name is checked next to the constant, so a change of the configured font is
    // noticed here.
    EXPECT_EQ(plain->getFontName(), "Calibri");
    EXPECT_EQ(plain->getTag(), 1);
    EXPECT_EQ(plain->getOpacity(), 255);

    auto styled = std::dynamic_pointer_cast<engine::ui::RichElementText>(game::RTE("x", 30, {255, 255, 255}));
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->getFontSize(), 30);
    EXPECT_EQ(styled->getColor(), (engine::Color3B{255, 255, 255}));

    // Every alert message is white, size 25, in the same font.
    auto alert = std::dynamic_pointer_cast<engine::ui::RichElementText>(game::alertText("Sure?"));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->getFontSize(), 25);
    EXPECT_EQ(alert->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(alert->getFontName(), game::Config::font);
}

TEST(QueryValue, EncodesOnlyWhatAQueryValueCannotHold) {
    // Commas, colons and slashes go out as written, because the server lists and addresses are
    // sent with them. The characters that would end or split a value are encoded, and so is the
    // percent sign itself. A space becomes %20 and not a plus, and a character outside ASCII is
    // encoded byte by byte: the two UTF-8 bytes C3 A9 give %C3%A9.
    struct Case {
        const char* value;
        const char* sent;
    };
    const Case cases[] = {
        {"0,0,0", "0,0,0"},
        {"12,5,7", "12,5,7"},
        {"3.4.0", "3.4.0"},
        {"a-b_c~d", "a-b_c~d"},
        {"http://x/y", "http://x/y"},
        {"a&b=c", "a%26b%3Dc"},
        {"one two+three", "one%20two%2Bthree"},
        {"50%#", "50%25%23"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::urlQueryValue(c.value), c.sent) << c.value;
}

TEST(AppHelpers, ClockExitAndDownloadDirectory) {
    {
        // This Shell has its own scope, because its engine has ended by the end of the block and
        // cannot serve the cases below.
        Shell s;
        s.tc.clock().setWallTime(1700000000.25);
        EXPECT_DOUBLE_EQ(game::getSystemTime(s.c()), 1700000000.25);
        EXPECT_FALSE(s.tc.engine().isEnded());
        game::doExitApplication(s.c());
        EXPECT_TRUE(s.tc.engine().isEnded());
    }
    // On Linux and Android the function deletes the directory itself. On iPhone and iPad it leaves
    // the files alone and makes one call to the native side instead.
    struct Case {
        engine::TargetPlatform platform;
        bool removedHere;
    };
    for (const Case& c : {Case{engine::TargetPlatform::Linux, true}, Case{engine::TargetPlatform::Android, true},
                          Case{engine::TargetPlatform::IPhone, false}, Case{engine::TargetPlatform::IPad, false}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        Shell s({640, 960}, c.platform);
        s.c().targetPlatform = c.platform;
        std::string dir = game::downloadDir(s.c());
        EXPECT_EQ(std::filesystem::path(dir), s.tc.writableDir() / "download");
        // A file in a subdirectory makes sure that the deletion covers the whole tree; removing
        // just an empty directory would not be enough.
        std::filesystem::create_directories(std::filesystem::path(dir) / "res");
        std::ofstream(std::filesystem::path(dir) / "res" / "a.txt") << "x";
        game::deleteDownloadDir2(s.c(), dir);
        EXPECT_EQ(std::filesystem::exists(dir), !c.removedHere);
        EXPECT_EQ(s.tc.native().callsTo("MyPlatform.deleteTmpDir").size(), c.removedHere ? 0u : 1u);
    }
}

}  // namespace
