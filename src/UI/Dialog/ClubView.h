#pragma once
// Guild Wars, opened by the guild screens with a `getCvcInfo` answer: its mode,
// value, seconds and the whole payload. For now the dialog with its layout and
// what its openers hand it; its content comes with its own rules.

#include <nlohmann/json.hpp>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubView : public Dialog {
public:
    static constexpr std::string_view kName = "ClubView";
    static constexpr std::string_view kLayout = "res/ui/club-view.json";
    explicit ClubView(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(long long mode, const nlohmann::json& value, double seconds, const nlohmann::json& payload);

    // The mode last drawn and the seconds of its countdown.
    long long type = 0;
    double time = 0;

private:
    void onCreate() override;
};

}  // namespace game
