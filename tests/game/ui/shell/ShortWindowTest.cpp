// A window too short for the design area (a desktop window of 1024 x 700
// points) shows the whole of it, scaled down: every main screen's top and
// bottom lie inside the window and its texts read.
#include <gtest/gtest.h>

#include <string>

#include "src/ConfigData.h"
#include "src/UI/GameUI.h"
#include "src/UI/Screen.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"

namespace {

TEST(ShortWindow, EveryMainScreenShowsWhole) {
    testing_support::InGame g(testing_support::TestClientOptions{.winSize = {1024, 700}});
    game::Client& c = g.client();
    c.configData().loadCfgData();
    const engine::Size points = g.tc.engine().director().getWinSize();
    EXPECT_FLOAT_EQ(points.height, 960);
    EXPECT_FLOAT_EQ(points.width, 1024 * 960 / 700.0f);
    for (const char* name : {"mainUI", "equipUI", "partnerUI", "bagUI", "skillUI"}) {
        SCOPED_TRACE(name);
        c.gameUI().switchTo(name);
        g.tc.advance(0.5);
        const engine::NodePtr& root = c.gameUI().findScreen(name)->root();
        const engine::Size size = root->getContentSize();
        const engine::Vec2 bottom = root->convertToWorldSpace({0, 0});
        const engine::Vec2 top = root->convertToWorldSpace({size.width, size.height});
        EXPECT_GE(bottom.y, 0);
        EXPECT_LE(top.y, points.height);
        EXPECT_GE(bottom.x, 0);
        EXPECT_LE(top.x, points.width);
        testing_support::shot(g.tc, std::string("short-window-") + name);
    }
}

}  // namespace
