/*
 * Asks for the list of fights on each show and builds a row per fight with the opponent, the
 * result and a button for the log. The button leads to showLog, which makes a second request by
 * the fight's id and hands the log to PvfResult. A log is thus fetched only when it is asked for.
 */
#include "src/UI/Dialog/CrossBattleRecord.h"

#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "src/Json.h"
#include "src/UI/Dialog/PvfResult.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr engine::Color3B kWon{0, 150, 50};
constexpr engine::Color3B kLost{220, 0, 0};
constexpr engine::Color3B kText{0, 0, 0};
// Four lines fit a row.
constexpr int kSize = 22;
}  // namespace

void CrossBattleRecord::onCreate() {
    list_ = ui.listView("lv_list");
    onClick("btn_close", [this] { close(); });
    onClick("btn_close1", [this] { close(); });
}

UiDelegate CrossBattleRecord::newRow(const CbFightEntry& fight) {
    UiDelegate row = loadRow(kItemLayout);
    setItemInfo(row, fight);
    return row;
}

void CrossBattleRecord::onShow() {
    sendOk("getMyCbList", json::array(), [this](const json& p) {
        // The rows of an earlier show stay until the answer is here and are then replaced, so
        // showing again adds no duplicates.
        list_->removeAllItems();
        for (const CbFightEntry& fight : CbFightEntry::newestFirst(at(p, 2)))
            list_->pushBackCustomItem(newRow(fight).rootWidget());
        list_->jumpToTop();
    });
}

void CrossBattleRecord::setItemInfo(UiDelegate& row, const CbFightEntry& fight) {
    const Opponent& o = fight.opponent;
    const std::string head = User::getUserHeadImg(o.ujob2, o.sex2, o.senior2);
    auto player = row.image("img_player");
    // An empty path leaves the picture of the row layout in place.
    if (!head.empty()) client_.uiCommon().loadExternalTexture(player, head);
    client_.uiCommon().loadExternalTexture(row.image("icon_job"), User::getUserJobIcon(o.ujob2, o.senior2));
    RichElements runs = {RTE("VS", kSize), RTE(fmt::sprintf("Lv.%d ", o.ulv2), kSize),
                         RTE(fmt::sprintf("%s（%s）\n", o.uname2, o.db2), kSize)};
    auto badge = row.image("img_win");
    // ret 1 is a win and 0 a loss, and the sign is written here: a rank of 12 reads +12 or -12.
    // With other values the row names only the opponent and hides the badge.
    if (fight.ret == 1) {
        runs.push_back(RTE("Victory\n", kSize, kWon));
        runs.push_back(RTE("My Combating Level", kSize));
        runs.push_back(RTE(fmt::sprintf("+%d", fight.rank), kSize, kText));
        badge->loadTexture("res/ui/images/img_394.png");
    } else if (fight.ret == 0) {
        runs.push_back(RTE("Failure\n", kSize, kLost));
        runs.push_back(RTE("My Combating Level", kSize));
        runs.push_back(RTE(fmt::sprintf("-%d", fight.rank), kSize, kLost));
        badge->loadTexture("res/ui/images/img_395.png");
    } else {
        badge->setVisible(false);
    }
    client_.uiCommon().createRichText(row.layout("pnl_text"), runs);
    // The id is copied into the handler, which runs long after the reference to the fight has
    // ended.
    onClick(row.button("btn_check"), [this, id = fight.logid] { showLog(id); });
}

void CrossBattleRecord::showLog(const json& logid) {
    sendOk("getMyCbLog", json::array({logid}), [this](const json& p) {
        client_.dialogManager().showDialog<PvfResult>(json{{"log", at(p, 2)}}, 0LL,
                                                      std::string("Cross-Server Battlefield"));
    });
}

}  // namespace game
