/*
 * Checks the image sizes that Assets reports for JPEG files. For packaged images SDL_image's
 * decoder is the reference, and the two sizes must be equal. For damaged headers written to a
 * temporary directory, the answer must be no size at all.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/Assets.h"

namespace fs = std::filesystem;
using engine::Size;
using engine::ui::Assets;

namespace {

const fs::path kRoot = IDLE_RESOURCE_ROOT;

// A JPEG's size comes from its header; it must be what decoding gives.
TEST(AssetsImageSize, EveryPackagedJpegHeaderGivesTheDecodedSize) {
    // Assets asks for files by name, and this callback turns the name into a path under the
    // resource root.
    Assets assets([](const std::string& name) { return (kRoot / name).string(); });
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "res")) {
        if (e.path().extension() != ".jpg") continue;
        SDL_Surface* s = IMG_Load(e.path().c_str());
        // Stops the test here, because the surface is dereferenced next.
        ASSERT_TRUE(s) << e.path();
        const Size decoded(static_cast<float>(s->w), static_cast<float>(s->h));
        SDL_FreeSurface(s);
        EXPECT_EQ(assets.imageSize(fs::relative(e.path(), kRoot).string()), decoded) << e.path();
    }
}

// Damaged JPEG headers give no size (the widget keeps its own), never a crash.
TEST(AssetsImageSize, DamagedJpegHeadersGiveNoSize) {
    // The explicit length keeps the zero bytes. The segment length 0x10 = 16 counts its own two
    // bytes but not the marker, so the segment takes 2 + 16 = 18 bytes: 9 here and 9 zeros.
    const std::string soi = "\xFF\xD8", app0 = std::string("\xFF\xE0\x00\x10JFIF\0", 9) + std::string(9, '\0');
    const std::pair<const char*, std::string> cases[] = {
        {"the start marker only", soi},
        {"cut inside a segment's length", soi + "\xFF\xE0\x00"},
        {"a segment length under two", soi + std::string("\xFF\xE0\x00\x01", 4)},
        {"a length past the end", soi + std::string("\xFF\xE0\x7F\xFF", 4)},
        {"scan data before any frame header", soi + app0 + std::string("\xFF\xDA\x00\x02", 4)},
        {"a frame header cut short", soi + app0 + std::string("\xFF\xC0\x00\x11\x08\x01", 6)},
        {"a frame of zero width", soi + app0 + std::string("\xFF\xC0\x00\x11\x08\x00\x10\x00\x00\x03", 10)},
        {"no marker where one must be", soi + "junk"},
    };
    const fs::path dir = fs::path(::testing::TempDir()) / "assets-jpeg";
    fs::create_directories(dir);
    Assets assets([&](const std::string& name) { return (dir / name).string(); });
    int i = 0;
    for (const auto& [what, bytes] : cases) {
        // A new name for each case, so that no answer for an earlier file can be reused.
        const std::string name = "bad" + std::to_string(i++) + ".jpg";
        std::ofstream(dir / name, std::ios::binary) << bytes;
        EXPECT_EQ(assets.imageSize(name), std::nullopt) << what;
    }
}

}  // namespace
