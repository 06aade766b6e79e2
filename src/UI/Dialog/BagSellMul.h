#pragma once
// The bag's sale by colour: the unworn non-artifact gear of each grade from
// White to Purple, counted, and sold a grade at a tap with no confirmation.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class BagSellMul : public Dialog {
public:
    static constexpr std::string_view kName = "BagSellMul";
    static constexpr std::string_view kLayout = "res/ui/bag-sellmul.json";
    explicit BagSellMul(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

private:
    void onCreate() override;
};

}  // namespace game
