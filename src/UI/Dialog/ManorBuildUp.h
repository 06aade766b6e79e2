#pragma once
// The building upgrade and research confirmation. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ManorBuildUp : public Dialog {
public:
    static constexpr std::string_view kName = "ManorBuildUp";
    static constexpr std::string_view kLayout = "res/ui/manor-build-up.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit ManorBuildUp(Client& c) : Dialog(c, kName, kLayout) {}

    // Its countdown while it runs; leaving the game stops it.
    Timer scheduler2;

private:
    void onCreate() override;
};

}  // namespace game
