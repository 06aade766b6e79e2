/*
 * Turns one line of text into a straight-alpha RGBA image. rasterLine gets the line's spans from
 * the font cache, sizes the image from their widths, then moves a pen along them, rendering each
 * with SDL_ttf and laying it down with composite. An outline adds an earlier pass over the same
 * spans. Opacity is left to the end, once both passes are merged.
 */
#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::render {
namespace {

// Caps each side of the image; composite drops whatever falls outside, so a longer line is cut
// off.
constexpr int kMaxLinePixels = 8192;

// Straight-alpha "over" of an SDL surface (any format) onto the image at (x, y).
void composite(RgbaImage& dst, SDL_Surface* src, int x, int y) {
    // Gives bytes in R, G, B, A order whatever the source format. The copy is freed here; src
    // stays the caller's.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        int dy = y + row;
        if (dy < 0 || dy >= dst.height) continue;
        const auto* in = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(row) * s->pitch;
        for (int col = 0; col < s->w; ++col) {
            int dx = x + col;
            if (dx < 0 || dx >= dst.width) continue;
            const std::uint8_t* p = in + col * 4;
            std::uint8_t* d = dst.pixels.data() + (static_cast<std::size_t>(dy) * dst.width + dx) * 4;
            float a = p[3] / 255.0f, da = d[3] / 255.0f;
            float outA = a + da * (1 - a);
            // Both pixels are fully transparent: nothing to mix, and the division below would be
            // by zero.
            if (outA <= 0) continue;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(std::lround((p[c] * a + d[c] * da * (1 - a)) / outA));
            d[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

std::optional<TextLineImage> rasterLine(ui::FontCache& fonts, std::string_view line, const TextStyle& style,
                                        float lineHeight) {
    if (line.empty() || fonts.isEstimating()) return std::nullopt;
    ui::FontFace mainFace = ui::FontCache::faceFor(style.font);
    TTF_Font* main = fonts.font(mainFace, style.size);
    if (!main) return std::nullopt;
    std::vector<ui::TextSpan> spans = fonts.spans(line, style.font, style.size);
    float width = 0;
    for (const auto& s : spans) width += s.width;
    // Rounded up to whole pixels, and also the outline width given to SDL_ttf: 1.5 draws as 2.
    const int pad = style.outline > 0 ? static_cast<int>(std::ceil(style.outline)) : 0;
    TextLineImage out;
    out.pad = pad;
    // One spare column beyond the rounded width: 40.2 with a pad of 2 gives 41 + 4 + 1 = 46.
    out.image.width = std::clamp(static_cast<int>(std::ceil(width)) + 2 * pad + 1, 1, kMaxLinePixels);
    out.image.height = std::clamp(static_cast<int>(std::ceil(std::max(lineHeight, 1.0f))) + 2 * pad, 1, kMaxLinePixels);
    out.image.pixels.assign(static_cast<std::size_t>(out.image.width) * out.image.height * 4, 0);

    // Centres the main face in the line box; the other faces share its baseline. With line height
    // 30, font height 24, ascent 19 and pad 2 this is 2 + 3 + 19 = 24.
    const int baseline =
        pad + static_cast<int>(std::lround((lineHeight - TTF_FontHeight(main)) / 2)) + TTF_FontAscent(main);
    // Outline first, the text over it.
    for (int pass = pad > 0 ? 0 : 1; pass < 2; ++pass) {
        bool outline = pass == 0;
        Color4B c = outline ? style.outlineColour : style.colour;
        // Opaque for now: translucent letters would let the outline beneath them show through.
        SDL_Color colour{c.r, c.g, c.b, 255};
        float pen = static_cast<float>(pad);
        for (const auto& span : spans) {
            TTF_Font* f = fonts.font(span.face, style.size);
            if (f && !span.text.empty()) {
                // The plain ascent places both passes: an outline raises the
                // font's reported ascent, but its glyphs only grow by the
                // outline on each side.
                const int ascent = TTF_FontAscent(f);
                if (outline) TTF_SetFontOutline(f, pad);
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, span.text.c_str(), colour)) {
                    // The outlined surface is larger by pad on each side, so it starts that much
                    // further left and up to sit around the letters.
                    int shift = outline ? -pad : 0;
                    composite(out.image, s, static_cast<int>(std::lround(pen)) + shift, baseline - ascent + shift);
                    SDL_FreeSurface(s);
                }
                // The font belongs to the cache and keeps its outline setting, so it must be reset
                // before the text pass or another user gets it.
                if (outline) TTF_SetFontOutline(f, 0);
            }
            // Moves on even when a span could not be rendered, so later ones keep their places.
            // The pen stays fractional and is rounded only when placing, so errors do not add up.
            pen += span.width;
        }
    }
    // The text's own alpha applies to the whole line, outline included.
    if (style.colour.a != 255)
        for (std::size_t i = 3; i < out.image.pixels.size(); i += 4)
            out.image.pixels[i] = static_cast<std::uint8_t>(out.image.pixels[i] * style.colour.a / 255);
    return out;
}

}  // namespace engine::render
