#pragma once
// One line of text drawn by SDL_ttf into RGBA pixels, with the face
// fallback of the font cache (symbols from DejaVu) and an optional outline.

#include <optional>
#include <string_view>

#include "engine/render/Png.h"
#include "engine/ui/Font.h"

namespace engine::render {

struct TextStyle {
    std::string_view font;  // "" = the game face
    float size = 20;
    Color4B colour{255, 255, 255, 255};
    float outline = 0;  // pixels; 0 = none
    Color4B outlineColour{0, 0, 0, 255};
};

struct TextLineImage {
    RgbaImage image;
    // The image reaches this far past the line box on every side (the outline).
    int pad = 0;
};

// The line box is as wide as the text and `lineHeight` tall; the face sits
// centred in it. nullopt for an empty line, or when fonts are estimated.
std::optional<TextLineImage> rasterLine(ui::FontCache& fonts, std::string_view line, const TextStyle& style,
                                        float lineHeight);

}  // namespace engine::render
