#pragma once
// The guild ranking, opened with its rows (from the guild list and the guild
// home): at least 8 numbered lines, the first three in gold, magenta and light blue.

#include <memory>
#include <string_view>
#include <vector>

#include "src/Model/Club.h"
#include "src/UI/Dialog.h"

namespace game {

class ClubRank : public Dialog {
public:
    static constexpr std::string_view kName = "ClubRank";
    static constexpr std::string_view kLayout = "res/ui/club-rank.json";
    static constexpr std::string_view kRowLayout = "res/ui/club-rank-item.json";
    explicit ClubRank(Client& c) : Dialog(c, kName, kLayout) {}

    static constexpr std::size_t kMinLines = 8;

    void onShow(const std::vector<ClubRankRow>& rows);

private:
    void onCreate() override;
    void onCheckRows() override;
    // Line `line` (from 1), with its row or none.
    UiDelegate newLine(std::size_t line, const ClubRankRow* row);

    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::Text> myRank_, leader_;
};

}  // namespace game
