/*
 * Turns text and a font name into widths, spans and line breaks. font() is the base: it finds a
 * face file, keeps its bytes and opens one SDL_ttf font per face and pixel size. spans() picks a
 * face per character and measures each stretch, and lineWidth() sums and remembers those widths
 * for measure(), breakLine() and wrap(). When no font can be opened the same path runs on
 * estimates, so callers need no special case.
 */
#include "engine/ui/Font.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// Caches in order of creation, so the newest is at the back. As a function-local static the list
// exists before the first cache registers, whatever the order of static initialisation.
std::vector<FontCache*>& liveCaches() {
    static std::vector<FontCache*> caches;
    return caches;
}

// Halves round away from zero and the result is at least 1: 13.5 gives 14, 0.2 gives 1. Sizes that
// round alike share one open font.
int pixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The whole file; null when it cannot be read (or is too large for a font).
std::shared_ptr<const std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
    return std::make_shared<const std::string>(std::move(bytes));
}

std::string defaultResolve(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec) ? name : std::string();
}

}  // namespace

FontCache::FontCache(PathResolver resolver) : resolver_(std::move(resolver)) {
    init();
    liveCaches().push_back(this);
    registered_ = true;
}

// Used for the fallback in active(): it stays out of liveCaches(), and with registered_ false the
// destructor leaves that list alone.
FontCache::FontCache(PathResolver resolver, DefaultTag) : resolver_(std::move(resolver)) { init(); }

void FontCache::init() {
    if (!resolver_) resolver_ = defaultResolve;
    // TTF_Init counts its calls, so each cache pairs its own successful call with one TTF_Quit in
    // the destructor.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        logLine(fmt::format("fonts: SDL_ttf unavailable ({}), text sizes are estimated", TTF_GetError()));
        warned_ = true;
    }
}

FontCache::~FontCache() {
    // Fonts have to be closed while SDL_ttf is still initialised.
    purge();
    if (ttfReady_) TTF_Quit();
    if (registered_) {
        auto& v = liveCaches();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

FontCache& FontCache::active() {
    auto& v = liveCaches();
    if (!v.empty()) return *v.back();
    static FontCache fallback({}, DefaultTag{});
    return fallback;
}

FontFace FontCache::faceFor(std::string_view fontName) {
    // Case-insensitive search for "bold", without allocating: this runs for every measurement.
    constexpr std::string_view bold = "bold";
    // Adding on the left keeps the unsigned arithmetic from wrapping for names shorter than four
    // characters; "" fails the test at once and is Regular.
    for (std::size_t i = 0; i + bold.size() <= fontName.size(); ++i) {
        std::size_t k = 0;
        while (k < bold.size() && std::tolower(static_cast<unsigned char>(fontName[i + k])) == bold[k]) ++k;
        if (k == bold.size()) return FontFace::Bold;
    }
    return FontFace::Regular;
}

std::string FontCache::facePath(FontFace face) const {
    struct FaceFile {
        const char* file;
        const char* systemDir;
    };
    // Indexed by the value of FontFace, so the rows must stay in the enum's order: Symbol is 2 and
    // picks DejaVuSans.ttf.
    static constexpr FaceFile kFiles[] = {
        {"Carlito-Regular.ttf", "/usr/share/fonts/truetype/crosextra/"},
        {"Carlito-Bold.ttf", "/usr/share/fonts/truetype/crosextra/"},
        {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/"},
        {"wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/"},
    };
    const FaceFile& f = kFiles[static_cast<int>(face)];
    std::string packaged = resolver_(std::string("res/fonts/") + f.file);
    if (!packaged.empty()) return packaged;
    return defaultResolve(std::string(f.systemDir) + f.file);
}

TTF_Font* FontCache::font(FontFace face, float size) {
    if (!ttfReady_) return nullptr;
    auto key = std::make_pair(face, pixelSize(size));
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    std::string path = facePath(face);
    if (!path.empty()) {
        // The face file is read whole, once, and every size reads it from
        // memory: from the file, the glyph loader's many small reads would
        // each be a seek and a read of the disk.
        auto file = files_.find(path);
        // An unreadable file is stored as null, so other sizes of the face do not read it again.
        if (file == files_.end()) file = files_.emplace(path, readFile(path)).first;
        // SDL_RWFromConstMem only points at the bytes, so files_ must hold them as long as the
        // font is open. The 1 hands the stream, not the bytes, to the font, which frees it on
        // closing.
        if (const auto& bytes = file->second; bytes && !bytes->empty())
            f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, key.second);
    }
    if (!f && !warned_) {
        warned_ = true;
        logLine(fmt::format("fonts: cannot open the {} face ({}), text sizes are estimated",
                            face == FontFace::Symbol || face == FontFace::Wide ? "fallback" : "game",
                            path.empty() ? "not found" : path));
    }
    fonts_[key] = f;  // a failure is remembered too, so it is not retried every call
    return f;
}

// Pointers that font() has returned are dead after this. Remembered failures go as well, so a
// missing face is looked for again, but warned_ stays set and the log gets no second message.
void FontCache::purge() {
    widths_.clear();
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    files_.clear();  // after the fonts that read them
}

bool FontCache::provides(FontFace face, float size, char32_t cp) {
    TTF_Font* f = font(face, size);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

float FontCache::estimateWidth(std::string_view text, float size) const {
    float w = 0;
    // next() moves pos past the character it returns. At size 20, two narrow characters and a wide
    // one give 10 + 10 + 20 = 40.
    for (std::size_t pos = 0; pos < text.size();) w += utf8::isWide(utf8::next(text, pos)) ? size : size * 0.5f;
    return w;
}

std::vector<TextSpan> FontCache::spans(std::string_view text, std::string_view fontName, float size) {
    std::vector<TextSpan> out;
    FontFace primary = faceFor(fontName);
    TTF_Font* main = font(primary, size);
    if (!main) {
        if (!text.empty()) out.push_back({std::string(text), primary, estimateWidth(text, size)});
        return out;
    }
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        char32_t cp = utf8::next(text, pos);
        FontFace face = primary;
        // Tabs stay in the primary face whatever it provides. A character that neither fallback
        // has stays there too.
        if (cp != '\t' && !TTF_GlyphIsProvided32(main, static_cast<Uint32>(cp))) {
            if (provides(FontFace::Symbol, size, cp))
                face = FontFace::Symbol;
            else if (provides(FontFace::Wide, size, cp))
                face = FontFace::Wide;
        }
        // A span grows until the face changes, so primary, Symbol, primary characters make three
        // spans.
        if (out.empty() || out.back().face != face) out.push_back({std::string(), face, 0});
        if (cp == utf8::kReplacement && text.substr(start, pos - start) != "\xEF\xBF\xBD")
            utf8::append(out.back().text, cp);  // malformed bytes are drawn as U+FFFD
        else
            out.back().text.append(text.substr(start, pos - start));
    }
    // Spans are measured whole, because kerning can make a stretch differ from the sum of its
    // characters.
    for (auto& s : out) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font(s.face, size), s.text.c_str(), &w, &h) == 0)
            s.width = static_cast<float>(w);
        else
            s.width = estimateWidth(s.text, size);
    }
    return out;
}

float FontCache::lineWidth(std::string_view text, std::string_view fontName, float size) {
    if (text.empty()) return 0;
    constexpr std::size_t kMaxRemembered = 16384;
    std::string key;
    key.reserve(text.size() + 8);
    // Face, size, a zero byte, then the text. The zero ends the digits: without it size 1 with
    // "2x" and size 12 with "x" would share a key.
    key += static_cast<char>(faceFor(fontName));
    key += std::to_string(pixelSize(size));
    key += '\0';
    key.append(text);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    float w = 0;
    for (const auto& s : spans(text, fontName, size)) w += s.width;
    if (widths_.size() >= kMaxRemembered) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

float FontCache::lineSkip(std::string_view fontName, float size) {
    if (TTF_Font* f = font(faceFor(fontName), size)) return static_cast<float>(TTF_FontLineSkip(f));
    return std::round(size * 1.2f);
}

Size FontCache::measure(std::string_view text, std::string_view fontName, float size) {
    float w = 0;
    int lines = 0;
    // Empty text still counts as one line, and "a\n" as two: the loop step counts each line that
    // ends in a newline, the increment before the break counts the last.
    for (std::size_t start = 0;; ++lines) {
        std::size_t nl = text.find('\n', start);
        w = std::max(w, lineWidth(text.substr(start, nl == std::string_view::npos ? nl : nl - start), fontName, size));
        if (nl == std::string_view::npos) {
            ++lines;
            break;
        }
        start = nl + 1;
    }
    return {w, static_cast<float>(lines) * lineSkip(fontName, size)};
}

LineBreak FontCache::breakLine(std::string_view text, std::string_view fontName, float size, float avail,
                               bool lineEmpty) {
    auto skipSpaces = [&](std::size_t pos) {
        while (pos < text.size()) {
            std::size_t p = pos;
            if (!utf8::isSpace(utf8::next(text, p))) break;
            pos = p;
        }
        return pos;
    };

    // Break opportunities, ascending: after a run of spaces, and on either
    // side of a wide character. The piece before one ends before its spaces.
    // A longer start of the text is never narrower, so once a piece overflows
    // the whole text does too: it is measured only when no piece overflowed,
    // not once for every line a long paragraph wraps into.
    LineBreak best;
    bool found = false, overflow = false;
    std::size_t pieceEnd = 0;  // end of the last non-space character
    char32_t prev = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t at = pos;
        char32_t cp = utf8::next(text, pos);
        bool space = utf8::isSpace(cp);
        bool opportunity = at > 0 && !space && (utf8::isSpace(prev) || utf8::isWide(prev) || utf8::isWide(cp));
        // Leading spaces alone are no piece; accepting them would give a line with nothing on it.
        if (opportunity && pieceEnd > 0) {
            float w = lineWidth(text.substr(0, pieceEnd), fontName, size);
            if (w > avail) {
                overflow = true;
                break;
            }
            // For "ab cd" the break is found at byte 3 with pieceEnd 2, so the line takes "ab" and
            // the space is dropped.
            best = {pieceEnd, at, w};
            found = true;
        }
        if (!space) pieceEnd = pos;
        prev = cp;
    }
    if (!overflow) {
        float whole = lineWidth(text, fontName, size);
        if (whole <= avail) return {text.size(), text.size(), whole};
    }
    if (found) return best;
    if (!lineEmpty) return {};

    // One word wider than the line: cut it between characters, at least one.
    std::size_t take = 0;
    float width = 0;
    // With 10 units a character and 25 available, the prefixes measure 10, 20 and 30, so two
    // characters are taken. A first character that is already too wide is taken all the same, and
    // the last test then stops the loop.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t p = pos;
        utf8::next(text, p);
        float w = lineWidth(text.substr(0, p), fontName, size);
        if (w > avail && take > 0) break;
        take = p;
        width = w;
        pos = p;
        if (w > avail) break;
    }
    return {take, skipSpaces(take), width};
}

std::vector<std::string> FontCache::wrap(std::string_view text, std::string_view fontName, float size, float width) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        // An empty paragraph adds an empty line, so blank lines survive wrapping.
        if (width <= 0 || para.empty()) {
            lines.emplace_back(para);
        } else {
            while (!para.empty()) {
                // Passing true for lineEmpty guarantees that at least one character is taken;
                // otherwise para might not shrink and the loop would not end.
                LineBreak br = breakLine(para, fontName, size, width, true);
                lines.emplace_back(para.substr(0, br.take));
                para.remove_prefix(br.next);
            }
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace engine::ui
