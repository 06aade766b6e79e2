#pragma once
// Another player's profile, opened with the player's uid. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class PvpDetail : public Dialog {
public:
    static constexpr std::string_view kName = "PvpDetail";
    static constexpr std::string_view kLayout = "res/ui/pvp-detail.json";
    explicit PvpDetail(Client& c) : Dialog(c, kName, kLayout) {}

    // The uid of the last showing.
    long long uid = 0;

    void onShow(long long playerUid);

private:
    void onCreate() override;
};

}  // namespace game
