/*
 * Shows one day's login reward and claims it on request. The caller passes the record to showGift,
 * while onShow only stores what should follow the close button. A claim does not use the displayed
 * record: getGift reads the reward from the server's reply, announces it, puts bonus gear in the
 * bag and calls loadUinfo.
 */
#include "src/UI/Dialog/LoginGift.h"

#include <fmt/printf.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/BagUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

void LoginGift::onCreate() {
    days_ = ui.label("lbl_logindays");
    coin_ = ui.label("lbl_coin");
    gems_ = ui.label("lbl_zuanshi");
    equipName_ = ui.label("lbl_equip_name");
    tile_ = ui.image("item_img");
    onClick("btn_getgift", [this] { getGift(); });
    onClick("btn_close", [this] {
        close();
        if (callback) callback();
    });
}

// A show without an argument stores an empty function, so a callback from an earlier show does not
// run again.
void LoginGift::onShow(std::function<void()> onClose) { callback = std::move(onClose); }

void LoginGift::showGift(const LoginGiftRecord& gift, int day) {
    days_->setString(fmt::sprintf("7-day Login Reward (Day %d):", day));
    coin_->setString(fmt::sprintf("Gold*%d", whole(gift.coin)));
    gems_->setString(fmt::sprintf("Gem*%d", whole(gift.g)));
    // Visibility is set both ways, because a day without gear may be followed by one with gear in
    // the same dialog. The return below then skips the name and picture when there is no gear to
    // read.
    equipName_->setVisible(gift.equip.has_value());
    tile_->setVisible(gift.equip.has_value());
    if (!gift.equip) return;
    const auto& user = client_.user();
    equipName_->setString(user.getEquipName(*gift.equip));
    equipName_->setTextColor(User::starToColor(gift.equip->star));
    client_.uiCommon().setEquipImg(tile_, &*gift.equip);
}

void LoginGift::getGift() {
    client_.sendCommand("getGift", [this](const json& payload) {
        // A refused claim ends here, so no reward is announced and no gear is added.
        if (refused(payload)) return;
        LoginGiftRecord gift = LoginGiftRecord::from(at(payload, 2));
        auto& messages = client_.messageManager();
        messages.show(fmt::sprintf("You got: Gold*%d, Gem*%d.", whole(gift.coin), whole(gift.g)));
        if (gift.equip) {
            messages.show(fmt::sprintf("Bonus: %s", client_.user().getEquipName(*gift.equip)),
                          User::starToColor(gift.equip->star));
            client_.bagUI().addEquipToBag(*gift.equip, true);
        }
        // Runs after an accepted claim with or without gear; the gold and gems are not added by
        // hand here. The dialog stays open until its close button is tapped.
        client_.gameUI().loadUinfo();
    });
}

}  // namespace game
