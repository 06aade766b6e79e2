#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/TouchDispatcher.h"

namespace uitest {

// Resource names resolve against the repository, as in the packaged game.
inline std::string resolveResource(const std::string& name) {
    std::filesystem::path p = std::filesystem::path(IDLE_RESOURCE_ROOT) / name;
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

// The font cache and assets widgets measure with, plus a scene to touch.
struct UiFixture : ::testing::Test {
    engine::ui::FontCache fonts{resolveResource};
    engine::ui::Assets assets{resolveResource};
    engine::ScenePtr scene = engine::Scene::create();
    engine::ui::TouchDispatcher touches;

    void tap(engine::Vec2 p) {
        touches.touchBegan(1, p);
        touches.touchEnded(1, p);
        touches.dispatch(*scene);
    }
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        touches.touchBegan(1, from);
        for (int i = 1; i <= steps; ++i) touches.touchMoved(1, from + (to - from) * (static_cast<float>(i) / steps));
        touches.dispatch(*scene);
    }
    void release(engine::Vec2 p) {
        touches.touchEnded(1, p);
        touches.dispatch(*scene);
    }
};

}  // namespace uitest
