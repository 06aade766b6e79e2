#include "src/Json.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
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
    if (i == 0) return nullValue();
    if (list.is_array()) return i <= list.size() ? list[i - 1] : nullValue();
    if (list.is_object()) {
        auto it = list.find(std::to_string(i));
        return it == list.end() ? nullValue() : *it;
    }
    return nullValue();
}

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

double textNum(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    std::size_t e = s.find_last_not_of(" \t\r\n");
    if (b == std::string_view::npos) return 0;
    double out = 0;
    const char* first = s.data() + b;
    const char* last = s.data() + e + 1;
    if (*first == '+') ++first;
    auto r = std::from_chars(first, last, out);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(out)) return 0;
    return out;
}

long long whole(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<long long>(std::trunc(v));
}

long long jint(const json& v) {
    // Above the signed range a whole number stays at its top, as whole() does.
    if (v.is_number_unsigned())
        return static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), INT64_MAX));
    if (v.is_number_integer()) return v.get<long long>();
    return whole(jnum(v));
}

std::string numText(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return fmt::format("{}", static_cast<long long>(v));
    return fmt::sprintf("%.14g", v);
}

std::string jstr(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_unsigned()) return fmt::format("{}", v.get<std::uint64_t>());
    if (v.is_number_integer()) return fmt::format("{}", v.get<long long>());
    if (v.is_number()) return numText(v.get<double>());
    return {};
}

bool absent(const json& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v.get<double>() == 0;
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    return false;
}

std::vector<std::string> splitText(std::string_view text, char sep) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

bool holdsNoValue(std::string_view text) { return text.find_first_not_of(" \t\n\r") == std::string_view::npos; }

json parseBounded(const std::string& text) {
    json::parser_callback_t limit = [](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth) throw std::runtime_error("JSON nested too deeply");
        return true;
    };
    return json::parse(text, limit);
}

}  // namespace game
