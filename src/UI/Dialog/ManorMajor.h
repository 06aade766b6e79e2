#pragma once
// The city and its quests. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ManorMajor : public Dialog {
public:
    static constexpr std::string_view kName = "ManorMajor";
    static constexpr std::string_view kLayout = "res/ui/manor-major.json";
    explicit ManorMajor(Client& c) : Dialog(c, kName, kLayout) {}

    // Set while their countdowns run; unset when the player leaves the game.
    TimerHandle scheduler1 = 0;
    TimerHandle scheduler2 = 0;
    TimerHandle scheduler3 = 0;
    TimerHandle schedulerM = 0;

private:
    void onCreate() override;
};

}  // namespace game
