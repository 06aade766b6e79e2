/*
 * Replaces placeholders in JSON replies, working through nested objects and arrays down to their
 * strings. fillCharacter runs fill on a copy; fill finds placeholders with findPlaceholder, looks
 * them up with valueOf and stores either the value itself or, within longer text, its textOf form.
 * stampNow is a separate pass for the clock that edits in place.
 */
#include "tools/localserver/CharacterFill.h"

#include <optional>
#include <string>

namespace localserver {

namespace {

using nlohmann::json;

struct Placeholder {
    std::size_t begin = 0, end = 0;  // of "{{...}}" in the text
    std::string field;
    long long plus = 0;
    bool hasPlus = false;
};

// The first character placeholder at or after `from`.
std::optional<Placeholder> findPlaceholder(const std::string& text, std::size_t from) {
    for (std::size_t open = text.find("{{", from); open != std::string::npos; open = text.find("{{", open + 2)) {
        const std::size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) return std::nullopt;
        const std::string inner = text.substr(open + 2, close - open - 2);
        // An inner text of another kind is passed over and the search resumes just after its
        // opening braces, so "{{NOW}} {{name}}" still yields name.
        if (inner.empty() || inner[0] < 'a' || inner[0] > 'z') continue;
        Placeholder p{open, close + 2, inner};
        if (auto plus = inner.find('+'); plus != std::string::npos) {
            const std::string digits = inner.substr(plus + 1);
            // At most nine digits keep stoll within range; "{{level+}}" and "{{level+x}}" stay as
            // plain text.
            if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
                continue;
            p.field = inner.substr(0, plus);
            p.plus = std::stoll(digits);
            p.hasPlus = true;
        }
        if (p.field.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) continue;
        return p;
    }
    return std::nullopt;
}

std::optional<json> valueOf(const Placeholder& p, const json* character) {
    if (!character || !character->is_object()) return std::nullopt;
    if (p.field == "character" && !p.hasPlus) return *character;
    auto it = character->find(p.field);
    if (it == character->end()) return std::nullopt;
    if (!p.hasPlus) return *it;
    if (!it->is_number_integer()) return std::nullopt;
    // With a level of 7, "{{level+1}}" gives the number 8.
    return it->get<long long>() + p.plus;
}

std::string textOf(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

bool fill(json& value, const json* character) {
    if (value.is_structured()) {
        for (auto& item : value)
            if (!fill(item, character)) return false;
        return true;
    }
    if (!value.is_string()) return true;
    const std::string text = value.get<std::string>();
    auto first = findPlaceholder(text, 0);
    if (!first) return true;
    // A placeholder that is the whole string keeps the value's JSON type: "{{level}}" becomes the
    // number 7, not the text "7".
    if (first->begin == 0 && first->end == text.size()) {
        auto v = valueOf(*first, character);
        if (!v) return false;
        value = std::move(*v);
        return true;
    }
    std::string out;
    std::size_t at = 0;
    // In "Lv {{level}}!" the placeholder spans 3 to 12, so out becomes "Lv 7" and at 12, and the
    // "!" is added after the loop. The search stays in the original text, so braces inside an
    // inserted value are not expanded.
    for (auto p = first; p; p = findPlaceholder(text, at)) {
        auto v = valueOf(*p, character);
        if (!v) return false;
        out += text.substr(at, p->begin - at) + textOf(*v);
        at = p->end;
    }
    value = out + text.substr(at);
    return true;
}

}  // namespace

void stampNow(json& value, long long now) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "{{NOW}}") {
            value = now;
        } else if (text.starts_with("{{NOW+") && text.ends_with("}}") && text.size() > 8) {
            // "{{NOW+" is six characters and "}}" two, so "{{NOW+60}}", ten long, leaves the two
            // digits "60". They are copied out because assigning to value destroys the string that
            // text refers to.
            const std::string digits = text.substr(6, text.size() - 8);
            if (digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos)
                value = now + std::stoll(digits);
        }
    } else if (value.is_structured()) {
        for (auto& item : value) stampNow(item, now);
    }
}

bool fillCharacter(json& value, const json* character) {
    // fill may stop halfway with some strings already replaced, so it works on a copy that is
    // moved back only on success.
    json filled = value;
    if (!fill(filled, character)) return false;
    value = std::move(filled);
    return true;
}

}  // namespace localserver
