#pragma once
// The window as the player sees it, drawn to a PNG under the test's
// temporary directory and recorded as a test property.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Png.h"
#include "engine/render/Screenshot.h"
#include "tests/support/TestClient.h"

namespace uitest {

inline std::string picture(testing_support::TestClient& tc, const std::string& name) {
    auto& e = tc.engine();
    auto image = engine::render::renderToImage(
        e.director().getRunningScene().get(), e.director().getWinSize(),
        [&](const std::string& n) { return e.files().fullPathForFilename(n); }, e.fonts());
    auto out = std::filesystem::path(::testing::TempDir()) / name;
    EXPECT_EQ(engine::render::writePng(out, image), "");
    ::testing::Test::RecordProperty(name, out.string());
    return out.string();
}

}  // namespace uitest
