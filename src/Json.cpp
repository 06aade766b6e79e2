/*
 * Turns loosely typed server values into plain ones: a wrong type or a missing entry becomes null,
 * 0 or an empty text. at, count and field find values; jnum, jint, jstr and absent convert or
 * judge them, with textNumber as the one parser of numeric text. Text from outside enters through
 * parseBounded, which measures the nesting before it builds the tree and, unlike the readers,
 * throws on bad input.
 */
#include "src/Json.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace game {

namespace {
const json& nullValue() {
    static const json n;
    return n;
}

constexpr int kMaxDepth = 256;
}  // namespace

const json& at(const json& list, std::size_t i) {
    // Positions start at 1; without this test i - 1 would wrap round to a huge index.
    if (i == 0) return nullValue();
    if (list.is_array()) return i <= list.size() ? list[i - 1] : nullValue();
    if (list.is_object()) {
        auto it = list.find(std::to_string(i));
        return it == list.end() ? nullValue() : *it;
    }
    return nullValue();
}

// An object is probed key by key up to the first gap: keys "1", "2" and "4" count as 2, so loops
// up to count do not reach "4".
std::size_t count(const json& list) {
    if (list.is_array()) return list.size();
    if (!list.is_object()) return 0;
    std::size_t n = 0;
    while (list.contains(std::to_string(n + 1))) ++n;
    return n;
}

const json& field(const json& object, std::string_view key) {
    if (!object.is_object()) return nullValue();
    auto it = object.find(key);
    return it == object.end() ? nullValue() : *it;
}

double jnum(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) return textNum(v.get_ref<const std::string&>());
    return 0;
}

namespace {
// Takes the whole text or nothing: " +12 " gives 12, while "12a", blanks alone, "inf" and "1e999"
// give no number.
std::optional<double> textNumber(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const char* first = s.data();
    const char* last = s.data() + s.size();
    while (first != last && blank(*first)) ++first;
    while (last != first && blank(last[-1])) --last;
    if (first == last) return std::nullopt;
    if (*first == '+') ++first;
    double out = 0;
    auto r = std::from_chars(first, last, out);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(out)) return std::nullopt;
    return out;
}
}  // namespace

double textNum(std::string_view s) { return textNumber(s).value_or(0); }

std::optional<double> numberIn(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return textNumber(v.get_ref<const std::string&>());
    return std::nullopt;
}

long long whole(double v) {
    if (!std::isfinite(v)) return 0;
    // Casting a double outside the long long range is undefined, so values are pinned a little
    // inside it; 2^63 is about 9.223e18.
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<long long>(std::trunc(v));
}

long long jint(const json& v) {
    // Above the signed range a whole number stays at its top, as whole() does.
    if (v.is_number_unsigned())
        return static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), INT64_MAX));
    // Integers skip the double that jnum returns, which is exact only up to 2^53: 9007199254740993
    // would come back as 9007199254740992.
    if (v.is_number_integer()) return v.get<long long>();
    return whole(jnum(v));
}

json numberParam(double v) {
    return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.2e18 ? json(static_cast<long long>(v)) : json(v);
}

std::string numText(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return fmt::format("{}", static_cast<long long>(v));
    return fmt::sprintf("%.14g", v);
}

std::string jstr(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Tested before is_number_integer, which is also true for unsigned values; read as long long,
    // those above INT64_MAX would come out wrong.
    if (v.is_number_unsigned()) return fmt::format("{}", v.get<std::uint64_t>());
    if (v.is_number_integer()) return fmt::format("{}", v.get<long long>());
    if (v.is_number()) return numText(v.get<double>());
    return {};
}

// Judges the type as it stands: the text "0" and an empty list or object count as present.
bool absent(const json& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v.get<double>() == 0;
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    return false;
}

std::vector<long long> positiveIds(const json& list) {
    std::vector<long long> out;
    if (!list.is_array() && !list.is_object()) return out;
    for (std::size_t i = 1, n = count(list); i <= n; ++i)
        if (long long id = jint(at(list, i)); id > 0) out.push_back(id);
    return out;
}

std::vector<std::string> splitText(std::string_view text, char sep) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        // After a trailing separator start equals the text's length; substr allows that and yields
        // a last empty piece.
        start = at + 1;
    }
}

bool holdsNoValue(std::string_view text) { return text.find_first_not_of(" \t\n\r") == std::string_view::npos; }

namespace {

// How many arrays and objects are open at the deepest point of the text,
// brackets inside strings not counted. One pass over the bytes, before the
// plain parse: the parser's per-value callback would cost a third more.
bool nestsDeeperThan(const std::string& text, int limit) {
    // What each byte means to the scan: most mean nothing.
    enum : std::uint8_t { kOther, kQuote, kOpen, kClose };
    static constexpr auto kKind = [] {
        std::array<std::uint8_t, 256> k{};
        k['"'] = kQuote;
        k['['] = k['{'] = kOpen;
        k[']'] = k['}'] = kClose;
        return k;
    }();
    int depth = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        switch (kKind[static_cast<unsigned char>(*p++)]) {
            case kQuote: {
                // To the closing quote: the next quote not escaped by an odd
                // run of backslashes. An unterminated string ends the text.
                const char* content = p;
                while (true) {
                    const auto* q = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
                    if (!q) return false;
                    const char* b = q;
                    while (b > content && b[-1] == '\\') --b;
                    p = q + 1;
                    // An even run of backslashes escapes only itself, so the quote closes the
                    // string; after an odd run the search goes on. Two backslashes and a quote
                    // close it, one does not.
                    if ((q - b) % 2 == 0) break;
                }
                break;
            }
            case kOpen:
                if (++depth > limit) return true;
                break;
            case kClose:
                // A stray closing bracket must not push the depth below 0, or later openings would
                // be undercounted.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

// Depth 256 passes and 257 is refused. The refusal is a std::runtime_error, while malformed text
// raises nlohmann's parse_error; a handler for both has to catch std::exception.
json parseBounded(const std::string& text) {
    if (nestsDeeperThan(text, kMaxDepth)) throw std::runtime_error("JSON nested too deeply");
    return json::parse(text);
}

}  // namespace game
