/*
 * Lists the guild ranking, one numbered line per row in the order given, and pads a short ranking
 * with lines that have a number but no guild. Each show rebuilds all lines. The place is the
 * line's position in the list, not a value from the row.
 */
#include "src/UI/Dialog/ClubRank.h"

#include <algorithm>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// The array's size sets how many places are coloured, so another entry here colours one more line.
constexpr engine::Color3B kPlaceColours[] = {{255, 204, 0}, {255, 0, 255}, {0, 204, 255}};
}

void ClubRank::onCreate() {
    list_ = ui.listView("list_rank");
    list_->setItemsMargin(4);
    // Looked up before any line is added: the lines have a `lbl_leader` too.
    myRank_ = ui.label("lbl_myrank");
    leader_ = ui.label("lbl_leader");
    onClick("btn_close", [this] { close(); });
    onClick("btn_close2", [this] { close(); });
}

void ClubRank::onShow(const std::vector<ClubRankRow>& rows) {
    myRank_->setVisible(false);
    leader_->setVisible(false);
    list_->removeAllItems();
    // Lines count from 1 and rows from 0. With 5 rows there are 8 lines, the last 3 getting a null
    // row; with 12 rows there are 12.
    for (std::size_t line = 1, n = std::max(rows.size(), kMinLines); line <= n; ++line)
        list_->pushBackCustomItem(newLine(line, line <= rows.size() ? &rows[line - 1] : nullptr).rootWidget());
    list_->jumpToTop();
}

UiDelegate ClubRank::newLine(std::size_t line, const ClubRankRow* row) {
    UiDelegate cells = loadRow(kRowLayout);
    auto rank = cells.label("lbl_rank");
    auto lv = cells.label("lbl_lv");
    auto leader = cells.label("lbl_leader");
    auto name = cells.label("lbl_name");
    auto id = cells.label("lbl_id");
    rank->setString(std::to_string(line));
    if (!row) {
        for (const auto& label : {lv, leader, name}) label->setVisible(false);
        return cells;
    }
    lv->setString(std::to_string(row->clv));
    leader->setString(row->uname);
    name->setString(row->cname);
    id->setString(std::to_string(row->cid));
    if (line <= std::size(kPlaceColours))
        for (const auto& label : {rank, lv, leader, name, id}) label->setTextColor(kPlaceColours[line - 1]);
    return cells;
}

void ClubRank::onCheckRows() {
    const ClubRankRow row;
    newLine(1, &row);
}

}  // namespace game
