#pragma once
// The rich-text run lists servers send as data (the chat's broadcasts, the
// login notice, the events board's news, the discount packs' note): a list of
// runs in braces, each `RTE("text")`, `RTE("text", size)` or
// `RTE("text", size, {r, g, b})`, separated by commas:
//
//     {RTE("Welcome."), RTE("Smaller line.", 20), RTE("Red", 25, {255, 0, 0})}
//
// A text is a JSON string (its escapes, UTF-8 only); a size a whole number
// from 1 to 200; colour components whole numbers 0 to 255; blanks are JSON's.
// The reader accepts nothing else: it is data, never code.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace game {

struct RunSpec {
    std::string text;
    int size = 25;
    engine::Color3B color{0, 0, 0};
    bool operator==(const RunSpec&) const = default;
};

// The runs of a text in the notation; nullopt when it is anything else
// (an empty list `{}` reads as no runs).
std::optional<std::vector<RunSpec>> parseRunNotation(std::string_view text);

}  // namespace game
