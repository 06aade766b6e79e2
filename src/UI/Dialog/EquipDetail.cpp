/*
 * Shows one gear with its description and the buttons for what can be done with it, and closes
 * before another operation's dialog opens. Both onShow forms lead to show, which copies the gear
 * into equip, picks the buttons and sizes the frame to the text; a gear shown with others is
 * read-only. The click handlers work on equip, and unlocked() holds back selling and the operation
 * dialogs for a locked gear. onCreate must run first, as it records the layout's heights and the
 * button places that the later steps start from.
 */
#include "src/UI/Dialog/EquipDetail.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "src/Client.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipChuancheng.h"
#include "src/UI/Dialog/EquipEnchant.h"
#include "src/UI/Dialog/EquipMelt.h"
#include "src/UI/Dialog/EquipQianghua.h"
#include "src/UI/Dialog/EquipTunshi.h"
#include "src/UI/Dialog/EquipXilian.h"
#include "src/UI/Dialog/GemEmbed.h"
#include "src/UI/DialogManager.h"
#include "src/UI/EquipUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr long long kEnchantLevel = 30;
constexpr long long kMeltLevel = 30;
constexpr long long kOrange = 4;
constexpr long long kGemLevel = 10;
constexpr long long kRerollStar = 2;
// A description up to this tall fits the standard dialog; a taller one makes
// the dialog grow by its excess over kGrowthBase.
constexpr float kStandardText = 550;
constexpr float kGrowthBase = 460;
// The frame never grows past the window, less this margin; beyond it the description scrolls.
constexpr float kWindowMargin = 20;
constexpr const char* kEnchantGuide = "enchant";
constexpr const char* kMeltGuide = "melt";

// star must equal kOrange, not just reach it: lv 30 with star 4 passes, lv 30 with star 5 does
// not. The button, its guide marker and melt() share this test.
bool meltable(const GearRecord& g) { return g.lv >= kMeltLevel && g.star == kOrange; }

long long guideValue(const User& user, const char* id) {
    auto it = user.guide.find(id);
    return it == user.guide.end() ? 0 : it->second;
}

}  // namespace

void EquipDetail::onCreate() {
    frame_ = ui.layout("pnl_frame");
    scroll_ = ui.scrollView("scv_equip_props");
    props_ = ui.layout("pnl_equip_props");
    item_img_ = ui.image("item_img");
    img_type_ = ui.image("img_type");
    btn_sell_ = ui.button("btn_sell");
    btn_lock_ = ui.button("btn_lock");
    btn_enchant_ = ui.button("btn_enchant");
    btn_melt_ = ui.button("btn_melt");
    // Taken from the layout before any growth. fitDescription starts from these on each show, so a
    // tall gear shown earlier does not leave the frame larger for the next.
    frameHeight_ = frame_->getContentSize().height;
    scrollHeight_ = scroll_->getContentSize().height;
    buttons_.clear();
    places_.clear();
    // The order here must match the shown array in showButtons, which pairs flags and buttons by
    // index.
    for (const char* name : {"btn_change", "btn_sell", "btn_up", "btn_lock", "btn_gem", "btn_xilian", "btn_enchant",
                             "btn_melt", "btn_sq_up", "btn_sq_pass"}) {
        auto button = ui.button(name);
        buttons_.push_back(button);
        places_.push_back(button->getPosition());
    }
    guideMarkers.bind({{kEnchantGuide, btn_enchant_}, {kMeltGuide, btn_melt_}});

    onClick("btn_close", [this] { closeThen(doSetEquipLock); });
    onClick(ui.widget("pnl_back"), [this] { closeThen(doSetEquipLock); });
    onClick("btn_change", [this] { closeThen(doSetEquipCallback); });
    onClick(
        btn_sell_, [this] { User::isEquiped(equip) ? takeOff() : sell(); }, "0");
    onClick("btn_up", [this] { operate<EquipQianghua>(); });
    onClick("btn_gem", [this] { operate<GemEmbed>(); });
    onClick("btn_xilian", [this] { operate<EquipXilian>(); });
    onClick(btn_enchant_, [this] { enchant(); });
    onClick(btn_melt_, [this] { melt(); });
    // The lock is checked before the artifact test, so a locked gear gets only the lock message.
    onClick("btn_sq_up", [this] {
        if (!unlocked()) return;
        if (User::isAdvEquip(equip))
            operate<EquipTunshi>();
        else
            client_.messageManager().show("Only artifacts can devour other artifacts!");
    });
    onClick("btn_sq_pass", [this] {
        if (!unlocked()) return;
        if (User::isAdvEquip(equip))
            operate<EquipChuancheng>();
        else
            client_.messageManager().show("Only Artifacts are heritable.");
    });
    onClick(btn_lock_, [this] { lock(); });
}

void EquipDetail::onShow(const GearRecord& gear) { show(gear, nullptr); }

void EquipDetail::onShow(const GearRecord& gear, const std::map<long long, GearRecord>& otherEquips, long long senior) {
    GearRecord theirs = gear;
    // A suit piece is named by its owner's class.
    theirs.senior = senior;
    show(theirs, &otherEquips);
}

void EquipDetail::show(const GearRecord& gear, const std::map<long long, GearRecord>* others) {
    // Both callbacks are dropped on each show, so an opener has to set them after the show, not
    // before.
    doSetEquipCallback = nullptr;
    doSetEquipLock = nullptr;
    equip = gear;
    readOnly_ = others != nullptr;
    const User& user = client_.user();
    auto& common = client_.uiCommon();
    common.setEquipImg(item_img_, &equip);
    common.loadExternalTexture(img_type_, fmt::format("res/ui/icon/title_{:02d}.png", equip.etype));
    showButtons();
    if (readOnly_) {
        guideMarkers.remove(kEnchantGuide);
        guideMarkers.remove(kMeltGuide);
    } else {
        if (user.ulv >= kEnchantLevel && guideValue(user, kEnchantGuide) < 1) guideMarkers.set(kEnchantGuide);
        if (meltable(equip) && guideValue(user, kMeltGuide) < 1) guideMarkers.set(kMeltGuide);
    }
    fitDescription(others);
}

// For an own, unworn, non-suit gear of lv 5 and star 1 and a player below level 30, btn_sell,
// btn_up, btn_lock, btn_sq_up and btn_sq_pass remain and take places 0 to 4.
void EquipDetail::showButtons() {
    const User& user = client_.user();
    const bool worn = User::isEquiped(equip);
    const bool shown[] = {
        worn,                                                // btn_change
        true,                                                // btn_sell
        true,                                                // btn_up
        true,                                                // btn_lock
        equip.lv >= kGemLevel,                               // btn_gem
        equip.star >= kRerollStar && equip.lv >= kGemLevel,  // btn_xilian
        user.ulv >= kEnchantLevel,                           // btn_enchant
        meltable(equip),                                     // btn_melt
        !User::isSuitEquip(equip),                           // btn_sq_up
        !User::isSuitEquip(equip),                           // btn_sq_pass
    };
    // The shown buttons fill the places in order, so that no gap stands between them.
    std::size_t place = 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const bool visible = shown[i] && !readOnly_;
        UICommon::setVisible(buttons_[i], visible);
        if (visible) buttons_[i]->setPosition(places_[place++]);
    }
    btn_sell_->setTitleText(worn ? "Unequip" : "Sell ");
    drawLock();
}

void EquipDetail::drawLock() {
    const bool locked = User::isLocked(equip);
    btn_lock_->setTitleText(locked ? "Unlock" : "Lock");
    client_.uiCommon().loadExternalTextureNormal(btn_lock_,
                                                 locked ? "res/ui/button/btn_102.png" : "res/ui/button/btn_104.png");
}

void EquipDetail::fitDescription(const std::map<long long, GearRecord>* others) {
    const User& user = client_.user();
    // The artifact activation lines count only for the outfit the gear is part of.
    std::optional<long long> lowest;
    // With others the value comes from their outfit, with euser 1 from the player's own; otherwise
    // lowest stays empty.
    if (others)
        lowest = user.getEquipMinUpLvPvp(*others);
    else if (equip.euser == 1)
        lowest = user.getEquipMinUpLv();
    const float width = props_->getContentSize().width;
    // Lays the text out at a given height and returns the size it took. The first call below
    // measures at the layout's height; a second follows only for a tall text.
    auto write = [&](float height) {
        props_->setContentSize({width, height});
        scroll_->setInnerContainerSize({width, height});
        return client_.uiCommon().showEquipDetails(props_, equip, lowest, true, false, 1, others);
    };
    const float text = write(scrollHeight_).height;
    float frame = frameHeight_;
    float visible = scrollHeight_;
    if (text > kStandardText) {
        // The max keeps room from going negative when the frame already fills the window. With a
        // frame of 700 in a window of 800, room is 80: a text of 600 asks for 600 - 460 = 140 and
        // gets 80. In a window of 900 room is 180 and it gets the full 140.
        const float room = std::max(0.0f, ui.nativeUI->getContentSize().height - kWindowMargin - frameHeight_);
        const float growth = std::min(text - kGrowthBase, room);
        frame += growth;
        visible += growth;
    }
    frame_->setContentSize({frame_->getContentSize().width, frame});
    scroll_->setContentSize({scroll_->getContentSize().width, visible});
    // The text is written from the panel's top, so the panel takes its final height first.
    if (text > kStandardText) write(std::max(visible, text));
    scroll_->jumpToTop();
}

void EquipDetail::closeThen(const Callback& callback) {
    // The callback may open this dialog again, which replaces both callbacks.
    Callback keep = callback;
    close();
    // An unset callback makes this a plain close.
    if (keep) keep(equip);
}

bool EquipDetail::unlocked() {
    if (!User::isLocked(equip)) return true;
    client_.messageManager().show("Gear locked.");
    return false;
}

// The gear is copied before close(), so what the next dialog receives does not depend on what
// closing does to equip.
template <class T>
void EquipDetail::operate() {
    if (!unlocked()) return;
    GearRecord gear = equip;
    close();
    client_.dialogManager().showDialog<T>(gear);
}

void EquipDetail::sell() {
    if (!unlocked()) return;
    playEffectSound(client_, "coin");
    GearRecord gear = equip;
    close();
    // Star 3 and below go to the bag at once; from star 4 on the player is asked. This dialog is
    // already closed then, so a no does not bring it back, and the question keeps its own copy of
    // the gear.
    if (gear.star < kOrange) {
        client_.bagUI().doSellEquip(gear);
        return;
    }
    client_.alertManager().yesno("Sell ", {RTE("Are you sure the sell the orange gear?", 25, UICommon::White)},
                                 [this, gear] { client_.bagUI().doSellEquip(gear); });
}

void EquipDetail::takeOff() {
    GearRecord off;
    off.etype = equip.etype;
    if (User::isEquipedByPartner(equip)) {
        cclog("hero gear %d: the hero roster takes it off", equip.eid);
    } else {
        client_.equipUI().doEquip(off, true);
        // The gear taken off may suit the hero better.
        GearRecord taken = equip;
        // equip still records its wearer, so the copy is marked as unworn before it goes to the
        // bag.
        taken.euser = 0;
        client_.bagUI().partnerGearTip(taken);
    }
    playEffectSound(client_, "changequip");
    close();
}

void EquipDetail::enchant() {
    if (client_.user().ulv < kEnchantLevel) {
        client_.messageManager().show("Enchanting is available at Lv30");
        return;
    }
    // A click while the marker stands only clears it and shows the guide; the next click goes on
    // to operate, where the lock is checked.
    if (guideMarkers.has(kEnchantGuide)) {
        guideMarkers.remove(kEnchantGuide);
        client_.user().showGuide(kEnchantGuide);
        return;
    }
    operate<EquipEnchant>();
}

void EquipDetail::melt() {
    // Here the gear's own level counts, not the player's as in enchant.
    if (!meltable(equip)) {
        client_.messageManager().show("Unlocks for orange gears of Lv30 and above");
        return;
    }
    if (guideMarkers.has(kMeltGuide)) {
        guideMarkers.remove(kMeltGuide);
        client_.user().showGuide(kMeltGuide);
        return;
    }
    operate<EquipMelt>();
}

void EquipDetail::lock() {
    // The request names only the gear, and the new state is read from the answer instead of being
    // flipped here. eid is captured because the dialog may show another gear by then.
    sendOk("lockEquip", json::array({equip.eid}), [this, eid = equip.eid](const json& payload) {
        client_.messageManager().show(jstr(at(payload, 2)));
        const long long locked = jint(at(payload, 3));
        // The record the bag holds carries the lock; the bag's tile follows when its close callback stores it.
        auto& equips = client_.user().userEquips;
        if (auto stored = equips.find(eid); stored != equips.end()) stored->second.lock = locked;
        // If the request was for eid 7 and the dialog now shows 9, the stored record of 7 is
        // updated and the view is left alone.
        if (equip.eid != eid) return;
        equip.lock = locked;
        client_.uiCommon().setEquipImg(item_img_, &equip);
        drawLock();
    });
}

}  // namespace game
