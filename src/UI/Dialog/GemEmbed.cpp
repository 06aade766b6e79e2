/*
 * Shows the sockets of one gear and sends the drill, embed and take-out requests. The dialog works
 * on its own copy, equip, and a tap is handled by the state that socketAt reads from that copy.
 * When the server accepts a request, the reply updates equip and the bag's item counts, and
 * stored() then writes the gear to the bag and redraws both views.
 */
#include "src/UI/Dialog/GemEmbed.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/Gem.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/GemSelect.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// The message in drill() spells this level out, so the two must change together.
constexpr long long kDrillLevel = 20;

struct AttributeLine {
    const char* prefix;
    engine::Color3B colour;
};
// The order matters: drawSocket() indexes this table with the jewel type minus 1, so type 1 is STR
// and type 4 is STA.
constexpr AttributeLine kLines[] = {
    {"STR +", {255, 0, 0}},
    {"DEX +", {0, 255, 33}},
    {"INT +", {0, 204, 255}},
    {"STA +", {255, 204, 0}},
};

}  // namespace

void GemEmbed::onCreate() {
    GearDialog::onCreate();
    title_ = ui.label("Label_53");
    tile_ = ui.image("item_img_main");
    // Sockets count from 1 in the panel names and for socketAt, but from 0 in the array: socket 1
    // is item_Panel_01 and sockets_[0].
    for (int i = 1; i <= kSockets; ++i) {
        auto panel = ui.layout(fmt::format("item_Panel_{:02d}", i));
        // Whatever the layout put in the panel is dropped, leaving the loaded socket place as its
        // sole child.
        panel->removeAllChildren();
        UiDelegate place = loadRow(kSocketLayout);
        panel->addChild(place.nativeUI);
        Socket& s = sockets_[i - 1];
        s.tap = place.image("item_img_0");
        s.item = place.image("item");
        s.select = place.image("Image_select");
        s.noSock = place.image("Image_noSock");
        s.name = place.label("ug_name");
        s.add = place.label("lbl_add");
        // The number is captured by value because the loop variable is gone by the time of a tap.
        onClick(s.tap, [this, i] { tapSocket(i); });
    }
    onClick("btn_do", [this] { takeOut(); }, "coin");
    onClick("btn_help", [this] {
        client_.dialogManager().showSubDialog<HelpDialog>(ui.nativeUI, HelpText::helpGemEmbed());
    });
}

void GemEmbed::onShow(const GearRecord& gear) {
    // The base stores the gear in equip, which draw() reads, so this call has to come first.
    GearDialog::onShow(gear);
    draw();
}

void GemEmbed::draw() {
    const EquipRow* row = findRow(client_.configData().cfg_equip, equip.ceid);
    // The title shows the level rounded down to a multiple of 5, but at least 1: level 37 gives 37
    // / 5 * 5 = 35, and level 3 gives 0, raised to 1.
    const long long level = std::max(1LL, equip.lv / 5 * 5);
    std::string title = fmt::sprintf("Lv %d %s", level, row ? row->ename : std::string());
    if (equip.uplv > 0) title = fmt::sprintf("%s +%d", title, equip.uplv);
    title_->setString(title);
    client_.uiCommon().setEquipImg(tile_, &equip);
    for (int i = 1; i <= kSockets; ++i) drawSocket(i);
}

void GemEmbed::drawSocket(int i) {
    Socket& s = sockets_[i - 1];
    const SocketView view = socketAt(equip, i);
    const GemRow* gem = view.state == SocketState::Holding ? findRow(client_.configData().cfg_gem, view.gem) : nullptr;
    s.select->setVisible(view.state == SocketState::Empty);
    s.noSock->setVisible(view.state == SocketState::Undrilled);
    s.item->setVisible(view.state == SocketState::Holding);
    s.add->setVisible(view.state == SocketState::Holding);
    // The same label carries the jewel's name or the word "Drill", so an empty socket alone hides
    // it.
    s.name->setVisible(view.state != SocketState::Empty);
    switch (view.state) {
        case SocketState::Empty:
            break;
        case SocketState::Holding: {
            // A jewel without a table row takes its type from the hundreds of its id: 312 / 100 is
            // 3, the INT line. Its value then reads 0 and its name stays blank. The clamp keeps an
            // unexpected type from indexing outside the four lines.
            const long long type = gem ? gem->type : view.gem / 100;
            const AttributeLine& line = kLines[std::clamp(type, 1LL, 4LL) - 1];
            s.add->setString(line.prefix + numText(gem ? gem->value : 0));
            s.add->setTextColor(line.colour);
            s.name->setString(gem ? gem->name : "");
            s.name->setTextColor(line.colour);
            client_.uiCommon().setItemImg(s.tap, view.gem, 0, false);
            break;
        }
        case SocketState::Undrilled:
            s.name->setString("Drill");
            s.name->setTextColor(UICommon::White);
            break;
    }
}

void GemEmbed::tapSocket(int i) {
    switch (socketAt(equip, i).state) {
        case SocketState::Empty:
            // The socket number goes no further than this tap: the embed request names the gear
            // and the jewel, and the new gear record comes from the reply.
            client_.dialogManager().showSubDialog<GemSelect>(ui.nativeUI, isJewel,
                                                             [this](long long gem) { embed(gem); });
            return;
        // A set jewel has no action of its own; takeOut() removes them all together.
        case SocketState::Holding:
            return;
        case SocketState::Undrilled:
            drill(i);
            return;
    }
}

void GemEmbed::drill(int i) {
    if (client_.user().ulv < kDrillLevel) {
        client_.messageManager().show("Unlocks at Lv.20");
        return;
    }
    // Sockets open in order, so the next one is the count of drilled sockets plus 1. With one
    // drilled, next is 2, and a tap on socket 4 asks for socket 2 first.
    const long long next = equip.sock + 1;
    std::string text;
    if (i > next) {
        text = fmt::sprintf("Please drill the %d socket.", next);
    } else if (next == 1) {
        text = fmt::sprintf("Drilling costs %d Gold.", drillCoin(equip));
    } else {
        const ItemRow* item = findRow(client_.configData().cfg_item, drillItem(static_cast<int>(next)));
        text = fmt::sprintf("Drilling costs a %s.", item ? item->name : std::string());
    }
    client_.alertManager().yesno("Drilling", {RTE(text, 25, UICommon::White)}, [this, i, next] {
        // The box also serves as the notice to drill an earlier socket; confirming that notice
        // sends nothing.
        if (i != next) return;
        sendOk("openSock", json::array({equip.eid}), [this](const json& payload) {
            // The reply gives the new socket count in field 2 and a list of item changes in field
            // 3. Only that list is booked, so the price quoted in the question is not subtracted
            // separately.
            equip.sock = jint(at(payload, 2));
            const json& changes = at(payload, 3);
            for (std::size_t k = 1; k <= count(changes); ++k) {
                const RewardEntry entry = RewardEntry::from(at(changes, k));
                client_.bagUI().addItem(entry.itemid, entry.count);
            }
            stored();
        });
    });
}

void GemEmbed::embed(long long gem) {
    sendOk("onGem", json::array({equip.eid, gem}), [this, gem](const json& payload) {
        take(at(payload, 2));
        client_.bagUI().reduceItem(gem, 1);
        stored();
    });
}

void GemEmbed::takeOut() {
    // The jewels come back as the gear held them when the request went out.
    const std::vector<long long> held = gemIds(equip.gemstr);
    // This uses send rather than sendOk and checks the status itself: a first field other than 1
    // is a refusal, whose second field may hold a message. Nothing is booked in that case.
    send("offGem", json::array({equip.eid}), [this, held](const json& reply) {
        if (jint(at(reply, 1)) != 1) {
            if (const std::string message = jstr(at(reply, 2)); !message.empty())
                client_.messageManager().show(message);
            return;
        }
        // Zero entries in the list stand for no jewel and return nothing to the bag.
        for (long long gem : held)
            if (gem != 0) client_.bagUI().addItem(gem, 1);
        take(at(reply, 2));
        stored();
    });
}

void GemEmbed::take(const json& record) {
    GearRecord gear = GearRecord::from(record);
    // A reply without this gear's record keeps the gear as it was rather than storing a blank one.
    if (gear.eid != equip.eid) {
        cclog("GemEmbed: the reply holds no record of gear %d", equip.eid);
        return;
    }
    equip = std::move(gear);
}

void GemEmbed::stored() {
    BagUI& bag = client_.bagUI();
    bag.setNeedRefresh();
    // The changed gear goes into the bag before refreshUI, so the redraw can pick it up.
    bag.updateEquip(equip, true);
    bag.refreshUI();
    draw();
}

}  // namespace game
