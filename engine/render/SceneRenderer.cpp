/*
 * Walks a node tree and draws it onto a canvas, from the root down. render clears the canvas, draw
 * sets the viewport's scale and outer clip, and visit recurses, multiplying each node's transform,
 * opacity and colour into those of its parent. drawSelf picks a drawing function by the node's
 * dynamic type; these functions hand node-space rectangles to DrawOps, which turns them into pixel
 * quads. Image and text textures are cached in the renderer between frames. The clip stack is
 * shared by the walk and the drawing functions, so every push needs its pop before control returns
 * to the parent.
 */
#include "engine/render/SceneRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Assets.h"
#include "engine/ui/BMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Utf8.h"

namespace engine::render {
namespace {

using Ctx = SceneRenderer::Ctx;

// Text textures not drawn for this many frames are dropped.
constexpr std::uint64_t kTextIdleFrames = 600;

// A placeholder of a missing image: a plain, nearly opaque rectangle with a rim,
// so that a dialog drawn over a screen still reads.
constexpr Color4B kPlaceholderFill{62, 62, 66, 235};
constexpr Color4B kPlaceholderRim{150, 150, 156, 255};
constexpr Color4B kPlaceholderText{225, 225, 232, 255};

// Multiplies two channels as fractions of 255, rounded to nearest. Adding 127 makes 255 a true
// identity and keeps truncation from darkening: 128 by 128 is 16384, plus 127 is 16511, which
// gives 64.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// Applies the inherited colour to the channels and the inherited opacity to alpha alone. The clamp
// keeps the result within a byte: alpha 200 at opacity 0.5 gives 100.
Color4B shade(const Ctx& ctx, Color4B c) {
    return {mul(c.r, ctx.colour.r), mul(c.g, ctx.colour.g), mul(c.b, ctx.colour.b),
            static_cast<std::uint8_t>(std::lround(c.a * std::clamp(ctx.opacity, 0.0f, 1.0f)))};
}

Color4B withAlpha(Color3B c, std::uint8_t a = 255) { return {c.r, c.g, c.b, a}; }

// Node space has y pointing up, so maxY is the top edge. The corners run top-left, top-right,
// bottom-right, bottom-left; the flips and the rotation in blit rely on this order.
Quad quadOf(const AffineTransform& m, const Rect& r) {
    return {{m.apply({r.minX(), r.maxY()}), m.apply({r.maxX(), r.maxY()}), m.apply({r.maxX(), r.minY()}),
             m.apply({r.minX(), r.minY()})}};
}

// The whole pixels that hold the quad.
PixelRect pixelBounds(const Quad& q) {
    float minX = q.p[0].x, maxX = q.p[0].x, minY = q.p[0].y, maxY = q.p[0].y;
    for (const Vec2& p : q.p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Each edge is rounded to the nearest pixel and the size is taken between rounded edges, so
    // boxes that share an edge meet without a gap. From 10.4 to 20.6 gives x 10 and width 11. A
    // turned quad yields its upright bounding box.
    int x0 = static_cast<int>(std::lround(minX)), y0 = static_cast<int>(std::lround(minY));
    return {x0, y0, static_cast<int>(std::lround(maxX)) - x0, static_cast<int>(std::lround(maxY)) - y0};
}

AffineTransform translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
AffineTransform scaleBy(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

Rect boxOf(const Node& n) {
    Size s = n.getContentSize();
    return {0, 0, s.width, s.height};
}

// The cache key of a text texture, built from the already scaled style. Whatever changes the
// rastered pixels has to be part of it, or two different looks would share one texture. The
// separator keeps neighbouring fields from running together.
std::string keyOf(std::string_view line, const TextStyle& st, float lineHeight) {
    return fmt::format("{}\x1f{}\x1f{}\x1f{}\x1f{},{},{},{}\x1f{}\x1f{},{},{},{}", line, st.font, st.size, lineHeight,
                       st.colour.r, st.colour.g, st.colour.b, st.colour.a, st.outline, st.outlineColour.r,
                       st.outlineColour.g, st.outlineColour.b, st.outlineColour.a);
}

// How an image is mapped onto its rectangle. Without texRect the whole texture is used, and cap
// insets of no area make nineSlice cut in thirds. The tint is multiplied with the colour inherited
// from the node.
struct ImageParams {
    std::optional<Rect> texRect;  // pixels of the file, from its top-left
    bool rotated = false;         // stored turned 90 degrees clockwise
    bool flipX = false, flipY = false;
    bool scale9 = false;
    Rect capInsets;
    Blend blend = Blend::Alpha;
    Color3B tint = Color3B::white();
};

}  // namespace

// The drawing primitives of the walk, in node space.
class DrawOps {
public:
    explicit DrawOps(SceneRenderer& r) : r_(r) {}

    // Empty rectangles and fully transparent colours are dropped before the canvas is touched, so
    // the quad count covers only what was submitted. Callers can therefore pass computed sizes of
    // zero or less.
    void fill(const Ctx& ctx, const Rect& rect, Color4B colour) {
        if (rect.size.width <= 0 || rect.size.height <= 0) return;
        Color4B c = shade(ctx, colour);
        if (c.a == 0) return;
        r_.canvas_.fill(quadOf(ctx.m, rect), c);
        ++r_.stats_.quads;
    }

    // A missing image's stand-in; labelled with the file's name when `name` is given and there is room.
    void placeholder(const Ctx& ctx, const Rect& rect, Color4B fillColour = kPlaceholderFill,
                     std::string_view name = {}) {
        if (rect.size.width <= 0 || rect.size.height <= 0) return;
        fill(ctx, rect, fillColour);
        // The rim is one unit thick, or half the box's smaller side when that is less, so opposite
        // rims cannot overlap. A box 1 unit high gets 0.5 at top and bottom, and side strips of
        // height 0 that fill skips.
        float t = std::min({1.0f, rect.size.width / 2, rect.size.height / 2});
        fill(ctx, {rect.minX(), rect.maxY() - t, rect.size.width, t}, kPlaceholderRim);
        fill(ctx, {rect.minX(), rect.minY(), rect.size.width, t}, kPlaceholderRim);
        // The sides stop short of the top and bottom strips, so a half-transparent placeholder
        // does not blend its corners twice.
        fill(ctx, {rect.minX(), rect.minY() + t, t, rect.size.height - 2 * t}, kPlaceholderRim);
        fill(ctx, {rect.maxX() - t, rect.minY() + t, t, rect.size.height - 2 * t}, kPlaceholderRim);
        if (name.empty() || rect.size.width < 24 || rect.size.height < 12) return;
        std::string_view file =
            name.substr(name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1);
        TextStyle st;
        st.size = std::min(14.0f, rect.size.height * 0.6f);
        st.colour = kPlaceholderText;
        float lh = r_.fonts_.lineSkip("", st.size);
        std::vector<std::string> lines{std::string(file)};
        // A name wider than the box is centred and so sticks out on both sides; the clip cuts it
        // at the edges.
        ClipScope clip(*this, ctx, rect);
        // While this is set, drawLine leaves the text observer out, since the label is not text of
        // the scene. It has to be cleared again after the label, or real text would go unreported.
        r_.placeholderText_ = true;
        drawLines(ctx, lines, {r_.fonts_.lineWidth(file, "", st.size)}, st, lh, rect, ui::TextHAlignment::Center,
                  ui::TextVAlignment::Center);
        r_.placeholderText_ = false;
    }

    // The image of a resource name; null when missing or unreadable.
    TexturePtr image(const std::string& name) {
        if (name.empty()) return nullptr;
        // A cached null counts as a hit, so a missing image is looked up and logged once and then
        // stays missing until purge.
        auto it = r_.images_.find(name);
        if (it != r_.images_.end()) return it->second;
        TexturePtr tex;
        // Without a resolver the name itself serves as the path. An empty path from the resolver
        // means that nothing was found, which is reported as missing rather than as unreadable.
        std::string path = r_.resolve_ ? r_.resolve_(name) : name;
        if (!path.empty()) {
            if (SDL_Surface* s = IMG_Load(path.c_str())) {
                // RGBA32 is SDL's alias for the byte order R, G, B, A on either endianness, so the
                // texture gets one layout whatever the file held. The pitch goes along because
                // surface rows may be padded.
                if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
                    SDL_LockSurface(rgba);
                    tex = r_.canvas_.createTexture(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h,
                                                   rgba->pitch);
                    SDL_UnlockSurface(rgba);
                    SDL_FreeSurface(rgba);
                }
                SDL_FreeSurface(s);
                if (tex) ++r_.stats_.imageTexturesCreated;
            } else {
                logLine(fmt::format("render: cannot read image {} ({})", loggable(name), IMG_GetError()));
            }
        } else {
            ui::Assets::active().reportMissing(name);
        }
        // Stored even when null; this is what keeps a failed load from being repeated in each
        // frame.
        r_.images_[name] = tex;
        return tex;
    }

    // The region `src` of the texture into `dst` (node space).
    void blit(const Ctx& ctx, const Texture& tex, const Rect& src, const Rect& dst, const ImageParams& p) {
        // nineSlice counts on this: cells that collapse to no width or height are passed in and
        // dropped here.
        if (dst.size.width <= 0 || dst.size.height <= 0 || src.size.width <= 0 || src.size.height <= 0) return;
        Quad q = quadOf(ctx.m, dst);
        // Flips swap the target corners and leave the source region alone. They come before the
        // rotation below, so they act on the axes of the upright picture and not on those of the
        // stored one.
        if (p.flipX) {
            std::swap(q.p[0], q.p[1]);
            std::swap(q.p[3], q.p[2]);
        }
        if (p.flipY) {
            std::swap(q.p[0], q.p[3]);
            std::swap(q.p[1], q.p[2]);
        }
        Rect s = src;
        if (p.rotated) {
            // The sheet holds the picture turned clockwise: its region is
            // height x width, and the picture's top-left is the region's top-right.
            s.size = {src.size.height, src.size.width};
            // The region's corners, clockwise from its top-left, are the picture's bottom-left,
            // top-left, top-right and bottom-right, hence the shift by one. A picture 40 wide and
            // 20 high is read from a region 20 wide and 40 high.
            q = {{q.p[3], q.p[0], q.p[1], q.p[2]}};
        }
        Color4B c = shade(ctx, withAlpha(p.tint));
        r_.canvas_.draw(tex, s, q, c, p.blend);
        ++r_.stats_.quads;
    }

    // Draws the image stretched (or nine-sliced) into dst; false when it is missing.
    bool drawImage(const Ctx& ctx, const std::string& name, const Rect& dst, const ImageParams& p = {}) {
        TexturePtr tex = image(name);
        if (!tex) return false;
        Rect src = p.texRect.value_or(Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
        // A rotated region is stretched whole even with scale9 set, because nineSlice cuts the
        // source as an upright rectangle.
        if (p.scale9 && !p.rotated)
            nineSlice(ctx, *tex, src, dst, p);
        else
            blit(ctx, *tex, src, dst, p);
        return true;
    }

    // Cuts the source into 3 x 3 cells at the cap insets. Corners keep their size, at one source
    // pixel a node unit, edges stretch along one axis and the centre along both. A source 30 wide
    // with its middle at 10 to 20, drawn 100 wide, gets target cuts at 0, 10, 90 and 100, so the
    // middle grows from 10 to 80.
    void nineSlice(const Ctx& ctx, const Texture& tex, const Rect& src, const Rect& dst, const ImageParams& p) {
        float w = src.size.width, h = src.size.height;
        Rect in = p.capInsets;
        if (in.size.width <= 0 || in.size.height <= 0) in = {w / 3, h / 3, w / 3, h / 3};
        float l = std::clamp(in.origin.x, 0.0f, w), t = std::clamp(in.origin.y, 0.0f, h);
        // The right and bottom margins are limited to what the left and top ones leave over, so
        // insets larger than the source cannot make the cuts cross.
        float rr = std::clamp(w - in.origin.x - in.size.width, 0.0f, w - l);
        float b = std::clamp(h - in.origin.y - in.size.height, 0.0f, h - t);
        float dl = l, dr = rr, dt = t, db = b;
        // When the target is narrower than both margins together, they shrink in proportion and
        // the middle vanishes: margins of 10 and 10 in a width of 10 become 5 and 5. The height is
        // treated likewise on its own.
        if (dl + dr > dst.size.width && dl + dr > 0) {
            float k = dst.size.width / (dl + dr);
            dl *= k;
            dr *= k;
        }
        if (dt + db > dst.size.height && dt + db > 0) {
            float k = dst.size.height / (dt + db);
            dt *= k;
            db *= k;
        }
        const float sx[4] = {src.minX(), src.minX() + l, src.maxX() - rr, src.maxX()};
        const float sy[4] = {src.minY(), src.minY() + t, src.maxY() - b, src.maxY()};  // top down
        const float dx[4] = {dst.minX(), dst.minX() + dl, dst.maxX() - dr, dst.maxX()};
        // Source y grows downwards and node y upwards, so row 0 pairs the smallest source y with
        // the largest target y. That is why dy[row + 1] is the lower edge of a cell in the loop
        // below.
        const float dy[4] = {dst.maxY(), dst.maxY() - dt, dst.minY() + db, dst.minY()};  // top down
        // A flip in blit would mirror each cell in its own place and break the seams between them,
        // so the cells are drawn unflipped.
        ImageParams plain = p;
        plain.flipX = plain.flipY = false;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                blit(ctx, tex, {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                     {dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]}, plain);
    }

    // A texture of one text line, made once per distinct look, at `k` pixels a point.
    const SceneRenderer::TextEntry* textLine(std::string_view line, TextStyle st, float lineHeight, float k) {
        if (line.empty()) return nullptr;
        // The style is a copy, so scaling it leaves the caller's node units alone. A size of 20 at
        // k 1.5 is rastered and keyed as 30; a new window scale therefore makes new entries, while
        // the old ones age out.
        st.size *= k;
        st.outline *= k;
        lineHeight *= k;
        std::string key = keyOf(line, st, lineHeight);
        auto it = r_.texts_.find(key);
        if (it == r_.texts_.end()) {
            SceneRenderer::TextEntry e;
            // When no raster can be made, the entry is stored without a texture. drawLineOnly then
            // draws a bar, and the attempt is not repeated while the entry lives.
            if (auto img = rasterLine(r_.fonts_, line, st, lineHeight)) {
                e.texture = r_.canvas_.createTexture(img->image.pixels.data(), img->image.width, img->image.height,
                                                     img->image.width * 4);
                e.pad = img->pad;
                ++r_.stats_.textTexturesCreated;
            }
            it = r_.texts_.emplace(std::move(key), std::move(e)).first;
        }
        // Marks the entry as used in this frame for the sweep at the end of draw. Callers should
        // not keep the returned pointer, since that sweep and purge both drop entries.
        it->second.lastUsed = r_.frame_;
        return &it->second;
    }

    // What the text observer is told of a line with its box's top-left at (x, top).
    SceneRenderer::TextLine observed(const Ctx& ctx, std::string_view line, const TextStyle& st, float lineHeight,
                                     float x, float top) {
        SceneRenderer::TextLine seen;
        seen.node = r_.drawing_;
        seen.text = line;
        seen.box = pixelBounds(
            quadOf(ctx.m, {x, top - lineHeight, r_.fonts_.lineWidth(line, st.font, st.size), lineHeight}));
        // Narrows the reported box to the part inside the current clip, so a partly scrolled-out
        // line reports only what can show.
        if (!r_.clips_.empty()) seen.box = seen.box.intersect(r_.clips_.back());
        seen.colour = shade(ctx, st.colour);
        // The square root of the determinant is the mean scale of the transform, unaffected by
        // rotation. Scaling by 2 on both axes gives 2, and 2 across with 0.5 down gives 1.
        float k = std::sqrt(std::abs(ctx.m.a * ctx.m.d - ctx.m.b * ctx.m.c));
        seen.pixelSize = st.size * k;
        seen.outline = st.outline * k;
        seen.outlineColour = shade(ctx, st.outlineColour);
        return seen;
    }

    // One line with its box's top-left at (x, top), node space.
    void drawLine(const Ctx& ctx, std::string_view line, const TextStyle& st, float lineHeight, float x, float top) {
        if (line.empty()) return;
        // The before callback switches observing on: without it, after is not called either. Both
        // get the same TextLine, one ahead of the draw call and one following it.
        const SceneRenderer::TextObserver& watch = r_.textObserver_;
        if (!watch.before || r_.placeholderText_) return drawLineOnly(ctx, line, st, lineHeight, x, top);
        SceneRenderer::TextLine seen = observed(ctx, line, st, lineHeight, x, top);
        watch.before(seen);
        drawLineOnly(ctx, line, st, lineHeight, x, top);
        if (watch.after) watch.after(seen);
    }

    void drawLineOnly(const Ctx& ctx, std::string_view line, const TextStyle& st, float lineHeight, float x,
                      float top) {
        // Rasterised at the size it is shown in pixels, so it stays sharp at every window scale.
        const float k = r_.textScale_;
        const SceneRenderer::TextEntry* e = textLine(line, st, lineHeight, k);
        if (!e) return;
        if (!e->texture) {
            // Estimated fonts: a bar where the text goes, so the layout still shows.
            float w = r_.fonts_.lineWidth(line, st.font, st.size);
            // The bar covers the band from 0.3 to 0.7 of the line height below the top, at the
            // width the text would take.
            fill(ctx, {x, top - lineHeight * 0.7f, w, lineHeight * 0.4f}, {st.colour.r, st.colour.g, st.colour.b, 110});
            return;
        }
        const Texture& tex = *e->texture;
        // Texture pixels go back to node units, and the padding around the line's box is moved
        // outside it. At k 2, a texture of 208 x 48 with pad 4 covers 104 x 24 units and starts 2
        // units left of x and 2 above top.
        float pad = static_cast<float>(e->pad) / k;
        float tw = static_cast<float>(tex.width()) / k, th = static_cast<float>(tex.height()) / k;
        Rect dst{x - pad, top + pad - th, tw, th};
        // Text and outline colours are already in the texture, so it is tinted with white times
        // the inherited colour and opacity. Using the text colour here would apply it twice.
        r_.canvas_.draw(tex, {0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())},
                        quadOf(ctx.m, dst), shade(ctx, {255, 255, 255, 255}), Blend::Alpha);
        ++r_.stats_.quads;
    }

    // Lines laid out in a box with alignment.
    void drawLines(const Ctx& ctx, const std::vector<std::string>& lines, const std::vector<float>& widths,
                   const TextStyle& st, float lineHeight, const Rect& box, ui::TextHAlignment h, ui::TextVAlignment v) {
        // The lines are aligned vertically as one block. Three lines of 20 in a box 100 high leave
        // 40, so centring lowers the top by 20. A block taller than the box gives a negative
        // offset and sticks out evenly above and below.
        float block = lineHeight * static_cast<float>(lines.size());
        float top = box.maxY();
        if (v == ui::TextVAlignment::Center)
            top -= (box.size.height - block) / 2;
        else if (v == ui::TextVAlignment::Bottom)
            top -= box.size.height - block;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Widths may be shorter than lines, or empty as drawBMFont passes them; a missing one
            // is measured here.
            float w = i < widths.size() ? widths[i] : r_.fonts_.lineWidth(lines[i], st.font, st.size);
            float x = box.minX();
            if (h == ui::TextHAlignment::Center)
                x += (box.size.width - w) / 2;
            else if (h == ui::TextHAlignment::Right)
                x += box.size.width - w;
            drawLine(ctx, lines[i], st, lineHeight, x, top - lineHeight * static_cast<float>(i));
        }
    }

    // A single-line field (text field, edit box): text, placeholder and caret.
    void drawField(const Ctx& ctx, const std::string& shown, const TextStyle& st, const Rect& box, ui::TextHAlignment h,
                   ui::TextVAlignment v, bool showCaret, std::size_t caret, Color4B caretColour) {
        std::vector<std::string> lines{shown};
        float lineHeight = r_.fonts_.lineSkip(st.font, st.size);
        float w = r_.fonts_.lineWidth(shown, st.font, st.size);
        drawLines(ctx, lines, {w}, st, lineHeight, box, h, v);
        if (!showCaret) return;
        // Repeats the alignment of drawLines for a single line, so that the caret meets the text.
        // A change to the alignment in one place has to be made in the other as well.
        float x = box.minX();
        if (h == ui::TextHAlignment::Center)
            x += (box.size.width - w) / 2;
        else if (h == ui::TextHAlignment::Right)
            x += box.size.width - w;
        // The caret position is turned into a byte offset, since a UTF-8 character can take
        // several bytes. The measured width of the text before that offset places the caret.
        x += r_.fonts_.lineWidth(std::string_view(shown).substr(0, ui::utf8::offsetOf(shown, caret)), st.font, st.size);
        float top = box.maxY();
        if (v == ui::TextVAlignment::Center)
            top -= (box.size.height - lineHeight) / 2;
        else if (v == ui::TextVAlignment::Bottom)
            top -= box.size.height - lineHeight;
        // The caret spans 0.1 to 0.9 of the line height and widens with the font: size 24 gives 2
        // units, and sizes below 18 stay at 1.5.
        fill(ctx, {x, top - lineHeight * 0.9f, std::max(1.5f, st.size / 12), lineHeight * 0.8f}, caretColour);
    }

    // Clips to a box for as long as it lives.
    class ClipScope {
    public:
        // The box is in the node space of ctx. Scopes share the renderer's clip stack, so they
        // must end in the reverse of the order they began, as local variables do.
        ClipScope(DrawOps& ops, const Ctx& ctx, const Rect& box) : r_(ops.r_) { r_.pushClip(ctx, box); }
        ~ClipScope() { r_.popClip(); }
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

    private:
        SceneRenderer& r_;
    };

private:
    SceneRenderer& r_;
};

namespace {

void drawLayoutBackground(DrawOps& ops, const Ctx& ctx, const ui::Layout& l) {
    Rect box = boxOf(l);
    // Only the Solid type paints a colour here. The image is drawn afterwards and so covers it.
    if (l.getBackGroundColorType() == ui::BackGroundColorType::Solid)
        ops.fill(ctx, box, withAlpha(l.getBackGroundColor(), l.getBackGroundColorOpacity()));
    if (!l.getBackGroundImage().empty()) {
        ImageParams p;
        p.scale9 = l.isBackGroundImageScale9Enabled();
        p.capInsets = l.getBackGroundImageCapInsets();
        if (!ops.drawImage(ctx, l.getBackGroundImage(), box, p))
            ops.placeholder(ctx, box, kPlaceholderFill, l.getBackGroundImage());
    }
}

void drawImageView(DrawOps& ops, const Ctx& ctx, const ui::ImageView& v) {
    Rect box = boxOf(v);
    // A view without a path gets an unlabelled placeholder, as there is no name to show.
    if (v.getTexturePath().empty()) {
        ops.placeholder(ctx, box);
        return;
    }
    if (!v.isTextureFound()) {
        ops.image(v.getTexturePath());  // logs the name, once
        ops.placeholder(ctx, box, kPlaceholderFill, v.getTexturePath());
        return;
    }
    ImageParams p;
    p.flipX = v.isFlippedX();
    p.flipY = v.isFlippedY();
    p.scale9 = v.isScale9Enabled();
    p.capInsets = v.getCapInsets();
    p.blend = v.isBlendAdditive() ? Blend::Additive : Blend::Alpha;
    Rect dst = box;
    if (v.hasTextureRect()) {
        p.texRect = v.getTextureRect();
        p.rotated = v.isTextureRotated();
        // A trimmed frame sits inside its untrimmed size, shifted by its offset.
        if (!v.getSpriteFrameName().empty() && !p.scale9)
            if (const ui::SpriteFrame* f = ui::Assets::active().spriteFrames().getSpriteFrame(v.getSpriteFrameName())) {
                Size full = f->originalSize;
                if (full.width > 0 && full.height > 0) {
                    // The view may be sized differently from the untrimmed frame, so position and
                    // size scale together. A 60 x 40 cut of a 100 x 100 frame with offset 5, -10
                    // starts at 25, 20; in a 200 x 200 view it lands at 50, 40 and measures 120 x
                    // 80.
                    float kx = box.size.width / full.width, ky = box.size.height / full.height;
                    float x = (full.width - f->rect.size.width) / 2 + f->offset.x;
                    float y = (full.height - f->rect.size.height) / 2 + f->offset.y;
                    dst = {x * kx, y * ky, f->rect.size.width * kx, f->rect.size.height * ky};
                }
            }
    }
    // The placeholder covers the view's whole box, not the trimmed rectangle.
    if (!ops.drawImage(ctx, v.getTexturePath(), dst, p))
        ops.placeholder(ctx, box, kPlaceholderFill, v.getTexturePath());
}

void drawButton(DrawOps& ops, Ctx& ctx, const ui::Button& b, ui::FontCache& fonts) {
    Rect box = boxOf(b);
    // ctx is the caller's own context, so the zoom also reaches the children that visit draws over
    // the button. Children below z 0 were drawn before it and keep their size.
    if (b.isHighlighted() && b.isPressedActionEnabled()) {
        float k = 1 + b.getZoomScale();
        float cx = box.size.width / 2, cy = box.size.height / 2;
        // The rightmost factor acts first: the centre moves to the origin, is scaled and moves
        // back. With zoom 0.1 a button 100 wide runs from -5 to 105.
        ctx.m = ctx.m * translate(cx, cy) * scaleBy(k, k) * translate(-cx, -cy);
    }
    // This may be an image that does not belong to the current state. The comparisons below tint
    // only in that case, so a state with art of its own keeps its colours. A pressed button that
    // zooms is not darkened either.
    const std::string& tex = b.getCurrentTexture();
    ImageParams p;
    p.scale9 = b.isScale9Enabled();
    p.capInsets = b.getCapInsets();
    // States without their own image: pressed darkens, disabled greys.
    if (!b.isBright() && (b.getDisabledTexture().empty() || tex != b.getDisabledTexture()))
        p.tint = {140, 140, 140};
    else if (b.isHighlighted() && (b.getPressedTexture().empty() || tex != b.getPressedTexture()) &&
             !b.isPressedActionEnabled())
        p.tint = {190, 190, 190};
    if (!ops.drawImage(ctx, tex, box, p)) {
        // Disabled is tested before highlighted, so a button that is both looks disabled.
        Color4B fill = !b.isBright()       ? Color4B{110, 110, 110, 200}
                       : b.isHighlighted() ? Color4B{55, 80, 125, 230}
                                           : Color4B{85, 120, 175, 200};
        ops.placeholder(ctx, box, fill);
    }
    if (!b.getTitleText().empty()) {
        TextStyle st;
        st.font = b.getTitleFontName();
        st.size = b.getTitleFontSize();
        st.colour = withAlpha(b.getTitleColor());
        float lh = fonts.lineSkip(st.font, st.size);
        std::vector<std::string> lines = fonts.wrap(b.getTitleText(), st.font, st.size, 0);
        std::vector<float> widths;
        for (const auto& l : lines) widths.push_back(fonts.lineWidth(l, st.font, st.size));
        // The dimming works on a copy because ctx goes on to the children. A factor of 170 keeps
        // two thirds of each channel, so a white title becomes 170 grey.
        Ctx titleCtx = ctx;
        if (!b.isBright()) titleCtx.colour = {mul(ctx.colour.r, 170), mul(ctx.colour.g, 170), mul(ctx.colour.b, 170)};
        ops.drawLines(titleCtx, lines, widths, st, lh, box, ui::TextHAlignment::Center, ui::TextVAlignment::Center);
    }
}

void drawText(DrawOps& ops, const Ctx& ctx, const ui::Text& t) {
    TextStyle st;
    st.font = t.getFontName();
    st.size = t.getFontSize();
    st.colour = t.getTextColor();
    // Without this the style keeps its default outline. Lines, widths and line height come from
    // the node's own layout, so nothing is wrapped again here.
    if (t.isOutlineEnabled()) {
        st.outline = t.getOutlineSize();
        st.outlineColour = t.getOutlineColor();
    }
    ops.drawLines(ctx, t.getLines(), t.getLineWidths(), st, t.getLineHeight(), boxOf(t), t.getTextHorizontalAlignment(),
                  t.getTextVerticalAlignment());
}

void drawBMFont(DrawOps& ops, const Ctx& ctx, const ui::TextBMFont& t, ui::FontCache& fonts) {
    const auto& data = t.getFontData();
    Rect box = boxOf(t);
    if (!data) {
        // No readable font file: the text in the game face, so it still reads.
        TextStyle st;
        st.size = ui::TextBMFont::kNominalLineHeight * 0.75f;
        std::vector<std::string> lines = fonts.wrap(t.getString(), "", st.size, 0);
        ops.drawLines(ctx, lines, {}, st, ui::TextBMFont::kNominalLineHeight, box, ui::TextHAlignment::Left,
                      ui::TextVAlignment::Top);
        return;
    }
    const std::string& s = t.getString();
    float top = box.maxY();
    // The pen runs in node units from the box's left edge, one font pixel to a unit. Lines start
    // at the left and are not wrapped; only newlines break them.
    float pen = 0;
    char32_t prev = 0;
    ImageParams p;
    for (std::size_t pos = 0; pos < s.size();) {
        char32_t cp = ui::utf8::next(s, pos);
        if (cp == U'\n') {
            top -= data->lineHeight;
            pen = 0;
            // Forgetting the previous character keeps kerning from reaching across a line break.
            prev = 0;
            continue;
        }
        // Kerning moves the pen before the glyph is placed. The character is remembered even when
        // the font lacks it, so the next pair is looked up against it.
        if (auto k = data->kerning.find({prev, cp}); k != data->kerning.end()) pen += k->second;
        prev = cp;
        auto g = data->glyphs.find(cp);
        // A character without a glyph draws nothing and takes no room.
        if (g == data->glyphs.end()) continue;
        const ui::BMGlyph& gl = g->second;
        // The page number is checked before it indexes the pages. A glyph without a width, such as
        // a space, skips the drawing but still advances the pen below.
        if (gl.page >= 0 && static_cast<std::size_t>(gl.page) < data->pages.size() && gl.rect.size.width > 0) {
            // Offsets count downwards from the line's top while y grows upwards, so the height is
            // taken off as well. With top 50, yOffset 4 and height 20 the lower edge is at 26.
            Rect dst{pen + gl.xOffset, top - gl.yOffset - gl.rect.size.height, gl.rect.size.width, gl.rect.size.height};
            p.texRect = gl.rect;
            ops.drawImage(ctx, data->pages[static_cast<std::size_t>(gl.page)], dst, p);
        }
        pen += gl.xAdvance;
    }
}

void drawRichText(DrawOps& ops, const Ctx& ctx, ui::RichText& rt) {
    // The runs carry the positions the formatting gave them, so formatting comes before they are
    // read.
    rt.formatText();
    for (const ui::RichRun& run : rt.getRuns()) {
        Ctx c = ctx;
        // A run's opacity multiplies the node's: a run at 51 in a node at half opacity is drawn at
        // 0.1.
        c.opacity = ctx.opacity * (run.opacity / 255.0f);
        if (run.kind == ui::RichElementType::Text) {
            TextStyle st;
            st.font = run.fontName;
            st.size = run.fontSize;
            st.colour = withAlpha(run.color);
            // The run's rectangle is already placed, so it needs no alignment, and its height
            // serves as the line height.
            ops.drawLine(c, run.text, st, run.rect.size.height, run.rect.minX(), run.rect.maxY());
        } else if (run.kind == ui::RichElementType::Image && !run.imagePath.empty()) {
            ImageParams p;
            p.tint = run.color;
            if (!ops.drawImage(c, run.imagePath, run.rect, p))
                ops.placeholder(c, run.rect, kPlaceholderFill, run.imagePath);
        }
    }
}

void drawCheckBox(DrawOps& ops, const Ctx& ctx, const ui::CheckBox& cb) {
    Rect box = boxOf(cb);
    bool disabled = !cb.isEnabled();
    const std::string* bg = &cb.getBackGroundTexture();
    // The disabled image comes first, then the selected one, which also serves while the box is
    // highlighted. An empty name falls through to the next choice, so a disabled box without its
    // own image can still show the selected one.
    if (disabled && !cb.getBackGroundDisabledTexture().empty())
        bg = &cb.getBackGroundDisabledTexture();
    else if ((cb.isSelected() || cb.isHighlighted()) && !cb.getBackGroundSelectedTexture().empty())
        bg = &cb.getBackGroundSelectedTexture();
    ImageParams p;
    // The grey tint applies to a disabled box even when it has an image of its own for that state.
    if (disabled) p.tint = {150, 150, 150};
    if (!ops.drawImage(ctx, *bg, box, p)) ops.placeholder(ctx, box, {235, 235, 235, 200});
    if (!cb.isSelected()) return;
    const std::string& cross = disabled && !cb.getFrontCrossDisabledTexture().empty()
                                   ? cb.getFrontCrossDisabledTexture()
                                   : cb.getFrontCrossTexture();
    if (!ops.drawImage(ctx, cross, box, p)) {
        // Without a cross image, a filled square takes the middle half of the box: 40 x 40 gives a
        // mark of 20 x 20 at 10, 10.
        float ix = box.size.width * 0.25f, iy = box.size.height * 0.25f;
        ops.fill(ctx, {ix, iy, box.size.width - 2 * ix, box.size.height - 2 * iy},
                 disabled ? Color4B{120, 120, 120, 255} : Color4B{40, 150, 60, 255});
    }
}

void drawSlider(DrawOps& ops, const Ctx& ctx, const ui::Slider& s) {
    Rect box = boxOf(s);
    // Clamped so that a percentage out of range cannot push the bar or the ball beyond the box.
    float k = std::clamp(s.getPercent(), 0, 100) / 100.0f;
    ImageParams p;
    p.scale9 = s.isScale9Enabled();
    p.capInsets = s.getCapInsets();
    if (!ops.drawImage(ctx, s.getBarTexture(), box, p)) ops.placeholder(ctx, box, kPlaceholderFill, s.getBarTexture());
    Rect done{0, 0, box.size.width * k, box.size.height};
    if (TexturePtr tex = ops.image(s.getProgressBarTexture())) {
        ImageParams pp = p;
        // The texture is cut at the same fraction as the strip, so the image is uncovered rather
        // than squeezed: at 25 percent a texture 200 wide shows its left 50 pixels. With scale9
        // the whole image is sliced into the shorter strip instead, which keeps both end caps.
        pp.texRect = Rect(0, 0, static_cast<float>(tex->width()) * k, static_cast<float>(tex->height()));
        if (!p.scale9)
            ops.drawImage(ctx, s.getProgressBarTexture(), done, pp);
        else
            ops.drawImage(ctx, s.getProgressBarTexture(), done, p);
    } else {
        ops.fill(ctx, done, {80, 160, 90, 220});
    }
    const std::string* ball = &s.getBallNormalTexture();
    if (!s.isEnabled() && !s.getBallDisabledTexture().empty())
        ball = &s.getBallDisabledTexture();
    else if (s.isHighlighted() && !s.getBallPressedTexture().empty())
        ball = &s.getBallPressedTexture();
    // The ball's centre travels from edge to edge, so at 0 and at 100 percent half of the ball
    // lies outside the box.
    float cx = box.size.width * k, cy = box.size.height / 2;
    TexturePtr tex = ops.image(*ball);
    if (tex) {
        // The ball keeps its texture's size, one pixel a node unit, whatever the bar's height.
        float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
        ops.drawImage(ctx, *ball, {cx - w / 2, cy - h / 2, w, h});
    } else {
        float d = std::max(box.size.height * 1.4f, 8.0f);
        ops.placeholder(ctx, {cx - d / 2, cy - d / 2, d, d},
                        s.isHighlighted() ? Color4B{200, 200, 200, 255} : Color4B{235, 235, 235, 255});
    }
}

void drawLoadingBar(DrawOps& ops, const Ctx& ctx, const ui::LoadingBar& bar) {
    Rect box = boxOf(bar);
    float k = std::clamp(bar.getPercent(), 0.0f, 100.0f) / 100.0f;
    bool fromLeft = bar.getDirection() == ui::LoadingBarDirection::Left;
    // The filled part stays attached to the side it grows from. A bar 200 wide at 30 percent
    // covers 0 to 60 from the left, or 140 to 200 from the right.
    Rect part = fromLeft ? Rect(0, 0, box.size.width * k, box.size.height)
                         : Rect(box.size.width * (1 - k), 0, box.size.width * k, box.size.height);
    TexturePtr tex = ops.image(bar.getTexture());
    if (!tex) {
        // The faint frame marks the full length, so the progress can still be read without an
        // image.
        ops.placeholder(ctx, box, {60, 60, 60, 90});
        ops.fill(ctx, part, {90, 180, 100, 230});
        return;
    }
    if (k <= 0) return;
    ImageParams p;
    if (bar.isScale9Enabled()) {
        p.scale9 = true;
        p.capInsets = bar.getCapInsets();
    } else {
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        // The source is cut on the same side as the filled part, so the picture stays in place
        // while the bar grows. The nine-sliced case above fits the whole image into the part
        // instead.
        p.texRect = fromLeft ? Rect(0, 0, tw * k, th) : Rect(tw * (1 - k), 0, tw * k, th);
    }
    ops.drawImage(ctx, bar.getTexture(), part, p);
}

// The text (or the placeholder) of a field, and the caret while it has the keyboard.
void drawFieldText(DrawOps& ops, const Ctx& ctx, const Rect& box, bool empty, const std::string& shown,
                   const TextStyle& st, ui::TextHAlignment h, ui::TextVAlignment v, bool attached, std::size_t caret,
                   Color4B caretColour) {
    // When empty, shown holds the placeholder. The caret is drawn in a second pass over an empty
    // string, so it stands where typed text would begin under the alignment, and not at the start
    // of the placeholder.
    if (empty) {
        ops.drawField(ctx, shown, st, box, h, v, false, 0, {});
        if (attached) ops.drawField(ctx, "", st, box, h, v, true, 0, caretColour);
    } else {
        ops.drawField(ctx, shown, st, box, h, v, attached, caret, caretColour);
    }
}

void drawTextField(DrawOps& ops, const Ctx& ctx, const ui::TextField& f) {
    bool empty = f.isShowingPlaceholder();
    TextStyle st;
    st.font = f.getFontName();
    st.size = f.getFontSize();
    st.colour = empty ? f.getPlaceHolderColor() : f.getTextColor();
    Rect box = boxOf(f);
    // Typed text may run past the field: keep it inside (with room for the caret at the end).
    DrawOps::ClipScope clip(ops, ctx, {-2, 0, box.size.width + 4, box.size.height});
    // The caret takes the colour of typed text even while the placeholder shows in its own colour.
    drawFieldText(ops, ctx, box, empty, f.getDisplayedText(), st, f.getTextHorizontalAlignment(),
                  f.getTextVerticalAlignment(), f.isAttached(), f.getCaretPosition(), f.getTextColor());
}

void drawEditBox(DrawOps& ops, const Ctx& ctx, const ui::EditBox& e) {
    Rect box = boxOf(e);
    ImageParams p;
    // The background is nine-sliced in every case, with thirds as the cut when the insets have no
    // area.
    p.scale9 = true;
    p.capInsets = e.getCapInsets();
    if (!ops.drawImage(ctx, e.getBackgroundImage(), box, p))
        ops.placeholder(ctx, box, {40, 40, 40, 150}, e.getBackgroundImage());
    constexpr float kPad = 6;
    // The text keeps 6 units from both sides. The limit at 0 stops a box narrower than 12 from
    // getting a negative width, which would shift centred and right-aligned text.
    Rect inner{kPad, 0, std::max(0.0f, box.size.width - 2 * kPad), box.size.height};
    bool empty = e.isShowingPlaceholder();
    TextStyle st;
    // The placeholder has its own font and size. While it shows, the caret is sized by them too,
    // since both passes of drawFieldText share this style.
    st.font = empty ? e.getPlaceholderFontName() : e.getFontName();
    st.size = empty ? e.getPlaceholderFontSize() : e.getFontSize();
    st.colour = empty ? e.getPlaceholderFontColor() : e.getFontColor();
    // The clip is the whole box rather than the inner one, so long text may run into the side
    // margins but not past the edge.
    DrawOps::ClipScope clip(ops, ctx, box);
    drawFieldText(ops, ctx, inner, empty, e.getDisplayedText(), st, e.getTextHorizontalAlignment(),
                  ui::TextVAlignment::Center, e.isAttached(), e.getCaretPosition(), e.getFontColor());
}

}  // namespace

SceneRenderer::SceneRenderer(Canvas& canvas, ui::PathResolver resolve, ui::FontCache& fonts)
    : canvas_(canvas), resolve_(std::move(resolve)), fonts_(fonts) {
    // A function-local static is initialised once per process, however many renderers are made.
    // The comma expression discards what IMG_Init returns, so a format it could not load shows up
    // later as a failed read in image().
    static bool imgReady = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)imgReady;
}

SceneRenderer::~SceneRenderer() = default;

// Forgets remembered failures together with the textures, so images that were missing are looked
// up again at the next draw.
void SceneRenderer::purge() {
    images_.clear();
    texts_.clear();
}

void SceneRenderer::render(Node* scene, Size points) {
    // Lifts a clip left from earlier drawing before the whole canvas is cleared. The black remains
    // wherever the fitted scene does not reach.
    canvas_.setClip(std::nullopt);
    canvas_.clear({0, 0, 0, 255});
    if (scene)
        draw(*scene, Viewport::fit(points, static_cast<float>(canvas_.width()), static_cast<float>(canvas_.height())));
    // draw leaves its outermost clip set on the canvas, so it is lifted here.
    canvas_.setClip(std::nullopt);
}

void SceneRenderer::draw(Node& scene, const Viewport& vp) {
    // Counts draws; the ages of text textures are measured in it. The quad and visit counts start
    // again with each draw, while the counts of created textures run on.
    ++frame_;
    stats_.quads = 0;
    stats_.nodesVisited = 0;
    // In hundredths, so that float noise in the scale does not make new textures.
    textScale_ = std::clamp(std::round(vp.scale * 100) / 100, 0.1f, 8.0f);
    clips_.clear();
    // The scene's top-left and bottom-right corners in pixels. toPixels turns y downwards, so the
    // node-space top edge supplies the smaller pixel y.
    Vec2 a = vp.toPixels({0, vp.points.height}), b = vp.toPixels({vp.points.width, 0});
    // The outermost clip is the scene's area cut to the canvas, so nodes reaching past the scene
    // do not paint the margins around it. All clips pushed later are cut to it.
    clips_.push_back(PixelRect{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                               static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))}
                         .intersect({0, 0, canvas_.width(), canvas_.height()}));
    canvas_.setClip(clips_.back());
    Ctx root;
    root.m = vp.transform();
    visit(scene, root);
    clips_.clear();
    // Sweeps on each 60th frame instead of each one. With a limit of 600, an unused texture goes
    // 601 to 660 frames after its last use. Image textures are not swept and stay until purge.
    if (frame_ % 60 == 0)
        for (auto it = texts_.begin(); it != texts_.end();)
            it = frame_ - it->second.lastUsed > kTextIdleFrames ? texts_.erase(it) : std::next(it);
}

// Cuts the box to the enclosing clip, so a nested one can narrow the drawing area but not widen
// it. Since clips are upright pixel rectangles, a turned box clips to its bounds.
void SceneRenderer::pushClip(const Ctx& ctx, const Rect& box) {
    PixelRect r = pixelBounds(quadOf(ctx.m, box));
    clips_.push_back(clips_.empty() ? r : r.intersect(clips_.back()));
    canvas_.setClip(clips_.back());
}

// Needs a matching pushClip before it, as pop_back on an empty vector is undefined. The enclosing
// clip takes effect again, or none when the stack runs empty.
void SceneRenderer::popClip() {
    clips_.pop_back();
    canvas_.setClip(clips_.empty() ? std::nullopt : std::optional<PixelRect>(clips_.back()));
}

namespace {

// Laying out may change the size, and with it where the anchor puts the node.
void formatIfDirty(Node& node) {
    // Both callers run this before they read the node's transform and box, as a later layout would
    // leave them with outdated values.
    if (auto* rt = dynamic_cast<ui::RichText*>(&node); rt && rt->isFormatDirty()) rt->formatText();
}

}  // namespace

bool SceneRenderer::outsideClip(Node& child, const Ctx& parent) const {
    // Answers false for an invisible child without measuring it, since visit returns at once for
    // it.
    if (clips_.empty() || !child.isVisible()) return false;
    formatIfDirty(child);
    // Only the child's own box is tested. A culled child is not visited, so its descendants are
    // left out with it, even those that reach beyond its box.
    Quad q = quadOf(parent.m * child.nodeToParentTransform(), boxOf(child));
    float minX = q.p[0].x, maxX = q.p[0].x, minY = q.p[0].y, maxY = q.p[0].y;
    for (const Vec2& p : q.p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const PixelRect& c = clips_.back();
    // Touching edges count as outside, since no area is shared: with a clip from 0 to 100, a child
    // starting at 100 is skipped. The bounds stay unrounded here.
    return maxX <= static_cast<float>(c.x) || minX >= static_cast<float>(c.x + c.w) ||
           maxY <= static_cast<float>(c.y) || minY >= static_cast<float>(c.y + c.h);
}

void SceneRenderer::visit(Node& node, const Ctx& parent) {
    if (!node.isVisible()) return;
    ++stats_.nodesVisited;
    formatIfDirty(node);
    Ctx ctx;
    ctx.m = parent.m * node.nodeToParentTransform();
    ctx.opacity = parent.opacity * (node.getOpacity() / 255.0f);
    Color3B c = node.getColor();
    ctx.colour = {mul(parent.colour.r, c.r), mul(parent.colour.g, c.g), mul(parent.colour.b, c.b)};
    // Opacity is multiplied down the tree, so nothing below could show either. Leaving before
    // pushClip keeps the clip stack balanced.
    if (ctx.opacity <= 0) return;

    // Children below z 0 go under the node's own drawing, the rest over it.
    const auto& children = node.getChildren();
    std::size_t i = 0;
    // drawSelf gets a copy that it may change, as a pressed button does with its zoom. Children
    // drawn over the node take the changed context, those under it the original.
    Ctx self = ctx;
    bool clip = false;
    bool cull = false;
    if (auto* w = dynamic_cast<ui::Widget*>(&node)) {
        if (w->isClippingEnabled()) {
            // Pushed before any drawing, so the clip holds for the node itself and for its
            // children on both sides of it.
            pushClip(ctx, boxOf(node));
            clip = true;
        }
        cull = w->isChildCullingEnabled();
    }
    // Stops at the first child with z 0 or more and leaves i there for the second loop. This
    // relies on the children being sorted by z order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (!cull || !outsideClip(*children[i], ctx)) visit(*children[i], ctx);
    drawSelf(node, self);
    for (; i < children.size(); ++i)
        if (!cull || !outsideClip(*children[i], self)) visit(*children[i], self);
    if (clip) popClip();
}

void SceneRenderer::drawSelf(Node& node, Ctx& ctx) {
    DrawOps ops(*this);
    // Lets observed() name the node a line belongs to. It is set again for each node, so it is
    // right only during that node's own drawing.
    drawing_ = &node;
    // Most derived kinds first.
    if (auto* e = dynamic_cast<ui::EditBox*>(&node)) return drawEditBox(ops, ctx, *e);
    if (auto* f = dynamic_cast<ui::TextField*>(&node)) return drawTextField(ops, ctx, *f);
    if (auto* b = dynamic_cast<ui::Button*>(&node)) return drawButton(ops, ctx, *b, fonts_);
    if (auto* t = dynamic_cast<ui::Text*>(&node)) return drawText(ops, ctx, *t);
    if (auto* t = dynamic_cast<ui::TextBMFont*>(&node)) return drawBMFont(ops, ctx, *t, fonts_);
    if (auto* r = dynamic_cast<ui::RichText*>(&node)) return drawRichText(ops, ctx, *r);
    if (auto* v = dynamic_cast<ui::ImageView*>(&node)) return drawImageView(ops, ctx, *v);
    if (auto* cb = dynamic_cast<ui::CheckBox*>(&node)) return drawCheckBox(ops, ctx, *cb);
    if (auto* s = dynamic_cast<ui::Slider*>(&node)) return drawSlider(ops, ctx, *s);
    if (auto* l = dynamic_cast<ui::LoadingBar*>(&node)) return drawLoadingBar(ops, ctx, *l);
    // A node that matches none of the kinds draws nothing itself, but visit still goes on to its
    // children.
    if (auto* l = dynamic_cast<ui::Layout*>(&node)) return drawLayoutBackground(ops, ctx, *l);
}

}  // namespace engine::render
