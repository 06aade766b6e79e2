#pragma once
// The top 20 of one leaderboard, opened with the board's mode: "1".."7", or
// "pvp" for the arena's own view of board 5. One cached dialog serves every
// mode: each show changes its titles at once and its rows when the answer comes.

#include <memory>
#include <string>
#include <string_view>

#include "src/Model/RankRow.h"
#include "src/UI/Dialog.h"

namespace game {

class PvpRank : public Dialog {
public:
    static constexpr std::string_view kName = "PvpRank";
    static constexpr std::string_view kLayout = "res/ui/pvp-rank.json";
    static constexpr std::string_view kRowLayout = "res/ui/pvp_item.json";
    explicit PvpRank(Client& c) : Dialog(c, kName, kLayout) {}

    // The mode of the last show.
    std::string strtype;

    void onShow(const std::string& mode);
    void onShow(int mode) { onShow(std::to_string(mode)); }
    void setItemInfo(UiDelegate& row, const RankRowRecord& data, int place);

    void getZhanliRank() { load("TopZhanLi"); }
    void getZhanshiRank() { load("TopZhanShi"); }
    void getLierenRank() { load("TopLieRen"); }
    void getFashiRank() { load("TopFaShi"); }
    void getPvpRank() { load("getPvprank"); }
    void getClubRank() { load("TopClub"); }
    void getExpRank() { load("TopUlv"); }

private:
    void onCreate() override;
    void onCheckRows() override;
    void load(const std::string& func);
    // The board kind of the current mode (the arena's "pvp" is board 5), 0 when unknown.
    int kind() const;
    bool arenaMode() const { return strtype == "pvp" || strtype == "5"; }
    UiDelegate newRow(const RankRowRecord& data, int place);

    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::Text> title_, subtitle_, myRank_;
};

}  // namespace game
