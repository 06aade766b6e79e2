#pragma once
// A canvas in memory: an RGBA buffer that the same scene walk draws into,
// pixel for pixel the same on every machine (no GPU, no driver).

#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Png.h"

namespace engine::render {

class SoftwareCanvas final : public Canvas {
public:
    SoftwareCanvas(int width, int height);

    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    void clear(Color4B colour) override;
    TexturePtr createTexture(const std::uint8_t* rgba, int w, int h, int pitch) override;
    void setClip(std::optional<PixelRect> clip) override;
    void fill(const Quad& quad, Color4B colour) override;
    void draw(const Texture& texture, const Rect& src, const Quad& quad, Color4B tint, Blend blend) override;

    const RgbaImage& image() const { return image_; }

private:
    template <class Shade>
    void raster(const Quad& quad, Shade&& shade);
    void blendPixel(std::uint8_t* dst, float r, float g, float b, float a, Blend blend);

    RgbaImage image_;
    PixelRect clip_;
};

}  // namespace engine::render
