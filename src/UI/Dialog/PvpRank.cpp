/*
 * Loads one leaderboard into a list, with one dialog and one row layout for all boards. onShow
 * stores the mode, sets the titles and calls load, whose answer handler rebuilds the rows. The
 * stored mode ties the steps together: it selects the board, tells a late answer from a current
 * one and decides how setItemInfo words a row.
 */
#include "src/UI/Dialog/PvpRank.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr int kRowSize = 20;
}

void PvpRank::onCreate() {
    title_ = ui.label("lbl_title");
    subtitle_ = ui.label("Label_30");
    myRank_ = ui.label("lb_rank");
    list_ = ui.listView("pvp_rank_list");
    list_->setItemsMargin(3);
    onClick("btn_close", [this] { close(); });
}

// Turns the mode string into a board number. "pvp" has no number of its own and is mapped by hand;
// a number without a board, such as "9", gives 0, which onShow reports as unknown.
int PvpRank::kind() const {
    if (strtype == "pvp") return kArenaBoard;
    const int k = static_cast<int>(jint(json(strtype)));
    return rankBoard(k) ? k : 0;
}

void PvpRank::onShow(const std::string& mode) {
    // Stored before the check below, so even an unknown mode makes the answer of an earlier board
    // stale.
    strtype = mode;
    // Hidden for every board first, as an earlier showing may have left it visible; only board 1
    // turns it on again.
    myRank_->setVisible(false);
    const RankBoard* board = rankBoard(kind());
    if (!board) {
        client_.messageManager().show("Unknown ranking: " + mode);
        return;
    }
    title_->setString(mode == "pvp" ? "Arena Rank" : board->title);
    subtitle_->setString(board->subtitle);
    if (board->kind == 1) myRank_->setVisible(true);
    load(board->func);
}

void PvpRank::load(const std::string& func) {
    // A copy of the mode as it was at sending; strtype may have moved on by the time the answer
    // arrives.
    const std::string mode = strtype;
    sendOk(func, json::array(), [this, mode](const json& payload) {
        if (mode != strtype) return;  // a newer board was asked for meanwhile
        list_->removeAllItems();
        int place = 0;
        // Places are counted from 1 in the order the rows arrive.
        for (const auto& row : RankRowRecord::listFrom(at(payload, 2)))
            list_->pushBackCustomItem(newRow(row, ++place).rootWidget());
        list_->jumpToTop();
        if (kind() == 1) myRank_->setString(fmt::format("My Rank: {}", jint(at(payload, 3))));
    });
}

UiDelegate PvpRank::newRow(const RankRowRecord& data, int place) {
    UiDelegate row = loadRow(kRowLayout);
    setItemInfo(row, data, place);
    return row;
}

// Builds a row from an empty record and does not add it to the list.
void PvpRank::onCheckRows() { newRow(RankRowRecord{}, 1); }

void PvpRank::setItemInfo(UiDelegate& cells, const RankRowRecord& data, int place) {
    auto& common = client_.uiCommon();
    auto icon = cells.image("img_icon");
    common.loadExternalTexture(icon, User::getUserHeadImg(data.ujob, data.sex, data.senior));
    auto attack = cells.button("btn_attack");
    attack->setVisible(false);
    attack->setTouchEnabled(false);
    cells.widget("img_grp")->setVisible(false);
    common.loadExternalTexture(cells.image("icon_job"), User::getUserJobIcon(data.ujob, data.senior));
    icon->setTouchEnabled(true);
    // The uid is copied, because the row record is gone by the time of a tap.
    onClick(icon, [this, uid = data.uid] { client_.uiCommon().openProfile(uid, root()); });
    const int board = kind();
    auto level = cells.label("lbl_lv");
    // Guild rows give their level in the text below instead.
    level->setVisible(board != kGuildBoard);
    level->setString("Lv." + numText(static_cast<double>(data.ulv)));

    RichElements runs;
    if (board == kGuildBoard) {
        runs = {RTE(data.cname + "  ", kRowSize), RTE("[ID:" + data.cid + "]", kRowSize, UICommon::Blue2),
                RTE("\n", kRowSize),
                RTE("Rank: " + std::to_string(place) + " Level: " + numText(data.clv) + "\n", kRowSize),
                RTE("Guild Master: " + data.uname + "\n", kRowSize)};
    } else {
        // The NPC tag wins over a guild name, and a player without a guild gets no tag.
        const std::string tag = data.isNpc() ? "[NPC]" : data.cname.empty() ? "" : "[" + data.cname + "]";
        // The arena shows the index in the record, the other boards the row's position: a first
        // row with index 5 reads "Rank: 5" in the arena and "Rank: 1" elsewhere.
        const long long rank = arenaMode() ? data.index : place;
        runs = {RTE(data.uname, kRowSize), RTE(tag, kRowSize, UICommon::Blue2), RTE("\n", kRowSize),
                RTE("Rank: " + std::to_string(rank), kRowSize)};
        if (board == kExpBoard)
            runs.push_back(RTE("Exp" + numText(data.exp) + "\n", kRowSize));
        else
            runs.push_back(RTE("  Power: " + numText(data.zhanli) + "\n", kRowSize));
        runs.push_back(RTE(data.sig.empty() ? "No message left." : data.sig, kRowSize));
    }
    auto info = cells.layout("pnl_info1");
    info->removeAllChildren();
    common.createRichText(info, runs);

    const long long badge = arenaMode() ? data.index : place;
    auto back = cells.widget("img_rank_back");
    // Only the first three places have a picture: place 1 gives img_178 and place 3 img_180. Any
    // other value, 0 included, hides the badge.
    if (badge >= 1 && badge <= 3) {
        back->setVisible(true);
        common.loadExternalTexture(cells.image("img_rank"), fmt::format("res/ui/images/img_{}.png", 177 + badge));
    } else {
        back->setVisible(false);
    }
}

}  // namespace game
