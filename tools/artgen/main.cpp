// Draws the art set: `artgen ROOT` writes every image of the table under the
// resource root ROOT; `artgen --samples DIR` writes one picture of every
// theme and look into DIR, for looking at them.
#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/artgen/Art.h"

namespace fs = std::filesystem;

namespace {

// Returns an empty string on success and the error's text otherwise, which is how writeAll tells
// the two apart. The picture goes to a sibling file first, say a.jpg.tmp, and takes its final name
// only once it is whole, so a failed encode leaves an earlier a.jpg as it was.
std::string writeJpeg(const fs::path& file, const artgen::RgbaImage& img) {
    // The surface borrows the image's pixels, so img has to outlive it; the cast is there because
    // SDL takes a non-const pointer. The pitch is bytes per row at four bytes a pixel: 1200 for a
    // width of 300.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.pixels.data()), img.width,
                                                        img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return SDL_GetError();
    fs::path tmp = file;
    tmp += ".tmp";
    int rc = IMG_SaveJPG(s, tmp.c_str(), 82);
    SDL_FreeSurface(s);
    if (rc != 0) return IMG_GetError();
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return ec ? ec.message() : std::string();
}

std::string writeText(const fs::path& file, const std::string& text) {
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // The flush makes a failed write show here, and the end of the block closes the stream
        // before the rename.
        if (!out.flush()) return "cannot write";
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return ec ? ec.message() : std::string();
}

// A row that fails is reported and counted, and the remaining rows are still drawn; one failure is
// enough for an exit status of 1.
int writeAll(const std::vector<artgen::ArtRow>& rows, const fs::path& root, engine::ui::FontCache& fonts) {
    int failed = 0;
    for (const auto& row : rows) {
        fs::path file = root / row.path;
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        artgen::RgbaImage img = artgen::paint(row, fonts);
        std::string err = file.extension() == ".jpg" ? writeJpeg(file, img) : engine::render::writePng(file, img);
        // A bitmap font has a second output, its .fnt text, written only after the image
        // succeeded, so a row adds at most one to the failures.
        if (err.empty() && row.theme == artgen::Theme::BitmapFont)
            err = writeText(root / artgen::fntPathOf(row), artgen::bitmapFont(row, fonts).fnt);
        if (!err.empty()) {
            std::fprintf(stderr, "artgen: %s: %s\n", file.c_str(), err.c_str());
            ++failed;
        }
    }
    std::printf("artgen: %zu images under %s\n", rows.size() - failed, root.c_str());
    return failed ? 1 : 0;
}

// One row of every theme and look, for a look at them.
std::vector<artgen::ArtRow> samples() {
    using artgen::Theme;
    std::vector<artgen::ArtRow> r;
    r.push_back({"panel.png", 300, 200, Theme::Panel, 0, {}, ""});
    for (int v = 0; v < 2; ++v) r.push_back({fmt::format("tab_{}.png", v), 120, 50, Theme::Tab, v, {}, ""});
    for (int v = 0; v < 3; ++v)
        r.push_back({fmt::format("button_{}.png", v), 160, 64, Theme::Button, v, {52, 112, 196}, ""});
    r.push_back({"check_box.png", 40, 40, Theme::CheckBox, 0, {}, ""});
    r.push_back({"check_cross.png", 40, 40, Theme::CheckCross, 0, {}, ""});
    r.push_back({"track.png", 300, 24, Theme::ProgressTrack, 0, {}, ""});
    for (int q = 0; q < 6; ++q) r.push_back({fmt::format("quality_{}.png", q), 96, 96, Theme::QualityFrame, q, {}, ""});
    const char* labels[] = {"Helm", "Potion", "Gold", "Fire", "+ATK", "Forge"};
    for (int k = 0; k < 6; ++k) r.push_back({fmt::format("icon_{}.png", k), 80, 80, Theme::Icon, k, {}, labels[k]});
    r.push_back({"bitmap_font.png", 420, 40, Theme::BitmapFont, 11, {255, 200, 40}, "0123456789+-MIS"});
    const char* jobs[] = {"Warrior", "Hunter", "Mage"};
    // The variant holds the job in its units, plus 10 for a woman, so portrait_2_1 is variant 12.
    // Jobs count from 1 but the labels from 0.
    for (int job = 1; job <= 3; ++job)
        for (int woman = 0; woman < 2; ++woman)
            r.push_back({fmt::format("portrait_{}_{}.png", job, woman),
                         100,
                         120,
                         Theme::Portrait,
                         job + 10 * woman,
                         {},
                         jobs[job - 1]});
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--samples") {
        fs::path out = argv[2];
        // DIR only receives pictures, so fonts are looked up under the built-in resource root; an
        // empty string means the name has no file there.
        engine::ui::FontCache fonts([](const std::string& name) {
            fs::path p = fs::path(IDLE_RESOURCE_ROOT) / name;
            return fs::is_regular_file(p) ? p.string() : std::string();
        });
        return writeAll(samples(), out, fonts);
    }
    // The dash test keeps a lone --samples from being taken as a folder.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs("usage: artgen ROOT | artgen --samples DIR\n", stderr);
        return 2;
    }
    fs::path root = argv[1];
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    engine::ui::FontCache fonts([root](const std::string& name) {
        fs::path p = root / name;
        return fs::is_regular_file(p) ? p.string() : std::string();
    });
    // Checked before the first write, so a root without fonts keeps the images it has.
    if (fonts.isEstimating()) {
        std::fputs("artgen: no fonts, cannot draw labels\n", stderr);
        return 1;
    }
    int status = writeAll(artgen::artTable(), root, fonts);
    IMG_Quit();
    return status;
}
