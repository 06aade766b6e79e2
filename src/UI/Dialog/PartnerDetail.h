#pragma once
// The attribute sheet of the hero selected in the roster: the player's sheet
// with the hero's values, without the element and medal sections.

#include <string_view>

#include "src/UI/AttributeSheet.h"

namespace game {

class PartnerDetail : public AttributeSheetDialog {
public:
    static constexpr std::string_view kName = "PartnerDetail";
    explicit PartnerDetail(Client& c) : AttributeSheetDialog(c, kName) {}

    // Rebuilds the page from the roster's selected hero (none: an empty page).
    void onShow();
};

}  // namespace game
