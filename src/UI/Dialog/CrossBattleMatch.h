#pragma once
// Waiting for a cross-server pairing: a counter that polls the server every
// 10 seconds until the opponent comes, then the opponent, the points at stake
// and the way into the replay. However the dialog closes (its buttons, every
// dialog closing at once, leaving the game), its counter stops, and a poll
// answered after that showing ended changes nothing.

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "src/Model/CrossBattle.h"
#include "src/UI/Dialog.h"

namespace game {

class CrossBattleMatch : public Dialog {
public:
    static constexpr std::string_view kName = "CrossBattleMatch";
    static constexpr std::string_view kLayout = "res/ui/crossBattleMatch.json";
    explicit CrossBattleMatch(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();
    void setMatchInfo(const MatchRecord& match);

    int mode = 0;  // 0 waiting, 1 a pairing was found
    nlohmann::json logid;
    int counter = 0;
    bool counting() const { return timer_.active(); }

private:
    void onCreate() override;
    void onClose() override;
    void tick();
    void poll(bool first);

    std::shared_ptr<engine::ui::Layout> pnlMatch_, pnlTime_, pnlInfo_;
    std::shared_ptr<engine::ui::ImageView> imgPlayer_;
    std::shared_ptr<engine::ui::Text> lblTip_, lbmTime_, lblRewardPoint_;
    Timer timer_;
    int showing_ = 0;  // changes with every show and close
    std::weak_ptr<Command> poll_;
};

}  // namespace game
