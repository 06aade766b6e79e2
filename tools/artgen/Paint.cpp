// The painters of the themes: shapes by signed distance (anti-aliased
// edges), gradients, and text through the engine's font cache.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/TextRaster.h"
#include "tools/artgen/Art.h"

namespace artgen {
namespace {

// Channels run from 0 to 255 as floats, so mixing loses nothing until a pixel is stored. There is
// no alpha here: opacity travels beside the colour as a separate argument.
struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour of(Color3B c) { return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)}; }
// The clamp on t lets callers pass a raw ratio such as y / h for points outside the gradient's
// range; they take the nearer end colour instead of overshooting the 0 to 255 channels.
Colour mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour lighten(Colour c, float k) { return mix(c, {255, 255, 255}, k); }
Colour darken(Colour c, float k) { return mix(c, {0, 0, 0}, k); }
// Takes the weighted brightness, then goes halfway to a middle grey, so light and dark faces end
// up close together: white gives 202.5, pure red (brightness 76.5) gives 113.25.
Colour grey(Colour c) {
    float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return mix({y, y, y}, {150, 150, 150}, 0.5f);
}

// Coverage of a pixel by a shape at signed distance d (negative inside).
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Signed distance in pixels: the rectangle is shrunk by r, measured as a sharp box, then grown
// back by r, which rounds the corners. For 0,0 to 100,40 with r 10, the centre gives -10 - 10 =
// -20, and the corner point 0,0 gives 14.1 - 10 = 4.1, so it lies outside.
float roundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Projects the point on the line and clamps the result to the two ends, which gives the stroke
// round caps. The ends must differ, because their squared distance is the divisor.
float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// The canvas of all painters: straight-alpha RGBA, 8 bits a channel, transparent at the start.
// Every shape is blended over what is there already, so the order of the calls is the order of the
// layers.
class Picture {
public:
    Picture(int w, int h) {
        img.width = w;
        img.height = h;
        img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
    }

    // "Over" in straight alpha.
    void blend(int x, int y, Colour c, float a) {
        // Shapes and text may reach past the picture; the excess is dropped here. Refusing a <= 0
        // also keeps `out` above zero, and the channels below are divided by it.
        if (x < 0 || y < 0 || x >= img.width || y >= img.height || a <= 0) return;
        std::uint8_t* d = img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
        // Dividing by the resulting alpha keeps the stored colour unmultiplied. Source 200 at
        // alpha 0.5 over an opaque 100 gives 150; over a fully transparent pixel it gives 200,
        // since the old colour has no weight.
        float da = d[3] / 255.0f, out = a + da * (1 - a);
        auto ch = [&](std::uint8_t& v, float s) {
            v = static_cast<std::uint8_t>(std::lround((s * a + v * da * (1 - a)) / out));
        };
        ch(d[0], c.r);
        ch(d[1], c.g);
        ch(d[2], c.b);
        d[3] = static_cast<std::uint8_t>(std::lround(out * 255));
    }

    // Fills where `sdf` is negative with `paint`, `alpha` scaling the coverage.
    void fill(const std::function<float(float, float)>& sdf, const std::function<Colour(float, float)>& paint,
              float alpha = 1) {
        // Every call visits the whole picture, however small the shape, so the cost of a painter
        // is its number of shapes times the pixels.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // Distances are taken at the pixel's centre, so a shape from 0 to w covers the
                // first and last columns fully.
                float px = x + 0.5f, py = y + 0.5f;
                // The coverage falls from 1 to 0 between distances -0.5 and 0.5, a ramp one pixel
                // wide. This is why an sdf should return something close to pixels: a differently
                // scaled value blurs or hardens the edge.
                float a = cover(sdf(px, py)) * alpha;
                if (a > 0) blend(x, y, paint(px, py), a);
            }
    }
    void fill(const std::function<float(float, float)>& sdf, Colour c, float alpha = 1) {
        fill(
            sdf, [c](float, float) { return c; }, alpha);
    }
    // A band `width` wide just inside the shape's edge.
    void rim(const std::function<float(float, float)>& sdf, float width, Colour c, float alpha = 1) {
        // The maximum intersects the shape with everything less than `width` deep. With width 3, a
        // point at -1 gives max(-1, -2) = -1 and is painted; one at -4 gives max(-4, 1) = 1 and is
        // not.
        fill([&](float x, float y) { return std::max(sdf(x, y), -sdf(x, y) - width); }, c, alpha);
    }

    // One line of text centred on (cx, cy), shrunk to `maxWidth`.
    void text(engine::ui::FontCache& fonts, const std::string& s, float cx, float cy, float size, float maxWidth,
              Color3B colour, float outline) {
        if (s.empty()) return;
        float w = fonts.lineWidth(s, "bold", size);
        if (w > maxWidth && w > 0) size *= maxWidth / w;
        engine::render::TextStyle st;
        st.font = "bold";
        st.size = size;
        st.colour = {colour.r, colour.g, colour.b, 255};
        st.outline = outline;
        st.outlineColour = {40, 28, 16, 255};
        float lh = fonts.lineSkip("bold", size);
        auto line = engine::render::rasterLine(fonts, s, st, lh);
        // Without a raster the text is left out and the rest of the picture stands.
        if (!line) return;
        const RgbaImage& t = line->image;
        // Centres the raster image itself, so any margin within it counts as part of the text.
        int x0 = static_cast<int>(std::lround(cx - t.width / 2.0f)),
            y0 = static_cast<int>(std::lround(cy - t.height / 2.0f));
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                // The raster's own colours and alpha are used, so fill and outline arrive together
                // and go through the same blend, clipping included.
                const std::uint8_t* p = t.pixels.data() + (static_cast<std::size_t>(y) * t.width + x) * 4;
                blend(x0 + x, y0 + y, {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])},
                      p[3] / 255.0f);
            }
    }

    RgbaImage img;
};

using Sdf = std::function<float(float, float)>;

// The corner radius shrinks with the inset, which keeps nested boxes concentric: radius 18 becomes
// 13 at inset 5 and 6 at inset 12, and never goes below 0. The values are captured by copy, so the
// returned function outlives this call.
Sdf box(float inset, float w, float h, float r) {
    return [=](float x, float y) {
        return roundRect(x, y, inset, inset, w - inset, h - inset, std::max(0.0f, r - inset));
    };
}

// y is counted from the gradient's own top and h is its length, which must not be 0.
Colour vertical(Colour top, Colour bottom, float y, float h) { return mix(top, bottom, y / h); }

const Colour kParchmentTop{250, 243, 224}, kParchmentBottom{235, 221, 190};
const Colour kBrown{128, 88, 48}, kDarkBrown{84, 54, 28}, kGold{214, 176, 96};

// The outer rim takes the first 3 pixels and the pale line starts at 5, so 2 pixels of parchment
// show between them.
void panel(Picture& p, float w, float h, float radius, Colour rim) {
    p.fill(box(0, w, h, radius), [=](float, float y) { return vertical(kParchmentTop, kParchmentBottom, y, h); });
    p.rim(box(0, w, h, radius), 3, rim);
    p.rim(box(5, w, h, radius), 1, {255, 252, 240}, 0.7f);
}

// Built as nested boxes: brown over everything, gold from 5 to 8 pixels in, then the ground from
// 8. The ground's inset has to match the inner edge of the gold, or brown shows between them or
// the gold is covered.
void dialogFrame(Picture& p, float w, float h, float header, bool dark) {
    const float r = 18;
    p.fill(box(0, w, h, r), kDarkBrown);
    p.rim(box(5, w, h, r), 3, kGold);
    if (dark)
        p.fill(
            box(8, w, h, r),
            [=](float, float y) {
                // Dark enough for the white grade's grey.
                return vertical({26, 19, 15}, {10, 8, 6}, y, h);
            },
            0.97f);
    else
        p.fill(box(8, w, h, r), [=](float, float y) { return vertical(kParchmentTop, kParchmentBottom, y, h); });
    // `header` is measured from the picture's top, not from the ground's edge. Zero means no title
    // band, and skipping the block then also avoids dividing by it in the gradient.
    if (header > 0) {
        // The title's band, closed by a gold line.
        p.fill([=](float x, float y) { return std::max(box(8, w, h, r)(x, y), y - header); },
               [=](float, float y) {
                   return vertical({110, 70, 36}, {76, 46, 22}, y, header);
               });
        p.fill(
            [=](float x, float y) {
                // Keeps the line within the ground and 3 pixels thick: for a header of 60 it runs
                // from 59 to 62, covering the band's lower edge.
                return std::max({box(8, w, h, r)(x, y), header - 1 - y, y - header - 2});
            },
            kGold);
    }
    p.rim(box(12, w, h, r), 1, dark ? kGold : Colour{190, 150, 90}, 0.6f);
    // Studs at the corners of the gold band.
    for (float cx : {12.0f, w - 12}) {
        for (float cy : {12.0f, h - 12}) {
            p.fill([=](float x, float y) { return circle(x, y, cx, cy, 5); }, kGold);
            p.fill([=](float x, float y) { return circle(x, y, cx - 1, cy - 1, 2); }, {255, 240, 200});
        }
    }
}

// State 1 is pressed and 2 is greyed; any other value paints the normal face.
void button(Picture& p, float w, float h, Colour face, int state) {
    const float r = std::min(h * 0.3f, w / 2);
    // Done before the other shades are derived, so the lip, gradient and rim all turn grey with
    // the face.
    if (state == 2) face = grey(face);
    // At rest the face is lighter at the top than at the bottom; pressed, the top is the darker
    // end, which makes it look sunken.
    Colour top = state == 1 ? darken(face, 0.2f) : lighten(face, 0.28f);
    Colour bottom = state == 1 ? darken(face, 0.05f) : darken(face, 0.18f);
    float shift = state == 1 ? 2.0f : 0.0f;
    // A darker lip under the face, hidden while pressed.
    p.fill(box(0, w, h, r), darken(face, 0.55f));
    // With h = 60 the face spans 2 to 56 at rest and 4 to 58 when pressed, so the lip below it
    // shrinks from 4 pixels to 2. The caller moves the label by the same 2 pixels.
    auto faceBox = [=](float x, float y) { return roundRect(x, y, 2, 2 + shift, w - 2, h - 4 + shift, r - 2); };
    p.fill(faceBox, [=](float, float y) { return vertical(top, bottom, y, h); });
    p.rim(faceBox, 1.5f, lighten(face, 0.5f), state == 2 ? 0.3f : 0.6f);
    // Gloss on the upper half.
    if (state != 2)
        p.fill([=](float x, float y) { return roundRect(x, y, 6, 5 + shift, w - 6, h * 0.48f + shift, r - 4); },
               {255, 255, 255}, 0.18f);
}

// The ground is only partly opaque, so what lies under the frame shows through. The colour index
// is clamped but the gem test is not: a q above 5 takes the last colour without the gems.
void quality(Picture& p, float w, float h, int q) {
    Colour c = of(kQualityColours[std::clamp(q, 0, 5)]);
    p.fill(box(0, w, h, 10), {30, 28, 34}, 0.55f);
    p.rim(box(0, w, h, 10), 4, c);
    p.rim(box(4, w, h, 8), 1.5f, lighten(c, 0.5f), 0.8f);
    if (q == 5)  // the artifact: gems in the corners
        for (float cx : {7.0f, w - 7})
            for (float cy : {7.0f, h - 7})
                p.fill([=](float x, float y) { return circle(x, y, cx, cy, 4); }, {220, 40, 40});
}

// icon() clamps its index to 0..5, so this table must keep at least six entries, and a seventh
// needs a wider clamp.
const Colour kIconColours[] = {{120, 130, 150}, {90, 150, 90},  {220, 170, 50},
                               {80, 110, 200},  {170, 90, 190}, {160, 110, 70}};

// The label is sized from the height, 0.42 of it, and shrunk if it is wider than 0.84 of the
// width; an empty one leaves the plain tile.
void icon(Picture& p, engine::ui::FontCache& fonts, float w, float h, int kind, const std::string& label) {
    Colour c = kIconColours[std::clamp(kind, 0, 5)];
    float r = std::min(w, h) * 0.18f;
    p.fill(box(0, w, h, r), [=](float, float y) { return vertical(lighten(c, 0.3f), darken(c, 0.25f), y, h); });
    p.rim(box(0, w, h, r), 2.5f, darken(c, 0.5f));
    p.text(fonts, label, w / 2, h / 2, h * 0.42f, w * 0.84f, {255, 255, 255}, 2);
}

void portrait(Picture& p, engine::ui::FontCache& fonts, float w, float h, int job, bool woman,
              const std::string& label) {
    static const Colour jobColours[] = {{170, 70, 60}, {70, 140, 80}, {80, 90, 190}};
    // Jobs count from 1, the table from 0. Anything below 1 takes the first colour and anything
    // above 3 the last.
    Colour c = jobColours[std::clamp(job - 1, 0, 2)];
    float r = std::min(w, h) * 0.16f;
    p.fill(box(0, w, h, r), [=](float, float y) { return vertical(lighten(c, 0.35f), darken(c, 0.3f), y, h); });
    Colour skin{236, 200, 168}, hair = woman ? Colour{120, 70, 40} : Colour{60, 44, 30};
    // A tall full-length picture is also shown cut to its lower right part
    // (the character list), so the figure stands there.
    const bool tall = h > 1.5f * w;
    // At 200 by 400 the picture is tall, so the head is centred at 144, 280 with radius 30; a
    // square one has it in the middle, at 0.4 of the height.
    float cx = tall ? w * 0.72f : w / 2, headY = tall ? h * 0.7f : h * 0.4f,
          headR = tall ? w * 0.15f : std::min(w, h) * 0.17f;
    if (woman)  // long hair behind the head
        p.fill(
            [=](float x, float y) {
                return roundRect(x, y, cx - headR * 1.3f, headY - headR * 1.2f, cx + headR * 1.3f, headY + headR * 1.9f,
                                 headR);
            },
            hair);
    // Shoulders, then the head and its hair.
    const float rx = tall ? w * 0.26f : w * 0.36f, ry = tall ? h * 0.12f : h * 0.26f, sy = tall ? h * 0.93f : h * 0.86f;
    // An ellipse: the scaled radius minus 1 has no unit, so it is multiplied by the smaller
    // half-axis to come near pixels for the edge's smoothing.
    p.fill([=](float x, float y) { return (std::hypot((x - cx) / rx, (y - sy) / ry) - 1) * std::min(rx, ry); },
           darken(c, 0.45f));
    p.fill([=](float x, float y) { return circle(x, y, cx, headY, headR); }, skin);
    // The cap of hair is a slightly larger circle cut by a horizontal line: for headR 30, radius
    // 31.5 and only what is more than 9 pixels above the head's centre. It must follow the face,
    // which would otherwise cover it.
    p.fill(
        [=](float x, float y) { return std::max(circle(x, y, cx, headY, headR * 1.05f), y - (headY - headR * 0.3f)); },
        hair);
    // Comes after the figure, so the shoulders do not paint over the border.
    p.rim(box(0, w, h, r), 2.5f, darken(c, 0.55f));
    if (!label.empty()) {
        // In a tall picture the strip starts at 0.45 of the width, to stay in the lower right part
        // with the figure.
        const float x0 = tall ? w * 0.45f : 3, y0 = tall ? h * 0.9f : h * 0.8f;
        p.fill([=](float x, float y) { return roundRect(x, y, x0, y0, w - 3, h - 3, r * 0.6f); }, {20, 16, 12}, 0.55f);
        p.text(fonts, label, (x0 + w) / 2, (y0 + h) / 2 - 1, (h - y0) * 0.65f, (w - x0) * 0.9f, {255, 255, 255}, 0);
    }
}

// A ridge of hills: filled below height(x) (pixels from the top).
void hills(Picture& p, float w, float h, float base, float amp, float freq, float phase, Colour c) {
    // The weights 0.6 and 0.4 add up to 1, so the ridge stays within amp of base: 500 and 40 give
    // 460 to 540. The faster second wave breaks up the regular swell. The distance is vertical
    // only, so steep slopes get a slightly harder edge.
    p.fill(
        [=](float x, float y) {
            float ridge =
                base + amp * (0.6f * std::sin(x * freq + phase) + 0.4f * std::sin(x * freq * 2.7f + phase * 1.9f));
            return ridge - y;
        },
        c);
}

// cx and groundY fix the middle of the foot and s scales every measure; at s = 1 the keep's wall
// is 160 pixels high. All parts share one opaque colour, so their overlaps merge into a single
// silhouette.
void castle(Picture& p, float cx, float groundY, float s, Colour c) {
    auto rect = [&](float x0, float y0, float x1, float y1) {
        p.fill([=](float x, float y) { return roundRect(x, y, x0, y0, x1, y1, 0.5f); }, c);
    };
    rect(cx - 60 * s, groundY - 70 * s, cx + 60 * s, groundY);            // wall
    rect(cx - 80 * s, groundY - 120 * s, cx - 50 * s, groundY);           // left tower
    rect(cx + 50 * s, groundY - 120 * s, cx + 80 * s, groundY);           // right tower
    rect(cx - 20 * s, groundY - 160 * s, cx + 20 * s, groundY - 60 * s);  // keep
    for (float tx : {-65.0f, 65.0f, 0.0f}) {
        // Half-widths 5 or 6 units wider than the walls below (20 over 15, 26 over 20), which
        // gives the roofs eaves.
        float half = tx == 0 ? 26 : 20, top = tx == 0 ? 160 : 120;
        p.fill(
            [=](float x, float y) {  // a pointed roof
                // py is 0 at the eaves and 1 at the tip, px is 1 at the eaves' ends, and the roof
                // is where px + py < 1 and py > 0. The factor 10 brings the value nearer to
                // pixels: unscaled it never goes below -0.5, so only a single point would be fully
                // covered.
                float px = std::fabs(x - (cx + tx * s)) / (half * s), py = (groundY - top * s - y) / (45 * s);
                return std::max(px + py - 1, -py) * 10;
            },
            c);
    }
}

// Painted from back to front: sky, stars, sun, far hills, castle, nearer hills, the darkening and,
// for the splash, the emblem. Each step relies on the earlier ones being beneath it.
void scene(Picture& p, float w, float h, bool splash) {
    const Colour skyTop = splash ? Colour{22, 30, 74} : Colour{16, 20, 46};
    const Colour skyLow = splash ? Colour{222, 128, 84} : Colour{120, 70, 90};
    const float horizon = h * 0.62f;
    // The constant -1 counts as inside everywhere, so the whole picture is filled. The power keeps
    // the upper sky dark for longer: halfway to the horizon only about a third of the low colour
    // is mixed in.
    p.fill([](float, float) { return -1.0f; },
           [=](float, float y) { return y < horizon ? mix(skyTop, skyLow, std::pow(y / horizon, 1.6f)) : skyLow; });
    // Stars, placed by a fixed hash so the picture is the same every run.
    for (int i = 0; i < static_cast<int>(w * h / 9000); ++i) {
        // The unsigned product wraps, which is well defined and the same on every platform. x uses
        // the low part and y the value shifted by 8, so the two do not move together. Each star is
        // a full pass over the picture, and their number grows with its area.
        std::uint32_t k = static_cast<std::uint32_t>(i) * 2654435761u;
        float sx = static_cast<float>(k % 10007) / 10007 * w,
              sy = static_cast<float>((k >> 8) % 9973) / 9973 * horizon * 0.6f;
        p.fill([=](float x, float y) { return circle(x, y, sx, sy, 1.1f); }, {255, 250, 230}, 0.5f + (k % 50) / 100.0f);
    }
    float sunX = w * 0.5f;
    // The disc, then a wider faint glow over it; both come before the hills, which hide the lower
    // part.
    p.fill([=](float x, float y) { return circle(x, y, sunX, horizon - 10, h * 0.09f); }, {255, 214, 150}, 0.9f);
    p.fill([=](float x, float y) { return circle(x, y, sunX, horizon - 10, h * 0.16f); }, {255, 190, 120}, 0.25f);
    // This ridge never lies lower than the horizon, so the castle's foot, 10 pixels below the
    // horizon, always has hill behind it. The later ridges are lower and darker, to look nearer.
    hills(p, w, h, horizon - 40, 40, 0.011f, 0.5f, {86, 62, 92});
    castle(p, w * 0.5f, horizon + 10, h / 960, {40, 30, 52});
    hills(p, w, h, horizon + 20, 28, 0.017f, 2.0f, {52, 40, 62});
    hills(p, w, h, horizon + 110, 36, 0.008f, 4.0f, {30, 26, 40});
    // Darker towards the bottom, where screens put their light text and buttons.
    const float deepest = splash ? 0.35f : 0.55f;
    // The ramp starts at 0 on the horizon and is full 0.2 of the height below it: for h = 1000,
    // from row 620 to row 820. The emblem is drawn afterwards and so keeps its full colours.
    for (int y = static_cast<int>(horizon); y < p.img.height; ++y)
        for (int x = 0; x < p.img.width; ++x)
            p.blend(x, y, {10, 10, 20}, deepest * std::min(1.0f, (y - horizon) / (h * 0.2f)));
    if (splash) {
        // An emblem: a shield with two crossed swords.
        float cx = w / 2, cy = h * 0.3f, s = w / 640;
        for (int side : {-1, 1})
            p.fill(
                [=](float x, float y) {
                    // The sign of `side` mirrors the stroke, giving two that cross at cx, cy. The
                    // shield is painted next and hides the crossing.
                    return segment(x, y, cx - side * 110 * s, cy + 110 * s, cx + side * 110 * s, cy - 110 * s, 7 * s);
                },
                {210, 214, 226});
        // A rectangle on top of a half ellipse, in pixels of distance.
        auto shield = [=](float x, float y) {
            // The straight part is 81 units high and the half ellipse 99, together the 180 units
            // that the shield's gradient spans; change them together.
            const float top = cy - 80 * s, mid = top + 81 * s, half = 80 * s, depth = 99 * s;
            if (y < mid) return std::max(std::fabs(x - cx) - half, top - y);
            // At y = mid both formulas give |x - cx| - half, so the outline and its rim run on
            // without a seam.
            float ex = (x - cx) / half, ey = (y - mid) / depth;
            return (std::sqrt(ex * ex + ey * ey) - 1) * std::min(half, depth);
        };
        p.fill(shield, [=](float, float y) {
            return vertical({200, 60, 50}, {110, 24, 30}, y - (cy - 80 * s), 180 * s);
        });
        p.rim(shield, 6 * s, kGold);
        p.fill([=](float x, float y) { return circle(x, y, cx, cy, 26 * s); }, kGold);
    }
}

}  // namespace

// Paints one row of the table in pixel coordinates. What `variant` means depends on the theme: a
// header height, a button state, a colour index or two packed values. The label is used only by
// the themes that draw text.
RgbaImage paint(const ArtRow& row, engine::ui::FontCache& fonts) {
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    Picture p(row.width, row.height);
    switch (row.theme) {
        case Theme::Panel:
            panel(p, w, h, std::min(14.0f, h / 4), kBrown);
            break;
        case Theme::DialogFrame:
            // The variant is the title band's height in pixels, 0 for a frame without one.
            dialogFrame(p, w, h, static_cast<float>(row.variant), false);
            break;
        case Theme::DarkFrame:
            // The tint below uses the same box as the dark ground, so the gold band around it
            // keeps its colour.
            dialogFrame(p, w, h, 0, true);
            // Variant 1: a violet tint, for a ground that marks a special offer.
            if (row.variant == 1) p.fill(box(8, w, h, 18), {110, 40, 150}, 0.25f);
            break;
        case Theme::ListRow:
            // Variants 1 to 3 have looks of their own; any other value falls through to the plain
            // panel.
            if (row.variant == 1) {
                p.fill(box(0, w, h, 10), [=](float, float y) {
                    return vertical({255, 232, 160}, {238, 196, 108}, y, h);
                });
                p.rim(box(0, w, h, 10), 2, {170, 110, 40});
            } else if (row.variant == 2) {
                // The open group of a list: a green header row.
                p.fill(box(0, w, h, 10), [=](float, float y) {
                    return vertical({196, 232, 170}, {150, 200, 120}, y, h);
                });
                p.rim(box(0, w, h, 10), 2, {70, 120, 50});
            } else if (row.variant == 3) {
                // An entry inside an open group: paler and thinly rimmed.
                p.fill(box(0, w, h, 8), [=](float, float y) {
                    return vertical({250, 244, 228}, {232, 222, 200}, y, h);
                });
                p.rim(box(0, w, h, 8), 1, {170, 140, 100});
            } else {
                panel(p, w, h, 10, {170, 130, 80});
            }
            break;
        case Theme::Button:
            button(p, w, h, of(row.colour), row.variant);
            // A mark on the face (the close button's cross), so that no layout can leave it out.
            p.text(fonts, row.label, w / 2, h / 2 + (row.variant == 1 ? 2.0f : 0.0f), h * 0.5f, w * 0.7f,
                   {255, 255, 255}, 2);
            break;
        case Theme::Tab: {
            // The shape goes on 20 pixels below the picture, more than its corner radius of 12, so
            // the lower corners and the bottom rim are clipped away and the tab stays open at its
            // foot.
            auto tab = [=](float x, float y) { return roundRect(x, y, 0, 0, w, h + 20, 12); };
            if (row.variant == 1)
                p.fill(tab, [=](float, float y) { return vertical(kParchmentTop, kParchmentBottom, y, h); });
            else
                p.fill(tab, [=](float, float y) { return vertical({170, 128, 84}, {126, 88, 52}, y, h); });
            p.rim(tab, 2.5f, kDarkBrown);
            break;
        }
        case Theme::CheckBox:
            p.fill(box(0, w, h, 6), [=](float, float y) { return vertical({255, 252, 240}, {226, 214, 186}, y, h); });
            p.rim(box(0, w, h, 6), 3, kDarkBrown);
            break;
        case Theme::CheckCross: {
            // The minimum joins two strokes that share the point at 0.42 w, 0.74 h, forming a
            // tick.
            auto mark = [=](float x, float y) {
                return std::min(segment(x, y, w * 0.22f, h * 0.52f, w * 0.42f, h * 0.74f, w * 0.09f),
                                segment(x, y, w * 0.42f, h * 0.74f, w * 0.8f, h * 0.26f, w * 0.09f));
            };
            // Subtracting 2 from a distance grows the shape by 2 pixels, which leaves a dark
            // outline around the green painted over it.
            p.fill([&](float x, float y) { return mark(x, y) - 2; }, {20, 60, 20});
            p.fill(mark, {60, 180, 70});
            break;
        }
        case Theme::ProgressTrack:
            // A radius of half the height makes the ends half circles; the fill below uses the
            // same box, so the two line up.
            p.fill(box(0, w, h, h / 2), {40, 34, 28}, 0.85f);
            p.rim(box(0, w, h, h / 2), 2, {16, 12, 8});
            break;
        case Theme::ProgressFill:
            p.fill(box(0, w, h, h / 2), [=](float x, float) { return mix({80, 186, 72}, {206, 222, 64}, x / w); });
            p.fill([=](float x, float y) { return roundRect(x, y, 4, 3, w - 4, h * 0.45f, h / 4); }, {255, 255, 255},
                   0.3f);
            p.rim(box(0, w, h, h / 2), 2, {28, 76, 28});
            break;
        case Theme::QualityFrame:
            quality(p, w, h, row.variant);
            break;
        case Theme::Icon:
            icon(p, fonts, w, h, row.variant, row.label);
            break;
        case Theme::Portrait:
            // The units digit is the job and ten or more means a woman: 12 is job 2 with the long
            // hair, 2 the same job without.
            portrait(p, fonts, w, h, row.variant % 10, row.variant >= 10, row.label);
            break;
        case Theme::Spinner:
            for (int i = 0; i < 12; ++i) {
                // Sine for x and minus cosine for y start the ring at the top and run clockwise:
                // dot 3 is at the right. The opacity climbs from 0.15 for the first dot to 1 for
                // the last.
                float a = static_cast<float>(i) / 12 * 6.2831853f;
                float cx = w / 2 + std::sin(a) * w * 0.36f, cy = h / 2 - std::cos(a) * h * 0.36f;
                p.fill([=](float x, float y) { return circle(x, y, cx, cy, w * 0.075f); }, {255, 255, 255},
                       0.15f + 0.85f * static_cast<float>(i) / 11);
            }
            break;
        case Theme::Shine: {
            // An elliptical band, brightest at 0.88 of the half-axes, fading both ways;
            // faint, as it adds to the button under it.
            auto band = [=](float halfWidth) {
                // d is 0 at the centre and 1 on the ellipse touching the picture's edges; half the
                // shorter side turns it into rough pixels. The widest band ends at 0.98, just
                // within the picture.
                return [=](float x, float y) {
                    float d = std::hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2));
                    return (std::abs(d - 0.88f) - halfWidth) * std::min(w, h) / 2;
                };
            };
            // The bands are nested, so their opacities build up: 0.14 at the outer parts and about
            // 0.36 in the middle, where all three overlap.
            for (float halfWidth : {0.1f, 0.06f, 0.02f}) p.fill(band(halfWidth), {255, 204, 96}, 0.14f);
            break;
        }
        case Theme::Banner:
            p.fill([](float, float) { return -1.0f; },
                   [=](float, float y) {
                       return vertical({18, 14, 30}, {44, 32, 56}, y, h);
                   },
                   0.82f);
            p.fill([=](float, float y) { return std::max(1 - y, y - 3); }, kGold);
            p.fill([=](float, float y) { return std::max(h - 3 - y, y - (h - 1)); }, kGold);
            if (!row.label.empty()) p.text(fonts, row.label, w / 2, h / 2, h * 0.5f, w * 0.8f, {214, 176, 96}, 0);
            break;
        case Theme::Splash:
            scene(p, w, h, true);
            break;
        case Theme::Backdrop:
            scene(p, w, h, false);
            break;
        case Theme::BitmapFont:
            // Only the page image is returned; the font's text description is dropped here, so a
            // caller that needs it has to call bitmapFont itself. The blank picture made above
            // goes unused for this theme.
            return bitmapFont(row, fonts).page;
    }
    // The switch has no default, so a theme without a case comes out as a fully transparent
    // picture.
    return p.img;
}

}  // namespace artgen
