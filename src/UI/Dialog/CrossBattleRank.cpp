/*
 * Draws the player's own level and place from CrossBattleUI at once, and fills the list when the
 * server's answer arrives. Rows pass through newRow, which loads the row layout and has
 * setItemInfo write and colour it. The place shown comes from the position in the sorted entries,
 * not from a field of the entry.
 */
#include "src/UI/Dialog/CrossBattleRank.h"

#include <fmt/printf.h>

#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/CrossBattleUI.h"
#include "src/UI/Dialog/CrossBattleAwardRule.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
// The labels setItemInfo fills; each one listed here also takes the colour of the place.
constexpr const char* kLabels[] = {"lbl_index", "lbl_lv", "lbl_name", "lbl_job", "lbl_rank"};
constexpr engine::Color3B kValue{176, 64, 16};
}  // namespace

void CrossBattleRank::onCreate() {
    list_ = ui.listView("lv_list");
    info_ = ui.layout("pnl_info");
    onClick("btn_rule", [this] { client_.dialogManager().showDialog<CrossBattleAwardRule>(); });
    onClick("btn_close", [this] { close(); });
    onClick("btn_close1", [this] { close(); });
}

UiDelegate CrossBattleRank::newRow(const CbTopRow& entry, int place) {
    UiDelegate row = loadRow(kItemLayout);
    setItemInfo(row, entry, place);
    return row;
}

void CrossBattleRank::onShow() {
    const CrossBattleUI& cb = client_.gameUI().initUI<CrossBattleUI>();
    info_->removeAllChildren();
    client_.uiCommon().createRichText(info_, {RTE("My Combating Level"), RTE(std::to_string(cb.rank), 25, kValue),
                                              RTE("    My Rank  "), RTE(cb.indexText(), 25, kValue)});
    // Emptied before the request, so rows of an earlier show do not stand under newer figures
    // while the answer is awaited.
    list_->removeAllItems();
    sendOk("getCbRankTop10", json::array(), [this](const json& p) {
        // Raised before use, so the first entry gets place 1 and the tenth gets 10.
        int place = 0;
        for (const CbTopRow& entry : CbTopRow::highestFirst(at(p, 2)))
            list_->pushBackCustomItem(newRow(entry, ++place).rootWidget());
        list_->jumpToTop();
    });
}

void CrossBattleRank::setItemInfo(UiDelegate& row, const CbTopRow& entry, int place) {
    row.label("lbl_index")->setString(std::to_string(place));
    row.label("lbl_lv")->setString(std::to_string(entry.ulv));
    row.label("lbl_name")->setString(fmt::sprintf("%s-%s", entry.uname, entry.db));
    row.label("lbl_job")->setString(client_.user().getJobName(entry.ujob, 3, entry.senior));
    row.label("lbl_rank")->setString(std::to_string(entry.rank));
    // Places 1, 2 and 3 get gold, magenta and cyan; place 4 and those after it get white.
    const engine::Color3B colour = place == 1   ? engine::Color3B{255, 204, 0}
                                   : place == 2 ? engine::Color3B{255, 0, 255}
                                   : place == 3 ? engine::Color3B{0, 216, 255}
                                                : engine::Color3B{255, 255, 255};
    for (const char* n : kLabels) row.label(n)->setTextColor({colour.r, colour.g, colour.b, 255});
}

}  // namespace game
