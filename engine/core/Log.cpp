/*
 * Passes lines to the installed sink or, when there is none, to standard error, and escapes
 * outside text for them. logLine() writes what it is given unchanged, so outside text has to go
 * through loggable() first. loggable() walks the bytes, takes well-formed UTF-8 whole through
 * decodeUtf8() and escapes what must not reach the log as it is.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <utility>

namespace engine {
namespace {
// Built on first use, so logging works even from the constructors of other static objects.
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void logLine(std::string_view line) {
    if (auto& s = sink()) {
        s(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

namespace {

// The length of the UTF-8 sequence at `text[i]` and its code point; 0 when
// the bytes there are no well-formed sequence.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t n = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    // Each continuation byte adds six bits: E2 80 AE gives 2, then 0x80, then 0x202E.
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    // Rejects forms longer than needed (E0 80 80 would give 0), surrogates and values past the
    // Unicode range.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// C1 controls, the bidirectional marks and embeddings, and the separators
// that some viewers take for line ends.
bool escapedCodePoint(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string loggable(std::string_view text, std::size_t bound) {
    const bool cut = text.size() >= bound;
    const std::string_view kept = cut ? text.substr(0, bound) : text;
    std::string out;
    out.reserve(kept.size() + 16);
    for (std::size_t i = 0; i < kept.size();) {
        const unsigned char c = static_cast<unsigned char>(kept[i]);
        if (c >= 0x20 && c < 0x7F) {
            // Doubling the backslash keeps a literal \n in the text apart from an escaped line
            // feed.
            if (c == '\\') out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t cp = 0;
        // Decodes within the kept part only, so a sequence split by the cut comes out as \x
        // escapes of its bytes.
        const std::size_t n = c >= 0x80 ? decodeUtf8(kept, i, cp) : 0;
        if (n > 0 && !escapedCodePoint(cp)) {
            out.append(kept.substr(i, n));
        } else if (n > 0) {
            out += fmt::format("\\u{{{:04X}}}", static_cast<std::uint32_t>(cp));
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += fmt::format("\\x{:02x}", c);
        }
        i += n > 0 ? n : 1;
    }
    if (cut) out += fmt::format(" ...and more {}bytes", text.size() - bound);
    return out;
}

LogSink engineLogSink() {
    // Looks up the sink on each call, so holders follow a later setLogSink().
    return [](std::string_view line) { logLine(line); };
}

LogSink setLogSink(LogSink s) { return std::exchange(sink(), std::move(s)); }

}  // namespace engine
