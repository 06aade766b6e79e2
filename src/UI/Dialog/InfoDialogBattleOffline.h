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

    explicit InfoDialogBattleOffline(Client& c) : InfoDialog(c, kName) {}
};

}  // namespace game
