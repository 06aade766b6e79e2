/*
 * Turns resource names into files and keeps what was learned from them. A name passes through the
 * resolver and a regular-file check before anything is opened, and image sizes and fonts then land
 * in maps that remember failures as well as results. Instances made with the public constructor
 * also join a process-wide list, whose last entry is the one active() returns.
 */
#include "engine/ui/Assets.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Animation.h"
#include "engine/ui/BMFont.h"

namespace engine::ui {
namespace {

// Built on first use, inside the constructor that first needs it, so it also outlives any static
// Assets that registered in it.
std::vector<Assets*>& liveAssets() {
    static std::vector<Assets*> v;
    return v;
}

std::string defaultResolve(const std::string& name) {
    // The error_code overload reports trouble through ec instead of throwing, so a path that can't
    // be examined counts as missing.
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec) ? name : std::string();
}

std::optional<std::string> readPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return std::move(ss).str();
}

// Width and height from a PNG's header, without decoding the image.
std::optional<Size> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    // 24 bytes reach just past the height: signature 8, chunk length 4, chunk type 4, width 4,
    // height 4. A shorter file fails the read.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(kSig), std::end(kSig), h) ||
        std::string_view(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return std::nullopt;
    // PNG stores numbers high byte first: 00 00 01 40 gives 256 + 64 = 320.
    auto be32 = [&](int at) {
        return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) | (std::uint32_t{h[at + 2]} << 8) |
               std::uint32_t{h[at + 3]};
    };
    std::uint32_t w = be32(16), hh = be32(20);
    // A size refused here sends imageSize on to a full decode.
    if (w == 0 || hh == 0 || w > 65535 || hh > 65535) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(hh));
}

}  // namespace

Assets::Assets(PathResolver resolver) : Assets(std::move(resolver), DefaultTag{}) {
    liveAssets().push_back(this);
    registered_ = true;
}

Assets::Assets(PathResolver resolver, DefaultTag) : resolver_(std::move(resolver)) {
    if (!resolver_) resolver_ = defaultResolve;
    // The reader captures this, so the object must stay at its address; sheets are read through
    // this instance's own resolver, not that of active().
    frames_ = std::make_unique<SpriteFrameCache>([this](const std::string& name) { return read(name); });
}

Assets::~Assets() {
    if (registered_) {
        auto& v = liveAssets();
        // Removes by value, so instances may die in any order and the newest one left becomes
        // active.
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

Assets& Assets::active() {
    auto& v = liveAssets();
    if (!v.empty()) return *v.back();
    // Built through the tagged constructor to stay out of the list, so an instance created later
    // takes over.
    static Assets fallback({}, DefaultTag{});
    return fallback;
}

std::string Assets::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    // Only regular files: a name from a layout must not make us read a
    // device or a pipe that never ends.
    std::string path = resolver_(name);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

std::optional<std::string> Assets::read(const std::string& name) const { return readPath(fullPath(name)); }

void Assets::reportMissing(const std::string& name) {
    if (!name.empty() && missingLogged_.insert(name).second) logLine(fmt::format("image missing: {}", loggable(name)));
}

std::optional<Size> Assets::imageSize(const std::string& name) {
    if (auto it = imageSizes_.find(name); it != imageSizes_.end()) return it->second;
    std::optional<Size> size;
    std::string path = fullPath(name);
    if (path.empty()) reportMissing(name);
    if (!path.empty()) {
        size = pngSize(path);
        if (!size) {
            if (SDL_Surface* s = IMG_Load(path.c_str())) {
                size = Size(static_cast<float>(s->w), static_cast<float>(s->h));
                SDL_FreeSurface(s);
            }
        }
    }
    // Failures are stored too: a missing or unreadable image isn't looked up again until purge().
    imageSizes_[name] = size;
    return size;
}

std::shared_ptr<const BMFontData> Assets::bmFont(const std::string& name) {
    if (auto it = bmFonts_.find(name); it != bmFonts_.end()) return it->second;
    std::shared_ptr<const BMFontData> font;
    if (auto text = read(name))
        if (auto parsed = parseBMFont(*text, name)) font = std::make_shared<const BMFontData>(std::move(*parsed));
    bmFonts_[name] = font;
    return font;
}

void Assets::purge() {
    imageSizes_.clear();
    // Drops only the cache's share; a font that a caller still holds stays alive.
    bmFonts_.clear();
    frames_->removeAll();
}

}  // namespace engine::ui
