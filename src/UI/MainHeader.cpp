/*
 * Fills the header strip from the user record, pins it to the top of the window and opens the
 * player's card on a tap.
 */
#include "src/UI/MainHeader.h"

#include <fmt/printf.h>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/Json.h"
#include "src/UI/Dialog/PlayerInfo.h"
#include "src/UI/DialogManager.h"
#include "src/User.h"

namespace game {

namespace {
// The header's bottom edge sits this far below the top of the screen.
constexpr float kHeaderDepth = 90;
}  // namespace

void MainHeader::onCreate() {
    lbm_coin_ = ui.label("lbm_coin");
    lbm_ug_ = ui.label("lbm_ug");
    lbm_lv_ = ui.label("lbm_lv");
    bmf_vip_ = ui.label("bmf_vip");
    onClick(ui.rootWidget(), [this] { client_.dialogManager().showDialog<PlayerInfo>(); });
    engine::Size win = client_.engine().director().getWinSize();
    // The y coordinate grows upwards, so a window 960 high puts the root at 870.
    root()->setPosition(0, win.height - kHeaderDepth);
    refreshUinfoDisplay();
}

void MainHeader::refreshUinfoDisplay() {
    // The labels are looked up in onCreate, so without a tree there is nothing to write to.
    if (!hasTree()) return;
    const User& u = client_.user();
    lbm_coin_->setString(numText(u.ucoin));
    lbm_ug_->setString(std::to_string(whole(u.ug)));
    lbm_lv_->setString(fmt::sprintf("Level: %d", u.ulv));
    bmf_vip_->setString(fmt::sprintf("V%d", u.vip));
}

void MainHeader::setVisible(bool visible) {
    if (!hasTree()) return;
    root()->setVisible(visible);
    // The tap handler sits on the root widget, so its touch follows the visibility.
    ui.rootWidget()->setTouchEnabled(visible);
}

bool MainHeader::visible() const { return hasTree() && root()->isVisible(); }

}  // namespace game
