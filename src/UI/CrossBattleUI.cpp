/*
 * Presents the cross battle season: the player's standing, three entries of which the first can be
 * played, and the way to matches, ranking and records. onShow unpacks the season record into
 * fields and redraws from them; takeStanding updates part of those fields from a waiting record.
 * The fields outlive a redraw, so refreshInfo can be called again whenever they change.
 */
#include "src/UI/CrossBattleUI.h"

#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "src/Json.h"
#include "src/Model/CrossBattle.h"
#include "src/UI/Dialog/CrossBattleMatch.h"
#include "src/UI/Dialog/CrossBattleRank.h"
#include "src/UI/Dialog/CrossBattleRecord.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr engine::Color3B kValue{176, 64, 16};
const char* const kEntryImages[] = {"res/ui/images/img_402.jpg", "res/ui/images/img_403.jpg",
                                    "res/ui/images/img_404.jpg"};
}  // namespace

void CrossBattleUI::onCreate() {
    list_ = ui.listView("lv_list");
    imgPlayer_ = ui.image("img_player");
    pnlInfo_ = ui.layout("pnl_info");
    // Ties the marker name to the button, so that setGuideIcon in refreshInfo and the removal on a
    // click act on the same widget.
    guideMarkers.bind({{"cbrecord", ui.button("btn_record")}});
    onClick("btn_record", [this] {
        if (checkGuideIcon("cbrecord")) removeGuideIcon("cbrecord");
        client_.dialogManager().showDialog<CrossBattleRecord>();
    });
    onClick("btn_rank", [this] { client_.dialogManager().showDialog<CrossBattleRank>(); });
}

// Entry 1 is the one that runs through the whole of setItemInfo; the others return early.
void CrossBattleUI::onCheckRows() { newRow(1); }

UiDelegate CrossBattleUI::newRow(int entry) {
    UiDelegate row = loadRow(kItemLayout);
    setItemInfo(row, entry);
    return row;
}

void CrossBattleUI::onShow(const json& seasonRecord) {
    cb_info = seasonRecord;
    const SeasonRecord s = SeasonRecord::from(seasonRecord);
    active = s.active;
    index = s.index;
    rank = s.rank;
    times = s.times;
    logid = s.logid;
    maxlogid = s.maxlogid;
    // Worked out once per show from the server's clock, so the text does not count down while the
    // screen stays open.
    timestr = UICommon::timeFormatDay(s.seasonts - serverNow(client_));
    refreshInfo();
}

// Leaves active, timestr and cb_info alone and draws nothing; a caller that wants the new standing
// on screen has to call refreshInfo afterwards.
void CrossBattleUI::takeStanding(const WaitingRecord& w) {
    index = w.index;
    rank = w.rank;
    times = w.times;
    maxlogid = w.maxlogid;
    logid = w.logid;
}

std::string CrossBattleUI::indexText() const { return index == 0 ? "Not on the list" : std::to_string(index); }

void CrossBattleUI::refreshInfo() {
    // The standing can change while the widgets do not exist; the fields are kept and the drawing
    // is skipped.
    if (!hasTree()) return;
    list_->removeAllItems();
    for (int i = 1; i <= 3; ++i) list_->pushBackCustomItem(newRow(i).rootWidget());
    User& user = client_.user();
    const std::string head = User::getUserHeadImg(user.ujob, user.usex, user.senior);
    if (!head.empty()) client_.uiCommon().loadExternalTexture(imgPlayer_, head);
    // Cleared first so that a second refresh does not lay new text over the old.
    pnlInfo_->removeAllChildren();
    client_.uiCommon().createRichText(pnlInfo_, {RTE(fmt::sprintf("  Lv.%d %s\n", user.ulv, user.uname)), RTE(" Class"),
                                                 RTE(user.getJobName(user.ujob), 25, kValue), RTE("\n  Power  "),
                                                 RTE(numText(user.zhanli), 25, kValue)});
    // Log ids above the last one seen mean new records: maxlogid 7 against logid 5 sets the
    // marker, 7 against 7 adds none.
    if (maxlogid > logid) setGuideIcon("cbrecord");
}

void CrossBattleUI::setItemInfo(UiDelegate& row, int entry) {
    // Entries count from 1 and the array from 0, so entry must be 1 to 3; entry 3 takes
    // kEntryImages[2].
    client_.uiCommon().loadExternalTexture(row.image("img_icon"), kEntryImages[entry - 1]);
    auto text = row.layout("pnl_text");
    auto attack = row.button("btn_attack");
    if (entry != 1) {
        attack->setVisible(false);
        client_.uiCommon().createRichText(text, {RTE("Temporarily unavailable")});
        return;
    }
    // The text labelled Rank shows index, while the rank field appears as the combating level.
    client_.uiCommon().createRichText(
        text, {RTE("Rank"), RTE(indexText(), 25, kValue), RTE(" Combating Level"),
               RTE(std::to_string(rank), 25, kValue), RTE(" Round "), RTE(std::to_string(times), 25, kValue)});
    onClick(attack, [this] { enter(); });
}

void CrossBattleUI::enter() {
    // With a match already active the dialog opens at once, and matchcb is not sent a second time.
    if (active == 1) {
        client_.dialogManager().showDialog<CrossBattleMatch>();
        return;
    }
    sendOk("matchcb", json::array(), [this](const json&) {
        // Set only on success, so a failed request leaves the next tap free to ask again.
        active = 1;
        client_.dialogManager().showDialog<CrossBattleMatch>();
    });
}

}  // namespace game
