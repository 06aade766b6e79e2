#pragma once
// The Zuduvoz Aroza: a floor-by-floor boss climb. The screen shows what the
// last `getMyPvaInfo` answer says (every way in asks for it through `open`,
// which switches here with it): the boss, its reward pool and the next milestone, up to
// five skills whose tips show while a finger is on them, the day's tries,
// and it queues the fight, paid from the 4th try of a day.

#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/Abyss.h"
#include "src/UI/Screen.h"

namespace engine::ui {
class ImageView;
class Layout;
class Text;
}  // namespace engine::ui

namespace game {

class AbyssUI : public Screen {
public:
    static constexpr std::string_view kName = "AbyssUI";
    static constexpr std::string_view kLayout = "res/ui/abyss.json";
    explicit AbyssUI(Client& c) : Screen(c, kName, kLayout) {}

    // The one way in, from the main page and from dialogs alike: below level
    // 50 "Unlocks at Lv50"; the screen is built; while the main page's abyss
    // marker is up, its tutorial instead; else asks `getMyPvaInfo` and
    // switches here with the answer's [2] (a refusal shows the server's text).
    static void open(Client& client);

    // With the `getMyPvaInfo` answer's [2], kept as `abyssInfo`.
    void onShow(const nlohmann::json& info);
    // Shows `abyssInfo` as it stands.
    void onShow();

    // The last `getMyPvaInfo` answer.
    nlohmann::json abyssInfo = nlohmann::json::object();
    // The boss's skill ids of the last show, in order.
    std::vector<long long> skillAry;
    // Draws the tip of each show; tests seed it.
    std::mt19937 random;

    static constexpr int kSkillSlots = 5;

private:
    void onCreate() override;
    void challenge();
    void showSkillTip(int slot, bool down);

    std::shared_ptr<engine::ui::Text> lb_name_, lb_fail_, lb_count_, lb_floor_, lb_tip_;
    std::shared_ptr<engine::ui::Text> lb_skill_name_, lb_skill_des_;
    std::shared_ptr<engine::ui::ImageView> img_boss_, img_skill_;
    std::shared_ptr<engine::ui::Layout> pnl_award_, pnl_skill_tips_;
    std::shared_ptr<engine::ui::Text> skillLabels_[kSkillSlots];
    std::shared_ptr<engine::ui::ImageView> skillImages_[kSkillSlots];
};

// The five tips about the climb, one shown at random on each show.
extern const char* const kAbyssNotice[5];

}  // namespace game
