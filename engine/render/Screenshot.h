#pragma once
// The current scene as a PNG file, drawn by the software canvas: the same
// picture on every machine, with or without a window.

#include <filesystem>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Png.h"
#include "engine/ui/Font.h"

namespace engine::render {

// The scene drawn at one pixel per point.
RgbaImage renderToImage(Node* scene, Size points, const ui::PathResolver& resolve, ui::FontCache& fonts);
// Empty on success, else why it failed.
std::string writeScreenshot(const std::filesystem::path& file, Node* scene, Size points,
                            const ui::PathResolver& resolve, ui::FontCache& fonts);

}  // namespace engine::render
