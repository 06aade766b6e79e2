#pragma once
// The window's canvas: an SDL_Renderer, quads drawn as textured geometry so
// that rotation, scale and tint all go through one path.

#include "engine/render/Canvas.h"

struct SDL_Renderer;

namespace engine::render {

class SdlCanvas final : public Canvas {
public:
    // The renderer stays owned by the caller and must outlive the canvas and its textures.
    explicit SdlCanvas(SDL_Renderer* renderer);

    int width() const override;
    int height() const override;
    void clear(Color4B colour) override;
    TexturePtr createTexture(const std::uint8_t* rgba, int w, int h, int pitch) override;
    void setClip(std::optional<PixelRect> clip) override;
    void fill(const Quad& quad, Color4B colour) override;
    void draw(const Texture& texture, const Rect& src, const Quad& quad, Color4B tint, Blend blend) override;
    void present() override;

private:
    SDL_Renderer* renderer_;
};

}  // namespace engine::render
