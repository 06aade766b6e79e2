#pragma once
// Widget helpers shared by screens: the gear tile. (Only what the screens
// built so far draw; the item and player tiles and the overlays of artifacts,
// sockets and locks join it with the screens that show them.)

#include <memory>

#include "src/Model/Gear.h"

namespace engine::ui {
class ImageView;
}

namespace game {

class Client;

class UICommon {
public:
    // Overlay tags of a gear tile.
    static constexpr int kTagLevel = 9997;
    static constexpr int kTagUplv = 9998;

    // Draws a gear tile: the frame by star grade (a suit piece has its own),
    // the template's icon in the child image `item`, the level and the
    // enhancement labels. No gear: the empty frame and icon.
    static void setEquipImg(Client& client, const std::shared_ptr<engine::ui::ImageView>& tile, const GearRecord* gear);
};

}  // namespace game
