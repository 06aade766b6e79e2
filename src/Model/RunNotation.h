#pragma once
// The rich-text run notation of the server configuration's notice: a list of
// runs in braces, each `RTE("text")`, `RTE("text", size)` or
// `RTE("text", size, {r, g, b})`, separated by commas:
//
//     {RTE("Welcome."), RTE("Smaller line.", 20), RTE("Red", 25, {255, 0, 0})}
//
// Texts are double-quoted with the escapes \" \\ \n; sizes are positive
// numbers; colour components whole numbers 0 to 255. The reader accepts
// nothing else: it is data, never code.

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
