#pragma once
// A client on the headless engine of a TestClient, with an empty scene of its
// own: the shell's managers are driven directly, without the start-up flow
// and its pending requests in the way.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "src/Client.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestClient.h"

namespace uitest {

using json = nlohmann::json;
using testing_support::TestClient;
using testing_support::TestClientOptions;

struct Shell {
    explicit Shell(engine::Size win = {640, 960}, engine::TargetPlatform platform = engine::TargetPlatform::Linux)
        : tc(TestClientOptions{.winSize = win, .platform = platform, .start = false}) {
        scene = engine::Scene::create();
        tc.engine().director().runWithScene(scene);
        client = std::make_unique<game::Client>(tc.engine(), TestClientOptions::defaultSettings());
        tc.store().setStringForKey("effect", "1");
    }
    ~Shell() { client.reset(); }

    game::Client& c() { return *client; }
    // Frames until `seconds` have passed.
    void advance(double seconds) { tc.advance(seconds); }
    void touch(engine::Vec2 began, std::initializer_list<engine::Vec2> moves, engine::Vec2 ended) {
        auto& t = tc.engine().touches();
        t.touchBegan(1, began);
        tc.frame();
        for (auto p : moves) {
            t.touchMoved(1, p);
            tc.frame();
        }
        t.touchEnded(1, ended);
        tc.frame();
    }
    // A bare button of 100 x 50 centred at `at` on the scene.
    std::shared_ptr<engine::ui::Button> button(const std::string& name, engine::Vec2 at) {
        auto b = engine::ui::Button::create();
        b->setName(name);
        b->setContentSize({100, 50});
        b->setPosition(at);
        scene->addChild(b);
        return b;
    }

    TestClient tc;
    engine::ScenePtr scene;
    std::unique_ptr<game::Client> client;
};

using testing_support::richTextIn;
using testing_support::runsText;

}  // namespace uitest
