#pragma once
// The offline and quick-combat report: the info dialog's title, scrolling
// text and close button, cached apart from the general info dialog so that a
// report and a notice never share a showing.

#include <string_view>

#include "src/UI/Dialog/InfoDialog.h"

namespace game {

class InfoDialogBattleOffline : public InfoDialog {
public:
    static constexpr std::string_view kName = "InfoDialogBattleOffline";
    static constexpr std::string_view kLayout = "res/ui/dialog-info.json";

    explicit InfoDialogBattleOffline(Client& c) : InfoDialog(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
