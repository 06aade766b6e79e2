/*
 * Draws a scene once into a temporary software canvas and hands back the pixels, or writes them
 * out as a PNG.
 */
#include "engine/render/Screenshot.h"

#include <cmath>

#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine::render {

RgbaImage renderToImage(Node* scene, Size points, const ui::PathResolver& resolve, ui::FontCache& fonts) {
    // Rounded to whole pixels: 100.5 points give 101 pixels.
    SoftwareCanvas canvas(static_cast<int>(std::lround(points.width)), static_cast<int>(std::lround(points.height)));
    SceneRenderer renderer(canvas, resolve, fonts);
    renderer.render(scene, points);
    // Returned by value, so the pixels are copied out before the canvas goes.
    return canvas.image();
}

std::string writeScreenshot(const std::filesystem::path& file, Node* scene, Size points,
                            const ui::PathResolver& resolve, ui::FontCache& fonts) {
    return writePng(file, renderToImage(scene, points, resolve, fonts));
}

}  // namespace engine::render
