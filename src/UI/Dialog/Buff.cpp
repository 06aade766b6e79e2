/*
 * Lists buffs as rows, each built from a layout of its own with a coloured description, an icon
 * and the time left. Each show replaces all rows from the list it is given. The times are written
 * once, when the rows are built, and are not counted down afterwards.
 */
#include "src/UI/Dialog/Buff.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/UICommon.h"

namespace game {

namespace {
constexpr float kRowGap = 3;
constexpr float kBottomMargin = 5;
constexpr int kTextSize = 20;
}  // namespace

void Buff::onCreate() {
    list_ = ui.listView("buff_list");
    list_->setItemsMargin(kRowGap);
    onClick("btn_close", [this] { close(); });
    onClick("btn_close1", [this] { close(); });
    // Half of the height beyond 960 goes under the bottom panel: a window 1136 high gives 176
    // extra and a margin of 5 + 88 = 93. Windows of 960 or less keep the plain 5.
    float extra = std::max(0.0f, client_.engine().director().getWinSize().height - 960);
    auto bottom = ui.widget("pnl_bottom");
    engine::ui::Margin m = bottom->getLayoutMargin();
    m.bottom = kBottomMargin + extra / 2;
    bottom->setLayoutMargin(m);
}

void Buff::onShow(const std::optional<std::vector<BuffRecord>>& list) {
    if (!list) {
        close();
        return;
    }
    buffs = *list;
    // Read once, so that all rows measure their time left from the same moment.
    const double now = serverNow(client_);
    list_->removeAllItems();
    for (const BuffRecord& b : buffs) list_->pushBackCustomItem(newRow(b, now));
    list_->refreshView();
}

std::shared_ptr<engine::ui::Widget> Buff::newRow(const BuffRecord& buff, double serverNow) {
    UiDelegate item = loadRow(kItemLayout);
    RichElements runs;
    if (buff.isSet()) runs.push_back(RTE("(Set)", kTextSize, UICommon::OrangeE));
    runs.push_back(RTE(buff.name + "-", kTextSize, UICommon::PurpleE));
    // A prop without a row is listed without its name.
    if (const PropRow* prop = findRow(client_.configData().cfg_equip_prop, buff.bpvalue))
        runs.push_back(RTE(prop->name, kTextSize, UICommon::GreenE));
    // The value is held in hundredths of a percent: 1500 shows as +15%.
    runs.push_back(RTE(fmt::sprintf("+%d%%", whole(buff.bvalue / 100)), kTextSize, UICommon::GreenE));
    client_.uiCommon().createRichText(item.layout("pnl_info"), runs);
    // Without an image name the icon stays as the layout has it.
    if (!buff.imgs.empty()) client_.uiCommon().loadExternalTexture(item.image("img_icon"), buff.imgs);
    auto time = item.label("lbl_time");
    time->setTextColor({UICommon::BlueE.r, UICommon::BlueE.g, UICommon::BlueE.b, 255});
    time->setString("Left Time:" + UICommon::timeFormatMin(buff.endts - serverNow));
    return item.rootWidget();
}

}  // namespace game
