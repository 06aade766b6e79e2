/*
 * Rasterises quads on the CPU into an RGBA buffer with straight alpha. fill and draw each give
 * raster a shading lambda; raster finds the covered pixels inside the clip and calls it, and the
 * lambda passes its colour to blendPixel, which writes the buffer. The constructor and setClip
 * keep clip_ within the image, and raster relies on that for its bounds, since it checks pixel
 * positions against nothing else.
 */
#include "engine/render/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render {
namespace {

// Rows are packed at width * 4 bytes, whatever pitch the source had; the sampling in draw counts
// on this.
class BufferTexture final : public Texture {
public:
    BufferTexture(int w, int h) : Texture(w, h), pixels(static_cast<std::size_t>(w) * h * 4) {}
    std::vector<std::uint8_t> pixels;
};

// Clamps, then rounds to nearest: 254.6 becomes 255, and 255 plus the half still truncates to 255.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

// Rectangles that do not meet give size 0, not a negative one: x 0, w 10 against x 20, w 5 gives x
// 20, w 0.
PixelRect PixelRect::intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    image_.width = std::max(1, width);
    image_.height = std::max(1, height);
    image_.pixels.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
    clip_ = {0, 0, image_.width, image_.height};
}

void SoftwareCanvas::clear(Color4B c) {
    for (std::size_t i = 0; i < image_.pixels.size(); i += 4) {
        image_.pixels[i] = c.r;
        image_.pixels[i + 1] = c.g;
        image_.pixels[i + 2] = c.b;
        image_.pixels[i + 3] = c.a;
    }
}

TexturePtr SoftwareCanvas::createTexture(const std::uint8_t* rgba, int w, int h, int pitch) {
    if (!rgba || w <= 0 || h <= 0) return nullptr;
    auto t = std::make_shared<BufferTexture>(w, h);
    // Copied row by row because the source pitch may be larger than w * 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(t->pixels.data() + static_cast<std::size_t>(y) * w * 4, rgba + static_cast<std::size_t>(y) * pitch,
                    static_cast<std::size_t>(w) * 4);
    return t;
}

void SoftwareCanvas::setClip(std::optional<PixelRect> clip) {
    PixelRect all{0, 0, image_.width, image_.height};
    clip_ = clip ? clip->intersect(all) : all;
}

// Takes colour as 0..255 and alpha as 0..1. Additive blending leaves the stored alpha as it was.
void SoftwareCanvas::blendPixel(std::uint8_t* d, float r, float g, float b, float a, Blend blend) {
    if (a <= 0) return;
    if (blend == Blend::Additive) {
        d[0] = toByte(d[0] + r * a);
        d[1] = toByte(d[1] + g * a);
        d[2] = toByte(d[2] + b * a);
        return;
    }
    // Straight-alpha "over".
    float da = d[3] / 255.0f;
    float outA = a + da * (1 - a);
    if (outA <= 0) return;
    // The share of the old pixel that still shows. Dividing by outA keeps the result straight:
    // over a fully transparent pixel k is 0 and the new colour is stored undimmed; red at alpha
    // 0.5 over opaque blue gives 128 red and 128 blue.
    float k = da * (1 - a);
    d[0] = toByte((r * a + d[0] * k) / outA);
    d[1] = toByte((g * a + d[1] * k) / outA);
    d[2] = toByte((b * a + d[2] * k) / outA);
    d[3] = toByte(outA * 255.0f);
}

// Calls shade(u, v, pixel) for every pixel whose centre lies in the quad,
// (u, v) in [0, 1) across it from the top-left corner.
template <class Shade>
void SoftwareCanvas::raster(const Quad& q, Shade&& shade) {
    if (clip_.empty()) return;
    // Two edges from the top-left corner span the quad, and each pixel centre is solved as u * eu
    // + v * ev. Corner 2 only widens the bounding box, so the quad is taken to be a parallelogram.
    Vec2 o = q.p[0], eu = q.p[1] - q.p[0], ev = q.p[3] - q.p[0];
    float det = eu.x * ev.y - eu.y * ev.x;
    // A quad squashed to no area has no solution and would divide by zero. A mirrored quad has a
    // negative det, which cancels out in u and v.
    if (std::fabs(det) < 1e-6f) return;
    float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
    for (const Vec2& p : q.p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int x0 = std::max(clip_.x, static_cast<int>(std::floor(minX)));
    int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(clip_.y, static_cast<int>(std::floor(minY)));
    int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(maxY)));
    float inv = 1.0f / det;
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = image_.pixels.data() + static_cast<std::size_t>(y) * image_.width * 4;
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f - o.x, py = y + 0.5f - o.y;
            float u = (px * ev.y - py * ev.x) * inv;
            float v = (py * eu.x - px * eu.y) * inv;
            // Half-open, so a centre on the edge shared by two adjoining quads belongs to one of
            // them and is not blended twice.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            shade(u, v, row + static_cast<std::size_t>(x) * 4);
        }
    }
}

void SoftwareCanvas::fill(const Quad& quad, Color4B c) {
    if (c.a == 0) return;
    float a = c.a / 255.0f;
    raster(quad, [&](float, float, std::uint8_t* d) { blendPixel(d, c.r, c.g, c.b, a, Blend::Alpha); });
}

void SoftwareCanvas::draw(const Texture& texture, const Rect& src, const Quad& quad, Color4B tint, Blend blend) {
    const auto* tex = dynamic_cast<const BufferTexture*>(&texture);
    if (!tex || tint.a == 0) return;
    const int tw = tex->width(), th = tex->height();
    // Sampling stays inside the source rectangle, so a frame of a sheet never
    // bleeds its neighbours in.
    const float sx0 = std::clamp(src.origin.x, 0.0f, static_cast<float>(tw));
    const float sy0 = std::clamp(src.origin.y, 0.0f, static_cast<float>(th));
    const float sx1 = std::clamp(src.origin.x + src.size.width, sx0, static_cast<float>(tw));
    const float sy1 = std::clamp(src.origin.y + src.size.height, sy0, static_cast<float>(th));
    if (sx1 - sx0 <= 0 || sy1 - sy0 <= 0) return;
    const int ix0 = static_cast<int>(sx0), iy0 = static_cast<int>(sy0);
    // The last texel the source touches: a right edge at 32 or at 31.5 both give 31.
    const int ix1 = std::max(ix0, static_cast<int>(std::ceil(sx1)) - 1);
    const int iy1 = std::max(iy0, static_cast<int>(std::ceil(sy1)) - 1);
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f, ta = tint.a / 255.0f;
    auto texel = [&](int x, int y) {
        x = std::clamp(x, ix0, ix1);
        y = std::clamp(y, iy0, iy1);
        return tex->pixels.data() + (static_cast<std::size_t>(y) * tw + x) * 4;
    };
    raster(quad, [&](float u, float v, std::uint8_t* d) {
        // Bilinear, on premultiplied values so transparent texels add no colour.
        float fx = sx0 + u * (sx1 - sx0) - 0.5f, fy = sy0 + v * (sy1 - sy0) - 0.5f;
        // The half taken off measures from texel centres: drawn one to one, fx lands on a whole
        // number and the texel is copied unblended. At the left edge fx can fall below 0, where
        // floor gives -1 as a cast would not; texel then clamps it into the source.
        int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
        float ax = fx - x, ay = fy - y;
        const std::uint8_t* s[4] = {texel(x, y), texel(x + 1, y), texel(x, y + 1), texel(x + 1, y + 1)};
        float w[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
        float r = 0, g = 0, b = 0, a = 0;
        for (int i = 0; i < 4; ++i) {
            float sa = s[i][3] * w[i];
            r += s[i][0] * sa;
            g += s[i][1] * sa;
            b += s[i][2] * sa;
            a += sa;
        }
        if (a <= 0) return;
        // The sums are weighted by alpha, so dividing by a restores the plain colour before the
        // tint is applied.
        blendPixel(d, r / a * tr, g / a * tg, b / a * tb, a / 255.0f * ta, blend);
    });
}

}  // namespace engine::render
