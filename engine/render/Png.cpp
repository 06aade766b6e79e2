/*
 * Saves and loads RGBA pixel buffers as PNG files through libpng's simplified API, which takes a
 * zeroed png_image with its version set. Failures come back as return values: a reason string from
 * writePng, nullopt from readPng.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <cstring>
#include <system_error>

namespace engine::render {

std::string writePng(const std::filesystem::path& file, const RgbaImage& image) {
    // The product is formed in size_t, so large sizes do not overflow int. libpng gets a bare
    // pointer, so this check is what keeps it inside the buffer: 2 x 3 needs 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return "bad image size";
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    if (!png_image_write_to_file(&png, tmp.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return why.empty() ? "cannot write" : why;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return "cannot rename into place";
    }
    return {};
}

std::optional<RgbaImage> readPng(const std::filesystem::path& file) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
    // Checked before the resize below: the largest accepted image takes 16384 x 16384 x 4 bytes, 1
    // GiB.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        png_image_free(&png);
        return std::nullopt;
    }
    // PNG_IMAGE_SIZE depends on the format, so this precedes the resize.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return out;
}

}  // namespace engine::render
