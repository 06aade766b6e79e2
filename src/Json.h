#pragma once
// Reading server data. Lists are counted from 1, as the protocol documents
// them, and may arrive as JSON arrays or as objects keyed "1", "2", ...; a
// read past the end or of a missing field yields null. The absent-value and
// number rules live here and nowhere else.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using json = nlohmann::json;

// Element i (from 1) of a list, or null.
const json& at(const json& list, std::size_t i);
// Number of elements of a list (array, or object keyed "1".."n" without gaps).
std::size_t count(const json& list);
// Field of an object, or null.
const json& field(const json& object, std::string_view key);

// The records of a list reply: every element that is an object, read by
// `Record::from`, in list order; anything but a list gives none.
template <class Record>
std::vector<Record> recordsFrom(const json& list) {
    std::vector<Record> out;
    if (!list.is_array() && !list.is_object()) return out;
    for (std::size_t i = 1, n = count(list); i <= n; ++i)
        if (at(list, i).is_object()) out.push_back(Record::from(at(list, i)));
    return out;
}

// A number from a number, a numeric text or a truth value; anything else gives 0.
double jnum(const json& v);
// The number a numeric text holds (blanks around it and a leading '+' allowed); other text gives 0.
double textNum(std::string_view text);
// The number a number or a numeric text holds; nothing for anything else
// (for the few reads where a missing number must not count as 0).
std::optional<double> numberIn(const json& v);
// The one shared rounding to whole numbers: toward zero.
long long whole(double v);
// A whole number read: jnum then whole.
long long jint(const json& v);
// A text: texts as they are, numbers as the game writes them, null and others "".
std::string jstr(const json& v);
// Missing, null, false, 0 or the empty text.
bool absent(const json& v);

// A number as the server takes it: a whole number without a fraction (10, not
// 10.0), any other as it is (14.99).
json numberParam(double v);

// A number written into a text: whole numbers without a decimal point, others
// with up to 14 significant digits.
std::string numText(double v);

// The whole numbers above 0 of a list, in order; anything but a list gives none.
std::vector<long long> positiveIds(const json& list);

// The pieces of a text between separators ("a,,b" gives "a", "", "b"); "" gives none.
std::vector<std::string> splitText(std::string_view text, char sep);

// Only JSON whitespace (or nothing): the text holds no value at all.
bool holdsNoValue(std::string_view text);
// Parses JSON text from outside (server replies and configuration). Nesting
// deeper than any real answer is refused like malformed text, by an exception,
// before a recursive copy, dump or reader further on can exhaust the stack.
json parseBounded(const std::string& text);

}  // namespace game
