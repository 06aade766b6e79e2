#pragma once
// The skill screen, created on first use. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class SkillUI : public Screen {
public:
    static constexpr std::string_view kName = "skillUI";
    static constexpr std::string_view kLayout = "res/ui/skill.json";
    explicit SkillUI(Client& c) : Screen(c, kName, kLayout) {}

    // The guide id of the first showing that carried one; "" until then.
    std::string guide;

    // On the first showing with a guide id, "skillupgrade" marks the mastery
    // button from level 50; other ids, and later showings, mark nothing.
    void onShow(const std::string& guideId = "");

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::Button> btnMaster_;
};

}  // namespace game
