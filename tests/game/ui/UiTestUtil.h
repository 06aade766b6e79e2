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

// The texts of a rich text's text runs, joined by "|".
inline std::string runsText(const engine::ui::RichText& r) {
    std::string out;
    for (const auto& e : r.getElements()) {
        auto t = std::dynamic_pointer_cast<engine::ui::RichElementText>(e);
        if (!t) continue;
        if (!out.empty()) out += "|";
        out += t->getText();
    }
    return out;
}

// The first rich text below a widget (depth-first), or null.
inline std::shared_ptr<engine::ui::RichText> richTextIn(const engine::NodePtr& parent) {
    if (!parent) return nullptr;
    for (const auto& c : parent->getChildren()) {
        if (auto r = std::dynamic_pointer_cast<engine::ui::RichText>(c)) return r;
        if (auto r = richTextIn(c)) return r;
    }
    return nullptr;
}

}  // namespace uitest
