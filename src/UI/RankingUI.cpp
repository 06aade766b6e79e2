/*
 * Keeps one leader per board in userRankingList and draws a row for each. Every show asks the
 * server again; the reply updates the map board by board, sets needRefresh and rebuilds the rows
 * from the map. Leaders therefore outlast a rebuilt tree, while the rows do not.
 */
#include "src/UI/RankingUI.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "src/Json.h"
#include "src/UI/Dialog/PvpRank.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

void RankingUI::onCreate() {
    list_ = ui.listView("scv_rank");
    list_->setItemsMargin(5);
    list_->setTouchEnabled(false);
    // A new tree has no rows yet.
    needRefresh = true;
}

void RankingUI::onShow() { getRank(); }

void RankingUI::getRank() {
    sendOk("TopTop", json::array(), [this](const json& payload) {
        const json& boards = at(payload, 2);
        for (int kind = 1; kind <= kRankBoards; ++kind) {
            const json& board = at(boards, kind);
            // A null board leaves the leader known from before in place, whereas a board whose
            // first entry is no object loses its leader below.
            if (board.is_null()) continue;
            const json& first = at(board, 1);
            if (first.is_object())
                userRankingList[kind] = RankRowRecord::from(first);
            else
                userRankingList.erase(kind);
        }
        needRefresh = true;
        refreshUI();
    });
}

void RankingUI::refreshUI() {
    if (!needRefresh) return;
    needRefresh = false;
    list_->removeAllItems();
    // The map is ordered by its key, so the rows stand in ascending order of kind.
    for (const auto& [kind, leader] : userRankingList) list_->pushBackCustomItem(newRow(leader, kind).rootWidget());
}

UiDelegate RankingUI::newRow(const RankRowRecord& leader, int kind) {
    UiDelegate row = loadRow(kRowLayout);
    setItemInfo(row, leader, kind);
    return row;
}

void RankingUI::onCheckRows() { newRow(RankRowRecord{}, 1); }

void RankingUI::setItemInfo(UiDelegate& cells, const RankRowRecord& leader, int kind) {
    const RankBoard* board = rankBoard(kind);
    // A kind that rankBoard does not know leaves the row as its layout has it.
    if (!board) return;
    auto& common = client_.uiCommon();
    auto head = cells.image("img_item");
    common.loadExternalTexture(head, User::getUserHeadImg(leader.ujob, leader.sex, leader.senior));
    cells.widget("img_grp")->setVisible(false);
    // The picture number follows from the kind: kind 1 shows img_263.jpg, kind 2 img_264.jpg.
    common.loadExternalTexture(cells.image("Image_21"), fmt::format("res/ui/images/img_{}.jpg", 262 + kind));
    head->setTouchEnabled(true);
    // The uid is copied, as the map entry behind leader may be replaced or erased by a later
    // reply.
    onClick(head, [this, uid = leader.uid] { client_.uiCommon().openProfile(uid); });
    auto name = cells.layout("pnl_name");
    name->removeAllChildren();
    common.createRichText(name, {RTE(board->leaderTitle, 22, board->colour),
                                 RTE(" " + (kind == kGuildBoard ? leader.cname : leader.uname), 22, board->colour)});
    auto value = cells.layout("pnl_zhanli");
    value->removeAllChildren();
    common.createRichText(value, {RTE(rankValueLine(kind, leader), 20, {255, 255, 255})});
    onClick(cells.button("btn_type"),
            [this, kind] { client_.dialogManager().showDialog<PvpRank>(std::to_string(kind)); });
}

}  // namespace game
