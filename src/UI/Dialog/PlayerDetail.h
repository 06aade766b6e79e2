#pragma once
// The player's attribute sheet: every total of the player record as the
// equipment screen last left it, with what it yields.

#include <string_view>

#include "src/UI/AttributeSheet.h"

namespace game {

class PlayerDetail : public AttributeSheetDialog {
public:
    static constexpr std::string_view kName = "PlayerDetail";
    explicit PlayerDetail(Client& c) : AttributeSheetDialog(c, kName) {}

    // Rebuilds the page from the player record.
    void onShow();
};

}  // namespace game
