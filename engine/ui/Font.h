#pragma once
// Text measurement. Headless runs and the screen measure with the same
// SDL_ttf faces, so a layout wraps the same way in a test and on a device.
//
// Every font name maps to the packaged game face (Carlito, metric-compatible
// with Calibri); a name containing "bold" maps to its bold cut. Characters the
// face lacks ("●", "⊙﹏⊙") are measured and drawn with DejaVu Sans. When
// SDL_ttf or a face is unavailable the cache logs once and estimates instead:
// half the size per character (a full size for wide characters), 1.2 x the
// size per line.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

// Maps a resource name ("res/fonts/x.ttf") to a full path, "" when missing.
using PathResolver = std::function<std::string(const std::string& name)>;

// Symbol and Wide fill in glyphs the game face lacks (signs, CJK forms).
enum class FontFace { Regular, Bold, Symbol, Wide };

// A stretch of one line drawn with one face.
struct TextSpan {
    std::string text;
    FontFace face = FontFace::Regular;
    float width = 0;
};

// How one line takes the start of a text: `take` bytes go on the line
// (spaces at the wrap point dropped); the rest starts at byte `next`.
// take == next == 0: nothing fits after what the line already holds.
struct LineBreak {
    std::size_t take = 0;
    std::size_t next = 0;
    float width = 0;
};

class FontCache {
public:
    // Without a resolver, names are taken relative to the working directory.
    explicit FontCache(PathResolver resolver = {});
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The cache widgets measure with: the newest live cache (the engine's),
    // else a process-wide default one.
    static FontCache& active();

    static FontFace faceFor(std::string_view fontName);

    // Width of one line; "\n" is not interpreted here.
    float lineWidth(std::string_view text, std::string_view fontName, float size);
    // Distance between the baselines of two lines of this font.
    float lineSkip(std::string_view fontName, float size);
    // Lines split at "\n": the widest line by the number of lines x line skip.
    Size measure(std::string_view text, std::string_view fontName, float size);
    // One line cut into stretches by face, for drawing.
    std::vector<TextSpan> spans(std::string_view text, std::string_view fontName, float size);

    // Breaks at spaces, and before or after wide characters; a word longer
    // than a whole line is cut between characters.
    LineBreak breakLine(std::string_view text, std::string_view fontName, float size, float avail, bool lineEmpty);
    // Lines of a text wrapped at `width` (0 or less: only "\n" breaks).
    std::vector<std::string> wrap(std::string_view text, std::string_view fontName, float size, float width);

    // The SDL_ttf font of a face at a size (whole points); null when estimating.
    TTF_Font* font(FontFace face, float size);
    bool isEstimating() const { return !ttfReady_; }
    // Closes every open font and font file (they reopen on demand).
    void purge();

private:
    struct DefaultTag {};
    FontCache(PathResolver resolver, DefaultTag);
    void init();
    std::string facePath(FontFace face) const;
    bool provides(FontFace face, float size, char32_t cp);
    float estimateWidth(std::string_view text, float size) const;

    PathResolver resolver_;
    bool ttfReady_ = false;
    bool registered_ = false;
    bool warned_ = false;
    std::map<std::pair<FontFace, int>, TTF_Font*> fonts_;
    // The bytes of each font file, read once and shared by all its sizes (null: unreadable).
    std::map<std::string, std::shared_ptr<const std::string>> files_;
    // Widths already measured, by face, size and text: labels are measured
    // whenever they are built or changed, and wrapping measures prefixes
    // again and again. Bounded; cleared when full.
    std::unordered_map<std::string, float> widths_;
};

}  // namespace engine::ui
