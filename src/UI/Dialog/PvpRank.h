#pragma once
// The top 20 of one leaderboard, opened with the board's mode ("pvp" from the
// arena). For now the dialog with its layout and the mode of its last show;
// its boards come with their own rules.

#include <memory>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class Text;
}

namespace game {

class PvpRank : public Dialog {
public:
    static constexpr std::string_view kName = "PvpRank";
    static constexpr std::string_view kLayout = "res/ui/pvp-rank.json";
    explicit PvpRank(Client& c) : Dialog(c, kName, kLayout) {}

    // The mode of the last show.
    std::string strtype;

    void onShow(const std::string& mode);

private:
    void onCreate() override;
};

}  // namespace game
