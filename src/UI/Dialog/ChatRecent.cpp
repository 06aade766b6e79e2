/*
 * Turns a list of sender uids into a scrollable grid of player tiles. One request fetches the
 * summaries of all the uids, and its reply replaces the whole grid.
 */
#include "src/UI/Dialog/ChatRecent.h"

#include <algorithm>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "src/Json.h"
#include "src/UI/Dialog/PvpDetail.h"
#include "src/UI/DialogManager.h"
#include "src/UI/UICommon.h"

namespace game {

void ChatRecent::onCreate() {
    onClick("btn_close", [this] { close(); });
    // The frame takes its own taps; a tap beside it reaches the ground.
    onClick(ui.rootWidget(), [this] { close(); });
    list_ = ui.scrollView("pnl_list");
}

void ChatRecent::onShow(const std::vector<std::string>& uids) {
    // The comma goes in only once something is joined: "7" and "9" become "7,9", the request's
    // single argument.
    std::string joined;
    for (const auto& uid : uids) joined += (joined.empty() ? "" : ",") + uid;
    sendOk("getChatRecent", json::array({joined}),
           [this](const json& payload) { fill(PlayerSummary::listFrom(at(payload, 2))); });
}

void ChatRecent::fill(const std::vector<PlayerSummary>& players) {
    list_->removeAllChildren();
    const engine::Size view = list_->getContentSize();
    // Rounds up to whole rows: 9 players give (9 + 3) / 4 = 3 rows, 360 high. A shorter grid takes
    // the view's height, so its tiles still start at the top.
    const auto rows = static_cast<float>((players.size() + kPerRow - 1) / kPerRow);
    const float height = std::max(view.height, rows * kTileStep);
    list_->setInnerContainerSize({view.width, height});
    list_->jumpToTop();
    for (std::size_t i = 0; i < players.size(); ++i) {
        auto tile = newTile(players[i]).rootWidget();
        const auto column = static_cast<float>(i % kPerRow), row = static_cast<float>(i / kPerRow);
        tile->setAnchorPoint({0, 1});
        // The y axis points up, so rows are measured down from the top: at height 360, index 5 is
        // column 1, row 1, placed at (120, 240).
        tile->setPosition(column * kTileStep, height - row * kTileStep);
        list_->addChild(tile);
    }
}

UiDelegate ChatRecent::newTile(const PlayerSummary& player) {
    UiDelegate tile = loadRow(kTileLayout);
    auto head = tile.image("item_img");
    client_.uiCommon().setUserItemImg(head, player.ujob, player.sex, player.senior, player.uname, player.ulv);
    // The uid is copied, as the summaries are gone by the time of a tap.
    onClick(head, [this, uid = player.uid] {
        client_.dialogManager().showSubDialog<PvpDetail>(root(), uid, std::string("chat"));
    });
    return tile;
}

void ChatRecent::onCheckRows() { newTile(PlayerSummary{}); }

}  // namespace game
