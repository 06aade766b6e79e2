/*
 * Makes small pictures in code, draws a scene into memory and measures how far two pictures
 * differ. The fixture writes its pictures into a temporary folder before the test body runs; a
 * test then fills the scene, calls render() and reads the result with pixelAt() or compare(). The
 * font cache, the assets and render() share one file lookup, so a picture written during a test is
 * found by its bare name.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Png.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Assets.h"
#include "engine/ui/Font.h"

namespace rendertest {

namespace fs = std::filesystem;
using engine::Color4B;
using engine::render::RgbaImage;

// Rows are stored from the top with no padding, four bytes to a pixel in the order r, g, b, a.
inline RgbaImage makeImage(int w, int h, const std::function<Color4B(int x, int y)>& pixel) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = pixel(x, y);
            std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return img;
}

// The caller keeps x and y inside the picture. In a picture 20 wide, (3, 2) starts at byte (2 * 20
// + 3) * 4 = 172.
inline const std::uint8_t* pixelAt(const RgbaImage& img, int x, int y) {
    return img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
}

// A scene drawn by the software renderer, with images made by the test in a
// temporary folder (looked up first) and fonts from the repository.
struct RenderFixture : ::testing::Test {
    // The process id keeps test programs that run at the same time out of each other's folder.
    fs::path dir = fs::path(::testing::TempDir()) / ("render-" + std::to_string(::getpid()));

    // An empty string means that neither folder has the file. The error code makes a failed lookup
    // count as "not there" instead of throwing.
    std::string resolve(const std::string& name) const {
        std::error_code ec;
        for (const fs::path& base : {dir, fs::path(IDLE_RESOURCE_ROOT)})
            if (fs::is_regular_file(base / name, ec)) return (base / name).string();
        return {};
    }
    // The function holds a pointer to the fixture, so it must not outlive it.
    engine::ui::PathResolver resolver() const {
        return [this](const std::string& n) { return resolve(n); };
    }

    engine::ui::FontCache fonts{resolver()};
    engine::ui::Assets assets{resolver()};
    engine::ScenePtr scene = engine::Scene::create();

    RenderFixture() {
        fs::create_directories(dir);
        // A button face: blue with a light rim and a darker lower half.
        auto face = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
            return [=](int x, int y) -> Color4B {
                if (x < 3 || y < 3 || x >= 117 || y >= 37) return {230, 230, 240, 255};
                float k = y < 20 ? 1.0f : 0.8f;
                return {static_cast<std::uint8_t>(r * k), static_cast<std::uint8_t>(g * k),
                        static_cast<std::uint8_t>(b * k), 255};
            };
        };
        write("btn.png", makeImage(120, 40, face(60, 110, 200)));
        write("btn_pressed.png", makeImage(120, 40, face(200, 120, 40)));
        // A progress bar: a green-to-yellow ramp with a dark rim.
        write("bar.png", makeImage(200, 20, [](int x, int y) -> Color4B {
                  if (y < 2 || y >= 18 || x < 2 || x >= 198) return {20, 60, 20, 255};
                  return {static_cast<std::uint8_t>(40 + x), 190, 40, 255};
              }));
        // A round icon with soft, see-through edges.
        write("icon.png", makeImage(24, 24, [](int x, int y) -> Color4B {
                  float dx = x - 11.5f, dy = y - 11.5f, d = std::sqrt(dx * dx + dy * dy);
                  // Opaque up to about 10 from the centre, half at 11 (1 * 128), gone from 12 on.
                  auto a = static_cast<std::uint8_t>(std::clamp((12 - d) * 128, 0.0f, 255.0f));
                  return {230, 60, 60, a};
              }));
    }
    ~RenderFixture() override {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void write(const std::string& name, const RgbaImage& img) {
        // ASSERT_EQ needs a function returning void, so the constructor cannot use it directly. A
        // failure leaves write() but not its caller.
        ASSERT_EQ(engine::render::writePng(dir / name, img), "");
    }

    RgbaImage render(engine::Size size) { return engine::render::renderToImage(scene.get(), size, resolver(), fonts); }
};

struct Difference {
    std::size_t differing = 0;  // pixels with a channel off by more than the tolerance
    double meanAbs = 0;         // over every channel
};

// With tolerance 10, channels of 100 and 110 agree and 100 and 111 do not. A pixel counts once
// however many of its channels are off.
inline Difference compare(const RgbaImage& a, const RgbaImage& b, int tolerance) {
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        // Pictures of unequal size get the largest count there is, so an upper bound on differing
        // fails; meanAbs stays 0.
        d.differing = static_cast<std::size_t>(-1);
        return d;
    }
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        bool off = false;
        for (int c = 0; c < 4; ++c) {
            int diff = std::abs(a.pixels[i + c] - b.pixels[i + c]);
            sum += diff;
            off |= diff > tolerance;
        }
        d.differing += off;
    }
    d.meanAbs = a.pixels.empty() ? 0 : sum / static_cast<double>(a.pixels.size());
    return d;
}

}  // namespace rendertest
