// Bitmap fonts: each character of the row drawn with a face of the font
// cache, outlined dark and filled with a gradient of the row's colour, packed
// in one line on the page, and described in the BMFont text format.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Utf8.h"
#include "tools/artgen/Art.h"

namespace artgen {
namespace {

constexpr int kOutline = 3;
constexpr int kSpacing = 2;  // between glyphs on the page

// Coverage of one rendering of a glyph, in a cell whose origin is the pen at
// the line's top; the outline pass reaches kOutline past it on every side.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha;
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[static_cast<std::size_t>(y) * width + x];
    }
};

Mask render(TTF_Font* font, const std::string& glyph, int outline) {
    Mask m;
    TTF_SetFontOutline(font, outline);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, glyph.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (!s) return m;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return m;
    m.width = rgba->w;
    m.height = rgba->h;
    m.alpha.resize(static_cast<std::size_t>(m.width) * m.height);
    SDL_LockSurface(rgba);
    for (int y = 0; y < m.height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        for (int x = 0; x < m.width; ++x) m.alpha[static_cast<std::size_t>(y) * m.width + x] = row[x * 4 + 3] / 255.0f;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return m;
}

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// The largest whole size whose outlined line fits the page's height.
int fittingSize(engine::ui::FontCache& fonts, engine::ui::FontFace face, int height) {
    for (int size = height; size > 4; --size)
        if (TTF_Font* f = fonts.font(face, static_cast<float>(size)); f && TTF_FontHeight(f) + 2 * kOutline <= height)
            return size;
    return 0;
}

}  // namespace

std::string fntPathOf(const ArtRow& row) { return row.path.substr(0, row.path.rfind('.')) + ".fnt"; }

BitmapFontFiles bitmapFont(const ArtRow& row, engine::ui::FontCache& fonts) {
    BitmapFontFiles out;
    RgbaImage& page = out.page;
    page.width = row.width;
    page.height = row.height;
    page.pixels.assign(static_cast<std::size_t>(row.width) * row.height * 4, 0);

    const auto face = static_cast<engine::ui::FontFace>(std::clamp(row.variant % 10, 0, 3));
    const int size = fittingSize(fonts, face, row.height);
    TTF_Font* font = size ? fonts.font(face, static_cast<float>(size)) : nullptr;
    if (!font) return out;
    // The cache's font is shared: a slant is set for this font only.
    struct Slant {
        TTF_Font* font;
        explicit Slant(TTF_Font* f, bool on) : font(on ? f : nullptr) {
            if (font) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        }
        ~Slant() {
            if (font) TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
        }
    } slant(font, row.variant >= 10);
    const int lineHeight = TTF_FontHeight(font) + 2 * kOutline;
    const int base = TTF_FontAscent(font) + kOutline;
    const std::string file = row.path.substr(row.path.rfind('/') + 1);
    std::string chars;
    int count = 0;

    const float top[3] = {row.colour.r + (255 - row.colour.r) * 0.55f, row.colour.g + (255 - row.colour.g) * 0.55f,
                          row.colour.b + (255 - row.colour.b) * 0.55f};
    const float bottom[3] = {row.colour.r * 0.8f, row.colour.g * 0.8f, row.colour.b * 0.8f};
    const float rim[3] = {row.colour.r * 0.22f, row.colour.g * 0.22f, row.colour.b * 0.22f};
    int penX = 0;
    for (std::size_t pos = 0; pos < row.label.size();) {
        const std::size_t start = pos;
        const char32_t cp = engine::ui::utf8::next(row.label, pos);
        const std::string glyph = row.label.substr(start, pos - start);
        int advance = 0;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
            continue;
        const Mask fill = render(font, glyph, 0);
        const Mask edge = render(font, glyph, kOutline);
        // The outlined cell is kOutline larger on every side than the plain one.
        const int w = std::max(edge.width, fill.width + 2 * kOutline);
        if (penX + w > page.width) break;  // the page is too narrow: the test over the table shows it
        for (int y = 0; y < lineHeight && y < page.height; ++y)
            for (int x = 0; x < w; ++x) {
                const float e = edge.at(x, y), f = fill.at(x - kOutline, y - kOutline);
                const float a = f + e * (1 - f);
                if (a <= 0) continue;
                const float t = static_cast<float>(y) / static_cast<float>(lineHeight);
                std::uint8_t* d = page.pixels.data() + (static_cast<std::size_t>(y) * page.width + penX + x) * 4;
                for (int c = 0; c < 3; ++c) {
                    const float body = top[c] + (bottom[c] - top[c]) * t;
                    d[c] = channel((body * f + rim[c] * e * (1 - f)) / a);
                }
                d[3] = channel(a * 255);
            }
        chars += fmt::format(
            "char id={} x={} y=0 width={} height={} xoffset={} yoffset=0 xadvance={} page=0 chnl=15\n",
            static_cast<unsigned>(cp), penX, w, lineHeight, -kOutline, advance + kOutline);
        ++count;
        penX += w + kSpacing;
    }
    out.fnt = fmt::format(
        "info face=\"{}\" size={} bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing={},{}\n"
        "common lineHeight={} base={} scaleW={} scaleH={} pages=1 packed=0\n"
        "page id=0 file=\"{}\"\n"
        "chars count={}\n{}",
        file.substr(0, file.rfind('.')), size, kSpacing, kSpacing, lineHeight, base, page.width, page.height, file,
        count, chars);
    return out;
}

}  // namespace artgen
