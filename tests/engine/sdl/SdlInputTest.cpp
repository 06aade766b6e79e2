#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/sdl/SdlInput.h"
#include "engine/ui/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"

namespace {

using namespace engine;
using namespace engine::ui;

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event window(Uint8 event) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// A 768 x 1024 window showing the 640 x 960 design letterboxed (scale 16/15).
struct InputTest : ::testing::Test {
    Assets assets;
    ScenePtr scene = Scene::create();
    TouchDispatcher touches;
    std::vector<std::string> calls;
    SdlInput input{{[this] { calls.push_back("back"); }, [this] { calls.push_back("background"); },
                    [this] { calls.push_back("foreground"); }, [this] { calls.push_back("quit"); },
                    [] { return std::string("PASTE\nsecond line"); }}};
    Size windowSize{768, 1024};
    render::Viewport vp = render::Viewport::fit({640, 960}, 768, 1024);
    std::shared_ptr<Button> button = Button::create();
    std::vector<TouchEventType> events;

    InputTest() {
        button->setContentSize({100, 60});
        button->setPosition(100, 100);  // covers points (50..150, 70..130)
        button->addTouchEventListener([this](Widget&, TouchEventType t) { events.push_back(t); });
        scene->addChild(button);
        scene->onEnter();
    }
    void send(const SDL_Event& e) { input.handle(e, vp, windowSize, touches); }
    // The window pixel showing a point.
    Vec2 pixelOf(Vec2 p) const { return vp.toPixels(p); }
};

TEST_F(InputTest, MouseClicksBecomeTouchesInPointsThroughTheLetterbox) {
    Vec2 on = pixelOf({100, 100});
    send(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(on.x), static_cast<int>(on.y)));
    send(mouse(SDL_MOUSEMOTION, static_cast<int>(on.x) + 3, static_cast<int>(on.y)));
    send(mouse(SDL_MOUSEBUTTONUP, static_cast<int>(on.x) + 3, static_cast<int>(on.y)));
    touches.dispatch(*scene);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), TouchEventType::Began);
    EXPECT_EQ(events.back(), TouchEventType::Ended);

    // Same pixel without the letterbox scale would miss: (30, 1000) is point (~-4, ~22) here.
    events.clear();
    send(mouse(SDL_MOUSEBUTTONDOWN, 30, 1000));
    send(mouse(SDL_MOUSEBUTTONUP, 30, 1000));
    touches.dispatch(*scene);
    EXPECT_TRUE(events.empty());

    // Motion without a pressed button, and SDL's mouse copies of fingers, are not touches.
    send(mouse(SDL_MOUSEMOTION, static_cast<int>(on.x), static_cast<int>(on.y)));
    send(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(on.x), static_cast<int>(on.y), SDL_TOUCH_MOUSEID));
    EXPECT_EQ(touches.pendingCount(), 0u);
}

TEST_F(InputTest, FingersAreScaledToTheWindowAndTrackedSeparately) {
    Vec2 on = pixelOf({100, 100});
    float fx = on.x / windowSize.width, fy = on.y / windowSize.height;
    send(finger(SDL_FINGERDOWN, fx, fy, 77));
    EXPECT_TRUE(input.touching());
    send(finger(SDL_FINGERDOWN, 0.9f, 0.1f, 78));
    send(finger(SDL_FINGERUP, 0.9f, 0.1f, 78));
    send(finger(SDL_FINGERUP, fx, fy, 77));
    send(finger(SDL_FINGERMOTION, fx, fy, 99));  // never went down: ignored
    EXPECT_FALSE(input.touching());
    EXPECT_EQ(touches.pendingCount(), 4u);
    touches.dispatch(*scene);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back(), TouchEventType::Ended);
}

TEST_F(InputTest, KeysAndWindowEventsReachTheEntryPointsAndTheFocusedField) {
    send(key(SDLK_ESCAPE));
    SDL_Event repeat = key(SDLK_ESCAPE);
    repeat.key.repeat = 1;
    send(repeat);
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_EQ(calls, (std::vector<std::string>{"back", "background", "foreground", "quit"}));

    auto field = TextField::create("name");
    scene->addChild(field);
    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ab\xC3\xA9");
    send(text);  // nobody has the keyboard: dropped
    EXPECT_EQ(field->getString(), "");
    ASSERT_TRUE(field->attachWithIME());
    send(text);
    send(key(SDLK_BACKSPACE));
    send(key(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(field->getString(), "abPASTE");
    send(key(SDLK_RETURN));
    EXPECT_FALSE(field->isAttached());
}

}  // namespace

namespace {

// The window opens at the largest scale, at most 1, that fits the usable
// area; whatever size it then has, a click maps through that letterbox, and
// a click one pixel into the bar beside the game area touches nothing.
TEST(WindowMapping, TheWholeAreaFitsAtEveryWindowSizeAndTheLetterboxEdgeIsExact) {
    struct Case {
        Size points;
        float usableW, usableH;  // the display's usable area
        float scale;             // the window's scale when it opens
        float windowW, windowH;  // the size it has when clicked (resized or not)
    } cases[] = {
        {{640, 960}, 1366, 741, 741.0f / 960, 494, 741},  // a laptop: shrunk to the height
        {{640, 960}, 1280, 720, 0.75f, 480, 720},
        {{640, 960}, 2560, 1400, 1, 640, 960},               // big enough: never enlarged
        {{768, 1024}, 1024, 700, 700.0f / 1024, 1200, 700},  // squat points, then widened by hand
        {{640, 960}, 0, 0, 1, 300, 900},                     // usable area unknown; a tall narrow window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points.width << "x" << c.points.height << " in " << c.usableW << "x"
                                          << c.usableH << ", window " << c.windowW << "x" << c.windowH);
        EXPECT_FLOAT_EQ(render::Viewport::windowScale(c.points, c.usableW, c.usableH), c.scale);
        render::Viewport vp = render::Viewport::fit(c.points, c.windowW, c.windowH);
        // The whole area is inside the window.
        Vec2 topLeft = vp.toPixels({0, c.points.height}), bottomRight = vp.toPixels({c.points.width, 0});
        EXPECT_GE(topLeft.x, -1e-3);
        EXPECT_GE(topLeft.y, -1e-3);
        EXPECT_LE(bottomRight.x, c.windowW + 1e-3);
        EXPECT_LE(bottomRight.y, c.windowH + 1e-3);

        // A 40-point button in the area's bottom-left corner.
        ScenePtr scene = Scene::create();
        auto b = Button::create();
        b->setContentSize({40, 40});
        b->setAnchorPoint({0, 0});
        int hits = 0;
        b->addTouchEventListener([&](Widget&, TouchEventType t) { hits += t == TouchEventType::Ended; });
        scene->addChild(b);
        scene->onEnter();
        TouchDispatcher touches;
        SdlInput input({});
        auto click = [&](float x, float y) {
            input.handle(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y)), vp,
                         {c.windowW, c.windowH}, touches);
            input.handle(mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y)), vp, {c.windowW, c.windowH},
                         touches);
            touches.dispatch(*scene);
        };
        Vec2 corner = vp.toPixels({0, 0});  // the area's bottom-left pixel edge
        float inside = std::ceil(corner.x), below = std::floor(corner.y) - 1;
        click(inside, below);
        EXPECT_EQ(hits, 1) << "a click on the first pixel column of the area";
        if (vp.offsetX >= 1) {
            click(inside - 1, below);
            EXPECT_EQ(hits, 1) << "a click in the bar beside the area";
        }
        if (vp.offsetY >= 1) {
            click(inside, std::floor(corner.y) + 1);
            EXPECT_EQ(hits, 1) << "a click in the bar below the area";
        }
    }
}

}  // namespace
