#pragma once
// Skill mastery (from level 50): where runes are drawn, fused and exchanged.
// For now the dialog with its layout, which opens and closes; its content
// comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class SkillUpgrade : public Dialog {
public:
    static constexpr std::string_view kName = "SkillUpgrade";
    static constexpr std::string_view kLayout = "res/ui/skill-upgrade.json";
    static constexpr bool kNoShow = true;  // nothing to fill yet
    explicit SkillUpgrade(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
