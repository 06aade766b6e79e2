#pragma once
// How the design area (points, origin bottom-left, y up) sits in a surface of
// pixels (origin top-left, y down): scaled to fit, centred, the rest black.
// Drawing and input use the same mapping.

#include <algorithm>

#include "engine/core/Types.h"

namespace engine::render {

struct Viewport {
    Size points;
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // pixels of the letterbox bars

    static Viewport fit(Size points, float pixelWidth, float pixelHeight) {
        Viewport v;
        v.points = points;
        if (points.width <= 0 || points.height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return v;
        v.scale = std::min(pixelWidth / points.width, pixelHeight / points.height);
        v.offsetX = (pixelWidth - points.width * v.scale) / 2;
        v.offsetY = (pixelHeight - points.height * v.scale) / 2;
        return v;
    }

    // The scale, at most 1, at which a window of `points` fits a usable area
    // of `usableWidth` x `usableHeight` pixels (non-positive: unknown, 1).
    static float windowScale(Size points, float usableWidth, float usableHeight) {
        if (points.width <= 0 || points.height <= 0 || usableWidth <= 0 || usableHeight <= 0) return 1;
        return std::min({1.0f, usableWidth / points.width, usableHeight / points.height});
    }

    // Points to pixels.
    AffineTransform transform() const { return {scale, 0, 0, -scale, offsetX, offsetY + points.height * scale}; }
    Vec2 toPixels(Vec2 p) const { return transform().apply(p); }
    Vec2 toPoints(Vec2 pixel) const {
        return {(pixel.x - offsetX) / scale, points.height - (pixel.y - offsetY) / scale};
    }
};

}  // namespace engine::render
