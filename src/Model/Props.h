#pragma once

#include <map>

namespace game {

// prop id -> value
using PropsTable = std::map<int, double>;

}  // namespace game
