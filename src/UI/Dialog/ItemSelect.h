#pragma once
// The item pickers: the player's owned items that pass the caller's filter,
// in ascending item id, as a grid of tiles five to a row. A tap closes the
// picker and hands the item id to the caller's callback; the picker itself
// sends and books nothing. `ItemSelect` serves the gem upgrade and the skill
// runes; `GemSelect` (src/UI/Dialog/GemSelect.h), the socket dialog's
// jewel picker, is the same grid on its own layout.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "src/UI/Dialog.h"

namespace engine::ui {
class ScrollView;
class Text;
}  // namespace engine::ui

namespace game {

class ItemPicker : public Dialog {
public:
    using Filter = std::function<bool(long long)>;
    using Callback = std::function<void(long long)>;

    // Every opening rebuilds the grid; no filter lists every owned item.
    void onShow(Filter filter, Callback callback);

    // The owned items (count above 0 by BagUI::getItemCount) that pass the filter, in ascending id.
    static std::vector<long long> pickable(Client& client, const Filter& filter);

    Filter filterFunc;
    Callback onSelectCallback;
    // The cells of the current grid, in order.
    struct Cell {
        long long itemid = 0;
        UiDelegate ui;
    };
    std::vector<Cell> itemList;

protected:
    struct Cells {
        std::string_view layout;  // the cell's layout
        std::string_view tap;     // the widget of a cell that chooses it
        const char* sound;        // its click sound, or null for the usual one
    };
    ItemPicker(Client& client, std::string_view name, std::string_view layout, Cells cells)
        : Dialog(client, name, layout), cells_(cells) {}

private:
    void onCreate() override;
    void onCheckRows() override { cell(1); }
    UiDelegate cell(long long itemid);
    void choose(long long itemid);

    Cells cells_;
    std::shared_ptr<engine::ui::ScrollView> list_;
    std::shared_ptr<engine::ui::Text> message_;
};

class ItemSelect : public ItemPicker {
public:
    static constexpr std::string_view kName = "ItemSelect";
    static constexpr std::string_view kLayout = "res/ui/item-select.json";
    static constexpr std::string_view kCellLayout = "res/ui/item-select-item.json";
    explicit ItemSelect(Client& c) : ItemPicker(c, kName, kLayout, {kCellLayout, "btn_select", nullptr}) {}
};

}  // namespace game
