#pragma once
// The choice between the two advanced classes of the player's job. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class Senior : public Dialog {
public:
    static constexpr std::string_view kName = "Senior";
    static constexpr std::string_view kLayout = "res/ui/senior.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit Senior(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
