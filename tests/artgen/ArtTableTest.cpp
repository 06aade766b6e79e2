// The committed art set is what the table draws: a row changed without
// running scripts/make-art, or a picture edited by hand, shows here.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tools/artgen/Art.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = IDLE_RESOURCE_ROOT;

TEST(ArtTable, EveryRowIsCommittedAsTheTableDrawsIt) {
    engine::ui::FontCache fonts([](const std::string& name) {
        fs::path p = kRoot / name;
        return fs::is_regular_file(p) ? p.string() : std::string();
    });
    if (fonts.isEstimating()) GTEST_SKIP() << "no SDL_ttf: labels cannot be drawn";
    std::set<std::string> paths;
    for (const artgen::ArtRow& row : artgen::artTable()) {
        SCOPED_TRACE(row.path);
        EXPECT_TRUE(paths.insert(row.path).second) << "two rows draw one file";
        ASSERT_GT(row.width, 0);
        ASSERT_GT(row.height, 0);
        const fs::path file = kRoot / row.path;
        ASSERT_TRUE(fs::is_regular_file(file)) << "run scripts/make-art";
        if (file.extension() == ".jpg") {
            // Lossy: only its size is held to the row.
            SDL_Surface* s = IMG_Load(file.c_str());
            ASSERT_TRUE(s);
            EXPECT_EQ(s->w, row.width);
            EXPECT_EQ(s->h, row.height);
            SDL_FreeSurface(s);
            continue;
        }
        auto committed = engine::render::readPng(file);
        ASSERT_TRUE(committed);
        engine::render::RgbaImage drawn = artgen::paint(row, fonts);
        EXPECT_EQ(committed->width, drawn.width);
        EXPECT_EQ(committed->height, drawn.height);
        EXPECT_TRUE(committed->pixels == drawn.pixels) << "the picture differs from what the table draws";
    }
}

}  // namespace
