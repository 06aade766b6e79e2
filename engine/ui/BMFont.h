#pragma once
// Bitmap fonts in the common BMFont text format (.fnt): "common", "page",
// "char" and "kerning" lines. Only what measuring and drawing need.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

namespace engine::ui {

struct BMGlyph {
    Rect rect;  // in the page image, pixels from its top-left
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

struct BMFontData {
    float lineHeight = 0;
    float base = 0;
    std::vector<std::string> pages;  // image names, next to the .fnt file
    std::unordered_map<char32_t, BMGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kerning;

    // Pen advance of one line (no "\n").
    float lineWidth(std::string_view text) const;
};

// nullopt when the text is not a BMFont file (no "common" line or no glyph).
std::optional<BMFontData> parseBMFont(std::string_view text, const std::string& fntName);

}  // namespace engine::ui
