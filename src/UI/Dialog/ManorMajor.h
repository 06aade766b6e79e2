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
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit ManorMajor(Client& c) : Dialog(c, kName, kLayout) {}

    // Its countdowns while they run; leaving the game stops them.
    Timer scheduler1;
    Timer scheduler2;
    Timer scheduler3;
    Timer schedulerM;

private:
    void onCreate() override;
};

}  // namespace game
