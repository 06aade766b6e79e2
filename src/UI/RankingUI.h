#pragma once
// The leaderboards screen: one row per board with that board's leader; each
// row opens the board's top 20.

#include <map>
#include <memory>
#include <string_view>

#include "src/Model/RankRow.h"
#include "src/UI/Screen.h"

namespace game {

class RankingUI : public Screen {
public:
    static constexpr std::string_view kName = "RankingUI";
    static constexpr std::string_view kLayout = "res/ui/ranking.json";
    static constexpr std::string_view kRowLayout = "res/ui/ranking_item.json";
    explicit RankingUI(Client& c) : Screen(c, kName, kLayout) {}

    // Board kind -> its leader; kept between shows.
    std::map<int, RankRowRecord> userRankingList;
    bool needRefresh = true;

    void onShow();
    void getRank();
    void refreshUI();
    void setItemInfo(UiDelegate& row, const RankRowRecord& leader, int kind);

private:
    void onCreate() override;
    void onCheckRows() override;
    UiDelegate newRow(const RankRowRecord& leader, int kind);

    std::shared_ptr<engine::ui::ListView> list_;
};

}  // namespace game
