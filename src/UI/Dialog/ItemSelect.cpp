/*
 * Lists the ids that pass a filter and shows them as a scrolling grid of tappable cells. A show
 * stores the filter and callback, drops the old cells, asks pickable for the ids, then builds and
 * places one cell per id. A tap goes through choose, which closes the dialog before the stored
 * callback gets the id. The widgets come from onCreate, so it must have run before a show.
 */
#include "src/UI/Dialog/ItemSelect.h"

#include <algorithm>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/UI/BagUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr int kPerRow = 5;
constexpr float kRowHeight = 180;
constexpr float kMinHeight = 560;
}  // namespace

std::vector<long long> ItemPicker::pickable(Client& client, const Filter& filter) {
    const BagUI& bag = client.bagUI();
    std::vector<long long> ids;
    // The count map is ordered by id, so the list comes out ascending.
    for (const auto& [itemid, held] : client.user().userItems)
        if (bag.getItemCount(itemid) > 0 && (!filter || filter(itemid))) ids.push_back(itemid);
    return ids;
}

void ItemPicker::onCreate() {
    list_ = ui.scrollView("item_list");
    message_ = ui.label("lbl_message");
    onClick("btn_close", [this] { close(); });
}

void ItemPicker::onShow(Filter filter, Callback callback) {
    filterFunc = std::move(filter);
    onSelectCallback = std::move(callback);
    list_->removeAllChildren();
    itemList.clear();
    const std::vector<long long> ids = pickable(client_, filterFunc);
    const float width = list_->getContentSize().width;
    // Adding kPerRow - 1 rounds the division up, so a part-filled row still gets its height: 11
    // ids give 15 / 5 = 3 rows, and no ids give 0.
    const auto rows = static_cast<float>((ids.size() + kPerRow - 1) / kPerRow);
    // Three rows need 540, less than kMinHeight, so the height stays 560; four rows need 720 and
    // the list scrolls further.
    const float height = std::max(kMinHeight, rows * kRowHeight);
    list_->setInnerContainerSize({width, height});
    const float column = width / kPerRow;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        UiDelegate c = cell(ids[i]);
        auto root = c.rootWidget();
        const auto row = static_cast<float>(i / kPerRow);
        const auto col = static_cast<float>(i % kPerRow);
        // Cells are centred in their column and row, rows counted from the top.
        root->setAnchorPoint({0.5f, 0.5f});
        // Positions count from the bottom, hence the subtraction from the height. With 7 ids the
        // height is 560, and index 6 is row 1, column 1: x is 1.5 columns and y is 560 - 270 =
        // 290.
        root->setPosition(column * (col + 0.5f), height - kRowHeight * (row + 0.5f));
        list_->addChild(root);
        itemList.push_back({ids[i], std::move(c)});
    }
    list_->jumpToTop();
    message_->setVisible(ids.empty());
}

UiDelegate ItemPicker::cell(long long itemid) {
    UiDelegate c = loadRow(cells_.layout);
    client_.uiCommon().setItemImg(c.image("item_img"), itemid, static_cast<double>(client_.bagUI().getItemCount(itemid)));
    std::optional<std::string> sound;
    if (cells_.sound) sound = cells_.sound;
    onClick(c.widget(cells_.tap), [this, itemid] { choose(itemid); }, sound);
    return c;
}

// Works on a copy, because a callback that shows this same picker again makes onShow replace
// onSelectCallback while the call is still running.
void ItemPicker::choose(long long itemid) {
    // The callback may open another picker, so it runs once this one is closed.
    Callback callback = onSelectCallback;
    close();
    if (callback) callback(itemid);
}

}  // namespace game
