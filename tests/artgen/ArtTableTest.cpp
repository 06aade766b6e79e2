// The committed art set is what the table draws: a row changed without
// running scripts/make-art, or a picture edited by hand, shows here.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/ui/BMFont.h"
#include "engine/ui/Utf8.h"
#include "tools/artgen/Art.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = IDLE_RESOURCE_ROOT;

// Both tests share this one cache, built on the first call. Its resolver looks a font name up
// below kRoot and returns an empty string when no regular file has that name.
engine::ui::FontCache& repositoryFonts() {
    static engine::ui::FontCache fonts([](const std::string& name) {
        fs::path p = kRoot / name;
        return fs::is_regular_file(p) ? p.string() : std::string();
    });
    return fonts;
}

TEST(ArtTable, EveryRowIsCommittedAsTheTableDrawsIt) {
    engine::ui::FontCache& fonts = repositoryFonts();
    if (fonts.isEstimating()) GTEST_SKIP() << "no SDL_ttf: labels cannot be drawn";
    std::set<std::string> paths;
    for (const artgen::ArtRow& row : artgen::artTable()) {
        SCOPED_TRACE(row.path);
        EXPECT_TRUE(paths.insert(row.path).second) << "two rows draw one file";
        // An ASSERT inside the loop ends the whole test, so later rows go unchecked until this one
        // passes; a failed EXPECT lets the loop go on.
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
        // Compared as a bool, so that a mismatch prints the sentence here and not the pixel
        // values.
        EXPECT_TRUE(committed->pixels == drawn.pixels) << "the picture differs from what the table draws";
    }
}

// A bitmap font's glyph file is committed as drawn, the engine's reader takes
// it, and every character of the row has a glyph that lies on its page.
TEST(ArtTable, BitmapFontsHoldEveryCharacterOnTheirPage) {
    engine::ui::FontCache& fonts = repositoryFonts();
    if (fonts.isEstimating()) GTEST_SKIP() << "no SDL_ttf: glyphs cannot be drawn";
    std::set<std::string> looks;
    for (const artgen::ArtRow& row : artgen::artTable()) {
        if (row.theme != artgen::Theme::BitmapFont) continue;
        SCOPED_TRACE(row.path);
        // The key is the last digit of the variant and the colour: variants 2 and 12, both in
        // 255,0,0, give "2/255,0,0" twice, and the second insert fails.
        EXPECT_TRUE(looks.insert(std::to_string(row.variant % 10) + "/" + std::to_string(row.colour.r) + "," +
                                 std::to_string(row.colour.g) + "," + std::to_string(row.colour.b))
                        .second)
            << "two fonts share a face and a colour";
        const std::string fntName = artgen::fntPathOf(row);
        // Binary mode keeps line endings as they are on disk, since the text is compared byte for
        // byte.
        std::ifstream in(kRoot / fntName, std::ios::binary);
        ASSERT_TRUE(in) << "run scripts/make-art";
        std::stringstream text;
        text << in.rdbuf();
        const artgen::BitmapFontFiles drawn = artgen::bitmapFont(row, fonts);
        EXPECT_EQ(text.str(), drawn.fnt) << "the glyph file differs from what the table makes";
        auto font = engine::ui::parseBMFont(text.str(), fntName);
        ASSERT_TRUE(font);
        // Exactly one page is allowed, and its name must equal the row's path.
        ASSERT_EQ(font->pages, std::vector<std::string>{row.path});
        EXPECT_GT(font->lineHeight, 0);
        // The loop has no step of its own: next() moves pos past the character it decodes, so a
        // three-byte character advances it by 3.
        for (std::size_t pos = 0; pos < row.label.size();) {
            const char32_t cp = engine::ui::utf8::next(row.label, pos);
            auto g = font->glyphs.find(cp);
            ASSERT_NE(g, font->glyphs.end()) << "no glyph for U+" << std::hex << static_cast<unsigned>(cp);
            EXPECT_GT(g->second.xAdvance, 0);
            // Touching the edge is allowed: on a page 256 wide, a glyph at x 240 that is 16 wide
            // ends at 256 and passes.
            EXPECT_LE(g->second.rect.maxX(), static_cast<float>(row.width));
            EXPECT_LE(g->second.rect.maxY(), static_cast<float>(row.height));
        }
    }
    // Without a single bitmap font row the loop would check nothing and the test would pass.
    EXPECT_FALSE(looks.empty());
}

}  // namespace
