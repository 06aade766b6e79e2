#pragma once
// The upgrade of one jewel to the next level, for gold (lowered by guild
// skill 3) and, at some levels, further jewels. An upgrade may fail, which
// raises the fortune points the server weighs in; the prices are booked
// whatever the outcome. The server checks gold and jewels.

#include <memory>
#include <optional>
#include <string_view>

#include "src/ConfigData.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class ImageView;
class LoadingBar;
class Layout;
class Text;
}  // namespace engine::ui

namespace game {

class GemUp : public Dialog {
public:
    static constexpr std::string_view kName = "GemUp";
    static constexpr std::string_view kLayout = "res/ui/gem-up.json";
    explicit GemUp(Client& c) : Dialog(c, kName, kLayout) {}

    // Opens on the jewel with that item id.
    void onShow(long long gemId);

    // The row of the chosen jewel; none before the first choice.
    std::optional<GemRow> gem;
    long long needCoin = 0;
    long long needGemId = 0;
    long long needGemCount = 0;

private:
    void onCreate() override;
    void choose(long long gemId);
    void upgrade();

    std::shared_ptr<engine::ui::ImageView> tile_;
    std::shared_ptr<engine::ui::Text> name_, expend1_, expend2_, luck_;
    std::shared_ptr<engine::ui::LoadingBar> bar_;
    std::shared_ptr<engine::ui::Layout> require_;
};

}  // namespace game
