/*
 * Builds a cell for each pack panel from the platform's price table when the dialog is created,
 * and turns a tap on a cell's buy button into the platform's purchase call for that row.
 */
#include "src/UI/Dialog/Charge.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Json.h"
#include "src/Platform.h"

namespace game {

void Charge::onCreate() {
    onClick("btn_close", [this] { close(); });
    for (int row = 1; row <= kPacks; ++row) buildPack(row);
}

void Charge::onCheckRows() { buildPack(1); }

void Charge::buildPack(int row) {
    auto panel = ui.layout(fmt::format("pnl_buy_{}", row));
    // Row 1 is built by both onCreate and onCheckRows, so the panel is emptied first; otherwise a
    // second build would stack another cell on the old one.
    panel->removeAllChildren();
    UiDelegate cell = loadRow(kPackLayout);
    panel->addChild(cell.nativeUI);
    const auto& table = client_.platform().priceTable();
    auto it = table.find(row);
    const UgPriceRow price = it == table.end() ? UgPriceRow{} : it->second;
    // Packs the channel does not sell are {0, 0}.
    panel->setVisible(price.price != 0 || price.gems != 0);
    cell.label("lbl_price")->setString(numText(price.price));
    cell.label("lbl_ug")->setString(row == 1 ? "Monthly Card" : numText(static_cast<double>(price.gems)) + " Gems");
    cell.image("Image_25")->setVisible(false);
    onClick(cell.button("btn_buy"), [this, row] {
        if (row == 1)
            client_.platform().buyItem(1, 2);
        else
            client_.platform().buyItem(row, 1);
        onShow();
    });
}

}  // namespace game
