#pragma once
// The resource side of widgets: resolving names to files, natural image
// sizes, bitmap fonts and sprite-sheet frames, each read once and cached.
// A missing file is never an error here: its name is logged once, the widget
// keeps its size and the renderer draws a labelled placeholder.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/Font.h"

namespace engine::ui {

struct BMFontData;
class SpriteFrameCache;

class Assets {
public:
    // Without a resolver, names are taken relative to the working directory.
    explicit Assets(PathResolver resolver = {});
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // What widgets load through: the newest live instance (the engine's),
    // else a process-wide default one.
    static Assets& active();

    // Full path of a resource, "" when missing (and for an empty name).
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    std::optional<std::string> read(const std::string& name) const;

    // Logs "image missing: NAME", once per name for the life of these assets.
    void reportMissing(const std::string& name);
    // Pixel size of an image file; nullopt when missing (reported) or unreadable.
    std::optional<Size> imageSize(const std::string& name);
    // Parsed bitmap font; null when the file is missing or malformed.
    std::shared_ptr<const BMFontData> bmFont(const std::string& name);
    SpriteFrameCache& spriteFrames() { return *frames_; }

    // Forgets everything cached, so files replaced on disk are read again.
    void purge();

private:
    struct DefaultTag {};
    Assets(PathResolver resolver, DefaultTag);

    PathResolver resolver_;
    bool registered_ = false;
    std::map<std::string, std::optional<Size>> imageSizes_;
    std::set<std::string> missingLogged_;  // kept by purge(): one line per name
    std::map<std::string, std::shared_ptr<const BMFontData>> bmFonts_;
    std::unique_ptr<SpriteFrameCache> frames_;
};

}  // namespace engine::ui
