#pragma once
// The socket dialog's jewel picker: the item picker's grid on the bag's
// tiles, a tap on a tile choosing it.

#include <string_view>

#include "src/UI/Dialog/ItemSelect.h"

namespace game {

class GemSelect : public ItemPicker {
public:
    static constexpr std::string_view kName = "GemSelect";
    static constexpr std::string_view kLayout = "res/ui/gem-select.json";
    static constexpr std::string_view kCellLayout = "res/ui/bag-item.json";
    explicit GemSelect(Client& c) : ItemPicker(c, kName, kLayout, {kCellLayout, "item_img", "coin"}) {}
};

}  // namespace game
