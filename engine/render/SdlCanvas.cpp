/*
 * Draws quads through an SDL_Renderer, each as two triangles given to SDL_RenderGeometry.
 * createTexture uploads pixels into a static SDL texture held by an SdlTexture, and draw takes
 * that wrapper back to reach the SDL handle. The clip is state of the SDL renderer: it holds for
 * later fills and draws until setClip or clear changes it.
 */
#include "engine/render/SdlCanvas.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine::render {
namespace {

// Sole owner of the SDL handle; a copy would destroy the same texture twice.
class SdlTexture final : public Texture {
public:
    SdlTexture(int w, int h, SDL_Texture* t) : Texture(w, h), texture(t) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture); }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;
    SDL_Texture* texture;
};

SDL_Vertex vertex(Vec2 p, SDL_Color c, float u, float v) {
    SDL_Vertex out;
    out.position = {p.x, p.y};
    out.color = c;
    out.tex_coord = {u, v};
    return out;
}

// The triangles share the diagonal from corner 0 to corner 2, so a quad's corners must run around
// its edge in order.
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}

// Asked from SDL on each call, so a resized output is seen at once; stays 0 if the query fails.
int SdlCanvas::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlCanvas::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlCanvas::clear(Color4B c) {
    // Drops a clip left from earlier drawing, so what follows the clear can reach the whole
    // canvas.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

TexturePtr SdlCanvas::createTexture(const std::uint8_t* rgba, int w, int h, int pitch) {
    if (!rgba || w <= 0 || h <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        logLine(fmt::format("render: cannot create a {}x{} texture ({})", w, h, SDL_GetError()));
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, rgba, pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(w, h, t);
}

void SdlCanvas::setClip(std::optional<PixelRect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // An empty SDL clip rectangle means "no clip": clip to one pixel outside instead.
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    if (clip->empty()) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas::fill(const Quad& q, Color4B c) {
    if (c.a == 0) return;
    SDL_Color col{c.r, c.g, c.b, c.a};
    SDL_Vertex v[4] = {vertex(q.p[0], col, 0, 0), vertex(q.p[1], col, 0, 0), vertex(q.p[2], col, 0, 0),
                       vertex(q.p[3], col, 0, 0)};
    // Geometry without a texture blends by the renderer's draw mode, while textured geometry uses
    // the mode stored in its texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuadIndices, 6);
}

void SdlCanvas::draw(const Texture& texture, const Rect& src, const Quad& q, Color4B tint, Blend blend) {
    const auto* tex = dynamic_cast<const SdlTexture*>(&texture);
    if (!tex || tint.a == 0) return;
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // Pixels become fractions of the texture: a 32 wide frame at x 64 of a 256 wide sheet gives u0
    // = 0.25 and u1 = 0.375.
    float u0 = src.origin.x / tw, v0 = src.origin.y / th;
    float u1 = (src.origin.x + src.size.width) / tw, v1 = (src.origin.y + src.size.height) / th;
    SDL_Color col{tint.r, tint.g, tint.b, tint.a};
    SDL_Vertex v[4] = {vertex(q.p[0], col, u0, v0), vertex(q.p[1], col, u1, v0), vertex(q.p[2], col, u1, v1),
                       vertex(q.p[3], col, u0, v1)};
    // Set on every draw because the mode stays with the texture: an additive draw would otherwise
    // carry over to the next normal one.
    SDL_SetTextureBlendMode(tex->texture, blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, tex->texture, v, 4, kQuadIndices, 6);
}

void SdlCanvas::present() { SDL_RenderPresent(renderer_); }

}  // namespace engine::render
