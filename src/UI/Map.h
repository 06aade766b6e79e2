#pragma once
// The world map screen (`mapUI`) and the farmed map. For now what the entry
// and the battle loop need: the map the loop farms and the pre-load of the
// map list; the map rows, bosses and sweeps come with the map's own rules.

#include <functional>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class Map : public Screen {
public:
    static constexpr std::string_view kName = "mapUI";
    static constexpr std::string_view kLayout = "res/ui/map.json";
    explicit Map(Client& c) : Screen(c, kName, kLayout) {}

    // The map the battle loop farms; set from the record's `nowmid` at sign-in.
    long long mapid = 0;

    // Sends getMapAllInfo; on success draws the list, then callback. A refusal is ignored.
    void GetMapInfo(std::function<void()> callback = {});
    // Draws the map list (nothing yet), then callback.
    void draw(std::function<void()> callback = {});

private:
    void onCreate() override;
};

}  // namespace game
