/*
 * Converts text to and from percent-encoding and splits form bodies with it. Encoding copies the
 * unreserved bytes and writes the others as % and two hex digits; decoding reverses this through
 * hexValue(), whose -1 marks a character that is no hex digit. parseFormBody() cuts at the
 * separators first and decodes each piece afterwards.
 */
#include "engine/net/UrlEncode.h"

namespace engine {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string urlEncode(std::string_view text) { return urlEncode(text, {}); }

std::string urlEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 when shifted: 0xE9
        // becomes %E9.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c) || (c < 0x80 && keep.find(ch) != std::string_view::npos)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string urlDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, "A", while a trailing
        // "%4" is copied as it stands.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> parseFormBody(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    // start may equal the size, after a trailing "&" or for an empty body; that yields an empty
    // field, which is skipped.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view field = body.substr(start, end - start);
        if (!field.empty()) {
            const std::size_t eq = field.find('=');
            std::string_view name = field.substr(0, eq);
            std::string_view value = eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1);
            // Decoding after the split lets a value hold an escaped separator: "a=1%262" gives
            // "1&2".
            out.emplace_back(urlDecode(name, true), urlDecode(value, true));
        }
        start = end + 1;
    }
    return out;
}

}  // namespace engine
