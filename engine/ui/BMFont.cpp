/*
 * Reads the text form of a bitmap font and measures lines with it. parseBMFont cuts the text into
 * lines, takes the first word as the kind and lets fields() split the rest into pairs, which
 * whole(), num() and codePoint() turn into bounded numbers. Lines of other kinds are skipped, and
 * bad numbers become 0 rather than failing the font.
 */
#include "engine/ui/BMFont.h"

#include <charconv>

#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string, std::less<>> fields(std::string_view line) {
    // For example, face="My Font" size=32 gives face as My Font and size as 32.
    std::map<std::string, std::string, std::less<>> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t k = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key(line.substr(k, i - k));
        // A word without "=" is dropped, and the scan goes on after it.
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            // A quote that is never closed takes the rest of the line. The index may then end up
            // past the line, which the loop tests allow for.
            if (end == std::string_view::npos) end = line.size();
            value = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t v = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = std::string(line.substr(v, i - v));
        }
        // When a key is repeated, the last value wins.
        out[key] = value;
    }
    return out;
}

using Fields = std::map<std::string, std::string, std::less<>>;

// Gives 0 for a key that is absent or doesn't start with a number. Only the leading integer
// counts, so "12.5" reads as 12. The bound of a million also keeps each result exact as a float.
long whole(const Fields& f, std::string_view key) {
    auto it = f.find(key);
    if (it == f.end()) return 0;
    long v = 0;
    const std::string& s = it->second;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && v > -1000000 && v < 1000000 ? v : 0;
}

float num(const Fields& f, std::string_view key) { return static_cast<float>(whole(f, key)); }

// Code points outside Unicode become 0, which no text contains.
char32_t codePoint(const Fields& f, std::string_view key) {
    long v = whole(f, key);
    return v > 0 && v <= 0x10FFFF ? static_cast<char32_t>(v) : 0;
}

}  // namespace

// Adds the advance of each known glyph and the kerning of each neighbouring pair. With advances 10
// and 9 and a kerning of -2, two characters measure 10 - 2 + 9 = 17. A character without a glyph
// adds no advance but still counts as the left neighbour of the next.
float BMFontData::lineWidth(std::string_view text) const {
    float w = 0;
    char32_t prev = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = utf8::next(text, pos);
        if (auto k = kerning.find({prev, cp}); k != kerning.end()) w += k->second;
        if (auto g = glyphs.find(cp); g != glyphs.end()) w += g->second.xAdvance;
        prev = cp;
    }
    return w;
}

std::optional<BMFontData> parseBMFont(std::string_view text, const std::string& fntName) {
    BMFontData font;
    bool common = false;
    std::string dir;
    // Page files are named relative to the font: "fonts/a.fnt" with file "a_0.png" gives
    // "fonts/a_0.png".
    if (auto slash = fntName.rfind('/'); slash != std::string::npos) dir = fntName.substr(0, slash + 1);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        start = nl == std::string_view::npos ? text.size() : nl + 1;
        std::size_t sp = line.find(' ');
        std::string_view kind = line.substr(0, sp);
        auto f = fields(sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1));
        if (kind == "common") {
            common = true;
            font.lineHeight = num(f, "lineHeight");
            font.base = num(f, "base");
        } else if (kind == "page") {
            long id = whole(f, "id");
            // Bounds the page list at 256 entries, whatever id the file claims.
            if (id < 0 || id > 255) continue;
            // Pages may come in any order; an id that is skipped leaves an empty name, so indexes
            // still match ids.
            if (font.pages.size() <= static_cast<std::size_t>(id)) font.pages.resize(static_cast<std::size_t>(id) + 1);
            if (auto it = f.find("file"); it != f.end()) font.pages[static_cast<std::size_t>(id)] = dir + it->second;
        } else if (kind == "char") {
            BMGlyph g;
            g.rect = Rect(num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height"));
            g.xOffset = num(f, "xoffset");
            g.yOffset = num(f, "yoffset");
            g.xAdvance = num(f, "xadvance");
            g.page = static_cast<int>(whole(f, "page"));
            font.glyphs[codePoint(f, "id")] = g;
        } else if (kind == "kerning") {
            font.kerning[{codePoint(f, "first"), codePoint(f, "second")}] = num(f, "amount");
        }
    }
    if (!common || font.glyphs.empty()) return std::nullopt;
    return font;
}

}  // namespace engine::ui
