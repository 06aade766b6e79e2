#pragma once

#include <nlohmann/json.hpp>

namespace localserver {

// Replies that show the caller's own character name the fields of its record
// (data/characters.json, by uid): a string that is exactly "{{field}}"
// becomes the field's value, "{{field+N}}" (N whole) a number field plus N,
// "{{character}}" the whole record; inside a longer text a placeholder
// becomes the value's text. Field names start with a lower-case letter, so
// "{{NOW}}" and the other upper-case placeholders are left alone.
//
// Returns false, leaving `value` as it was, when the value names a field and
// there is no record (`character` null) or the record lacks that field.
bool fillCharacter(nlohmann::json& value, const nlohmann::json* character);

// "{{NOW}}" and "{{NOW+N}}" (N whole seconds) become `now`, plus N: the
// server's clock in Unix seconds. Anything else stays as it is.
void stampNow(nlohmann::json& value, long long now);

}  // namespace localserver
