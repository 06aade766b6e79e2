/*
 * Shows the title table as a list and sends the player's choice of title to the server. Each show
 * asks for the owned titles, stores them in the user, then marks, counts and sorts the table's
 * rows and builds one item per row. The boxes of owned rows are also kept in boxlist, through
 * which ticks lock or free the other boxes and the commit button finds the chosen id. A tick
 * changes nothing on the server until it is committed.
 */
#include "src/UI/Dialog/ChengHaoManage.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/Model/PlayerCard.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// A box that takes no touch reads dimmed.
void setBoxUsable(engine::ui::CheckBox& box, bool usable) {
    box.setTouchEnabled(usable);
    box.setBright(usable);
}

}  // namespace

void ChengHaoManage::onCreate() {
    list_cheng_ = ui.listView("list_cheng");
    lbl_myCheng_ = ui.label("lbl_myCheng");
    list_cheng_->setItemsMargin(5);
    list_cheng_->setTouchEnabled(true);
    list_cheng_->setBounceEnabled(true);
    onClick(ui.rootWidget(), [this] { close(); });
    onClick("btn_close", [this] { close(); });
    onClick("btn_cancel", [this] { close(); });
    onClick("btn_commit", [this] { equipCheng(); });
}

void ChengHaoManage::onCheckRows() {
    UiDelegate item = loadRow(kItemLayout);
    setItemInfo(item, TitleEntry{});
}

void ChengHaoManage::onShow() {
    send("getAllChenghao", json::array(), [this](const json& reply) {
        // A refusal says nothing: the list stands on the titles last known.
        if (jint(at(reply, 1)) == 1) client_.user().userCheng = at(reply, 2);
        initChengHaoView();
    });
}

// The owned ids are read out of userCheng again at each call, so a newly stored reply counts at
// once.
bool ChengHaoManage::isMyCheng(const ChenghaoRow& row) const {
    const auto owned = ownedTitleIds(client_.user().userCheng);
    return std::find(owned.begin(), owned.end(), row.chid) != owned.end();
}

void ChengHaoManage::getChengList() {
    const User& user = client_.user();
    allCheng.clear();
    myChengNum = 0;
    for (const auto& [id, row] : client_.configData().cfg_chenghao) {
        TitleEntry entry{row, isMyCheng(row) ? 1 : 0};
        if (entry.myChen) ++myChengNum;
        // Marked after the count above, so myChengNum rests on the owned ids alone.
        if (row.chid == user.uCheng) entry.myChen = 2;
        allCheng.push_back(std::move(entry));
    }
    MAX_COUNT = static_cast<long long>(allCheng.size());
    // Worn first, then owned; higher grades first; equal ones by id.
    std::stable_sort(allCheng.begin(), allCheng.end(), [](const TitleEntry& a, const TitleEntry& b) {
        if (a.myChen != b.myChen) return a.myChen > b.myChen;
        if (a.row.type != b.row.type) return a.row.type > b.row.type;
        return a.row.chid < b.row.chid;
    });
}

void ChengHaoManage::initChengHaoView() {
    // Must come first: it sets the entries and both counts used below. With 40 titles and 3 owned,
    // the label reads "Title(s) claimed: 3 (37 left)".
    getChengList();
    lbl_myCheng_->setString(fmt::sprintf("Title(s) claimed: %d (%d left)", myChengNum, MAX_COUNT - myChengNum));
    list_cheng_->removeAllItems();
    // Cleared together with the rows. The entries share ownership of their boxes, so old ones
    // would live on and a stale tick could be sent by equipCheng.
    boxlist.clear();
    for (const TitleEntry& entry : allCheng) {
        UiDelegate item = loadRow(kItemLayout);
        setItemInfo(item, entry);
        list_cheng_->pushBackCustomItem(item.rootWidget());
    }
    list_cheng_->jumpToTop();
}

void ChengHaoManage::setItemInfo(UiDelegate& item, const TitleEntry& entry) {
    const User& user = client_.user();
    const User::ChengHao title = user.getChengHao(entry.row.chid);
    auto name = item.label("lbl_chenghao");
    name->setString(entry.row.name);
    name->setTextColor(title.color);
    client_.uiCommon().loadExternalTexture(item.image("img_chenghao"), title.badge);
    auto detail = item.label("lbl_detail");
    detail->setString(entry.row.tips);
    detail->setTextColor(user.getChengHaoTipsColor(entry.row.chid));
    auto box = item.checkBox("checkbox");
    auto notOwned = item.label("lbl_p");
    // Id 0 is the blank entry from onCheckRows and counts as not owned. Rows that are not owned
    // get no listener and no place in boxlist.
    const bool owned = entry.row.chid != 0 && isMyCheng(entry.row);
    notOwned->setVisible(!owned);
    UICommon::setVisible(box, owned);
    if (!owned) return;
    const bool worn = entry.row.chid == user.uCheng;
    box->setSelected(worn);
    // While a title is worn only its own box can be touched; with none worn (uCheng is 0) every
    // owned box can.
    setBoxUsable(*box, worn || user.uCheng == 0);
    box->addEventListener([this](engine::ui::CheckBox&, engine::ui::CheckBoxEventType e) {
        client_.guarded([this, e] {
            if (e == engine::ui::CheckBoxEventType::Selected)
                checkboxDisable();
            else
                checkboxEnable();
        });
    });
    boxlist.push_back({box, entry.row.chid});
}

void ChengHaoManage::checkboxEnable() {
    // Runs on an untick. The ticked box was the only one in use, so now all of them are free to
    // choose from.
    for (const auto& owned : boxlist) setBoxUsable(*owned.box, true);
}

void ChengHaoManage::checkboxDisable() {
    for (const auto& owned : boxlist)
        if (!owned.box->isSelected()) setBoxUsable(*owned.box, false);
}

void ChengHaoManage::equipCheng() {
    // Starts from 0, so committing with no box ticked sends 0, the same value uCheng has when no
    // title is worn.
    chid = 0;
    for (const auto& owned : boxlist)
        if (owned.box->isSelected()) chid = owned.chid;
    sendOk("setChenghao", json::array({chid}), [this](const json& reply) {
        // The worn id is taken from the reply, not from the id sent. The list is not rebuilt here,
        // so the rows keep their order.
        client_.user().uCheng = jint(at(reply, 2));
        client_.messageManager().show("Changed");
    });
}

}  // namespace game
