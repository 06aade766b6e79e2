#pragma once
// PNG files of RGBA pixels (libpng).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // straight alpha, top row first, no padding
};

// Writes atomically (a temporary file renamed into place). Empty on success,
// else why it failed.
std::string writePng(const std::filesystem::path& file, const RgbaImage& image);
// nullopt when the file is missing or not a PNG.
std::optional<RgbaImage> readPng(const std::filesystem::path& file);

}  // namespace engine::render
