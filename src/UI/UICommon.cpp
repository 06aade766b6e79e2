#include "src/UI/UICommon.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/User.h"

namespace game {

namespace {

std::shared_ptr<engine::ui::Text> overlay(engine::ui::ImageView& tile, int tag, engine::Vec2 anchor) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(tile.getChildByTag(tag))) return t;
    auto label = engine::ui::Text::create("", "", 25);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 0, 255}, 1);
    label->setAnchorPoint(anchor);
    engine::Size s = tile.getContentSize();
    label->setPosition(anchor.x * s.width, anchor.y * s.height);
    tile.addChild(label, 2, tag);
    return label;
}

}  // namespace

void UICommon::setEquipImg(Client& client, const std::shared_ptr<engine::ui::ImageView>& tile, const GearRecord* gear) {
    auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(tile->getChildByName("item"));
    if (!gear) {
        for (int tag = 9994; tag <= 10001; ++tag) tile->removeChildByTag(tag);
        tile->loadTexture("res/ui/images/img_36.png");
        if (icon) icon->loadTexture("res/ui/icon/icon_18.png");
        return;
    }
    tile->loadTexture(gear->issuit == 1 ? "res/ui/images/img_41.png"
                                        : "res/ui/images/img_" + std::to_string(36 + gear->star) + ".png");
    const EquipRow* row = findRow(client.configData().cfg_equip, gear->ceid);
    if (icon) icon->loadTexture("res/equip/" + std::to_string(row ? row->picindex : 0) + ".png");
    overlay(*tile, kTagLevel, {0.5f, 0})->setString("Lv" + std::to_string(client.user().getEquipLevel(*gear)));
    if (gear->uplv > 0)
        overlay(*tile, kTagUplv, {1, 1})->setString("+" + std::to_string(gear->uplv));
    else
        tile->removeChildByTag(kTagUplv);
}

}  // namespace game
