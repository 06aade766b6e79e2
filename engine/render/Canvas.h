#pragma once
// What the scene walk draws on: textured and plain quads with a clip
// rectangle. Two implementations: the window's SDL_Renderer and a software
// RGBA buffer (for screenshots and golden-image tests).

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Types.h"

namespace engine::render {

// Canvas pixels: origin top-left, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    PixelRect intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// Four corners in canvas pixels: top-left, top-right, bottom-right,
// bottom-left of what is drawn (the scene only makes parallelograms).
struct Quad {
    Vec2 p[4];
};

enum class Blend { Alpha, Additive };

// A picture uploaded once and drawn many times; belongs to the canvas that made it.
class Texture {
public:
    Texture(int w, int h) : width_(w), height_(h) {}
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
};
using TexturePtr = std::shared_ptr<Texture>;

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void clear(Color4B colour) = 0;
    // Straight-alpha RGBA, 4 bytes a pixel, `pitch` bytes a row, top row
    // first. The pixels are copied. Null when the canvas cannot hold it.
    virtual TexturePtr createTexture(const std::uint8_t* rgba, int w, int h, int pitch) = 0;
    // Nothing outside the rectangle is touched; nullopt: the whole canvas.
    virtual void setClip(std::optional<PixelRect> clip) = 0;
    virtual void fill(const Quad& quad, Color4B colour) = 0;
    // `src` in texture pixels (origin top-left); `tint` multiplies colour and alpha.
    virtual void draw(const Texture& texture, const Rect& src, const Quad& quad, Color4B tint, Blend blend) = 0;
    // Shows the frame (the window); nothing for a buffer.
    virtual void present() {}
};

}  // namespace engine::render
