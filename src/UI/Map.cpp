#include "src/UI/Map.h"

#include "src/Json.h"

namespace game {

void Map::onCreate() { ui.label("lbl_title"); }

void Map::GetMapInfo(std::function<void()> callback) {
    send("getMapAllInfo", json::array(), [this, callback = std::move(callback)](const json& payload) {
        if (jint(at(payload, 1)) == 1) draw(callback);
    });
}

void Map::draw(std::function<void()> callback) {
    if (callback) callback();
}

}  // namespace game
