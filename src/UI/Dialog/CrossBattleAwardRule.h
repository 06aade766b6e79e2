#pragma once
// The cross-server battlefield's reward rules and the time the competition
// has left.

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class RichText;
class ScrollView;
}  // namespace engine::ui

namespace game {

class CrossBattleAwardRule : public Dialog {
public:
    static constexpr std::string_view kName = "CrossBattleAwardRule";
    static constexpr std::string_view kLayout = "res/ui/crossBattleAwardRule.json";
    explicit CrossBattleAwardRule(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

    // The fixed rules, one run each; the reward lines of the server follow them.
    static RichElements rules();

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::ScrollView> view_;
    std::shared_ptr<engine::ui::Text> lblTime_;
};

}  // namespace game
