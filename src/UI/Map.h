#pragma once
// The world map's model, as far as the sign-in needs it: the farmed map. The
// map list, its screen and the bosses come with the world map.

namespace game {

class Map {
public:
    // The map the battle loop farms; set from the record's `nowmid` at sign-in.
    long long mapid = 0;
};

}  // namespace game
