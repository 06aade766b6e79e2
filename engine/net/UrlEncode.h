#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Percent-encodes every byte except the unreserved A-Z a-z 0-9 - _ . ~
// (a space becomes %20), so the result is safe as a query or form value.
std::string urlEncode(std::string_view text);
// The same, leaving also the ASCII bytes of `keep` as they are (a query value
// that may hold "," or ":" as written).
std::string urlEncode(std::string_view text, std::string_view keep);

// Decodes %XX escapes; a malformed escape stays as it is. With plusIsSpace
// (form bodies), '+' decodes to a space.
std::string urlDecode(std::string_view text, bool plusIsSpace = false);

// Splits an application/x-www-form-urlencoded body into decoded (name,
// value) pairs in order; a field without '=' has an empty value.
std::vector<std::pair<std::string, std::string>> parseFormBody(std::string_view body);

}  // namespace engine
