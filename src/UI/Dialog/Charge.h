#pragma once
// The gem purchase: the channel's six packs (row 1 the monthly card), each
// handed to the channel's purchase flow. The VIP line, badges and the other
// buttons come with the store.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class Charge : public Dialog {
public:
    static constexpr std::string_view kName = "Charge";
    static constexpr std::string_view kLayout = "res/ui/vip-charge.json";
    static constexpr std::string_view kPackLayout = "res/ui/vip-charge-item.json";
    static constexpr int kPacks = 6;
    explicit Charge(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow() {}

private:
    void onCreate() override;
    void onCheckRows() override;
    // Fills panel `pnl_buy_<row>` with its pack and binds its buy button.
    void buildPack(int row);
};

}  // namespace game
