#include "src/UI/BagUI.h"

#include <algorithm>

#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"

namespace game {

namespace {

constexpr long long kGold = 1;
constexpr long long kGems = 2;
constexpr long long kEssence = 3;
constexpr long long kExp = 5;
constexpr long long kGear = 6;
constexpr long long kDust = 10;
constexpr long long kSmeltPoints = 18;
constexpr long long kRuneType = 3;
constexpr long long kTimedType = 4;
constexpr const char* kRuneGuide = "skillupgradeBag";
constexpr const char* kMeltGuide = "melt";

}  // namespace

BagUI::BagUI(Client& client) : Screen(client, kName, kLayout) {}

void BagUI::onCreate() {
    for (const char* tab : {"btn_equip", "btn_item", "btn_fuwen", "btn_buff"}) ui.button(tab);
    auto items = ui.widget("btn_item");
    guideMarkers.bind({{"item", items}, {"skillupgradeBag", items}});
    ui.widget("bag_capacity");
}

void BagUI::getBag() {
    client_.sendCommand("getBag", [this](const json& payload) { onBag(payload); });
}

void BagUI::onBag(const json& payload) {
    BagReply reply = BagReply::from(payload);
    auto& user = client_.user();
    // A list the reply lacks leaves what the store holds of it.
    if (reply.equips) {
        // A record without an id cannot be told apart from the others.
        std::erase_if(*reply.equips, [](const GearRecord& g) { return g.eid <= 0; });
        for (const auto& g : *reply.equips) {
            if (g.euser == 1)
                user.userEquip[g.etype] = g.eid;
            else if (g.euser != 0)
                user.userPartnerEquip[g.euser][g.etype] = g.eid;
        }
        for (auto& g : *reply.equips) addEquipToBag(std::move(g), false);
    } else {
        cclog("getBag: the reply has no gear list");
    }
    if (reply.items)
        for (const auto& item : *reply.items) user.userItems[item.itemid] = std::max(0.0, item.count);
    if (reply.timeItems) user.userTimeItems = std::move(*reply.timeItems);
}

void BagUI::addItem(long long itemid, double count) {
    if (itemid == kGear) {
        cclog("addItem: item 6 needs a gear record");
        return;
    }
    if (itemid <= 0) return;
    const ItemRow* row = findRow(client_.configData().cfg_item, itemid);
    if (row && row->type == kRuneType) runeGuide();
    auto& game = client_.gameUI();
    switch (itemid) {
        case kGold:
            game.addUserCoin(count);
            return;
        case kGems:
            game.addUserUg(count);
            return;
        case kExp:
            game.addUserExp(count);
            return;
        case kSmeltPoints:
            // Never stored: the smelting dialog fetches its own.
            EquipRonglian::markStale(client_);
            return;
        default:
            break;
    }
    if (!row) {
        cclog("addItem: item %d has no row in the item table", itemid);
        return;
    }
    // Timed items are only as fresh as the last fetch of their list.
    if (row->type == kTimedType) return;
    double& held = client_.user().userItems[itemid];
    held = std::max(0.0, held + count);
}

void BagUI::addItem(long long itemid, const GearRecord& gear) {
    if (itemid != kGear) {
        cclog("addItem: item %d takes a count, not a gear record", itemid);
        return;
    }
    addEquipToBag(gear, true);
}

void BagUI::reduceItem(long long itemid, double count) { addItem(itemid, -count); }

void BagUI::reduceItem(long long itemid, const GearRecord& gear) {
    if (itemid != kGear) return;
    removeEquipFromBag(gear.eid);
}

void BagUI::addItemArr(const std::vector<RewardEntry>& list, bool show) {
    const auto& cfg = client_.configData();
    for (const auto& entry : list) {
        if (entry.itemid == kGear)
            addItem(entry.itemid, entry.gear);
        else
            addItem(entry.itemid, entry.count);
        setNeedRefresh();
        if (!show) continue;
        if (entry.itemid == kGear) {
            const GearRecord& g = entry.gear;
            std::string grade = User::starToText(g.star);
            engine::Color3B color = User::starToColor(g.star);
            if (g.advp > 1000) {
                grade = "Twin Attribute Artifact";
                color = User::starToColor(5);
            } else if (g.advp > 0) {
                grade = "Artifact";
                color = User::starToColor(5);
            }
            auto slot = cfg.cfg_equip_etype2.find(static_cast<int>(g.etype));
            std::string slotName = slot == cfg.cfg_equip_etype2.end() ? "" : slot->second;
            client_.messageManager().show(
                "You got: Lv." + numText(static_cast<double>(g.lv - g.lv % 5)) + " " + grade + slotName, color);
        } else {
            const ItemRow* row = findRow(cfg.cfg_item, entry.itemid);
            client_.messageManager().show("You got: " + (row ? row->name : std::string()) + "*" + numText(entry.count));
        }
    }
}

void BagUI::addTimeItem(long long itemid, long long endts, long long change) {
    for (auto& t : client_.user().userTimeItems)
        if (t.itemid == itemid && t.endts == endts) t.count = std::max(0LL, t.count + change);
}

long long BagUI::getItemCount(long long itemid) const {
    const ItemRow* row = findRow(client_.configData().cfg_item, itemid);
    if (!row) return 0;
    const auto& user = client_.user();
    if (row->type == kTimedType) {
        long long sum = 0;
        for (const auto& t : user.userTimeItems)
            if (t.itemid == itemid) sum += t.count;
        return sum;
    }
    auto it = user.userItems.find(itemid);
    double held = it == user.userItems.end() ? 0 : it->second;
    if (itemid == kEssence) held += user.s1;
    return whole(held);
}

void BagUI::addEquipToBag(GearRecord gear, bool isNew) {
    if (gear.eid <= 0) {
        cclog("gear record without an id not stored");
        return;
    }
    setNeedRefresh();
    auto& user = client_.user();
    const EquipRow* tmpl = findRow(client_.configData().cfg_equip, gear.ceid);
    gear.ename = tmpl ? tmpl->ename : "";
    if (gear.lv >= 30 && gear.star == 4) {
        meltEquip = 1;
        // Smeltable gear leads to the smithing guide while it is unseen.
        auto guide = user.guide.find(kMeltGuide);
        if (guide != user.guide.end() && guide->second < 1)
            if (MainBtn* bar = client_.gameUI().mainBtn()) bar->setGuideIcon(kMeltGuide);
    }

    // A record already held under this eid is replaced: it leaves the count first.
    auto held = user.userEquips.find(gear.eid);
    if (held != user.userEquips.end() && !User::isEquiped(held->second)) bagNum = std::max(0LL, bagNum - 1);

    user.updateEquipInfo(gear);
    const bool inBag = !User::isEquiped(gear);
    GearRecord& stored = user.userEquips[gear.eid] = std::move(gear);
    MainBtn* bar = client_.gameUI().mainBtn();
    if (isNew && bar) bar->addNewEquipNum(1);
    if (isNew && inBag) betterGearTip(stored);
    if (inBag) {
        ++bagNum;
        // The bag has just filled up.
        if (bagNum == user.bag && bar) bar->checkMaxBag();
    }
}

void BagUI::removeEquipFromBag(long long eid) {
    setNeedRefresh();
    auto& equips = client_.user().userEquips;
    auto it = equips.find(eid);
    if (it == equips.end()) return;
    bool inBag = !User::isEquiped(it->second);
    equips.erase(it);
    BagSelect::dropRow(client_, eid);
    if (!inBag) return;
    bagNum = std::max(0LL, bagNum - 1);
    // A full bag has just room again.
    if (bagNum == client_.user().bag - 1)
        if (MainBtn* bar = client_.gameUI().mainBtn()) bar->checkMaxBag();
}

void BagUI::updateEquip(GearRecord gear, bool showChange) {
    setNeedRefresh();
    auto& user = client_.user();
    auto it = user.userEquips.find(gear.eid);
    if (it == user.userEquips.end()) return;
    gear.ename = it->second.ename;
    if (const EquipRow* tmpl = findRow(client_.configData().cfg_equip, gear.ceid)) gear.ename = tmpl->ename;
    user.updateEquipInfo(gear);
    it->second = std::move(gear);
    const GearRecord& stored = it->second;
    // Worn gear goes to its wearer again, so that the server's totals follow the change.
    if (stored.euser == 1) {
        client_.equipUI().doEquip(stored, showChange);
        return;
    }
    if (User::isEquipedByPartner(stored)) {
        if (PartnerUI* heroes = client_.gameUI().findScreen<PartnerUI>()) heroes->doEquip(stored, showChange);
        return;
    }
    if (User::isEquiped(stored)) return;
    playerGearTip(stored);
    // The record was taken out and put back: the badge is checked as the count passes the capacity.
    if (bagNum == user.bag)
        if (MainBtn* bar = client_.gameUI().mainBtn()) bar->checkMaxBag();
}

void BagUI::runeGuide() {
    MainBtn* bar = client_.gameUI().mainBtn();
    if (!bar || !bar->checkGuideIcon(kRuneGuide)) return;
    bar->removeGuideIcon(kRuneGuide);
    client_.user().showGuide(kRuneGuide);
}

void BagUI::doSellEquip(const GearRecord& gear) {
    client_.sendCommand(
        "sellEquip",
        [this, eid = gear.eid](const json& payload) {
            if (jint(at(payload, 1)) != 1) {
                client_.messageManager().show("Failed!" + jstr(at(payload, 2)));
                return;
            }
            const GearSaleRecord sale = GearSaleRecord::from(payload);
            std::string got = "You got: " + numText(sale.gold) + "Gold";
            if (sale.essence > 0) got += numText(sale.essence) + "Essence";
            if (sale.dust > 0) got += numText(sale.dust) + "Dust";
            client_.messageManager().show(got);
            removeEquipFromBag(eid);
            client_.gameUI().addUserCoin(sale.gold);
            client_.gameUI().addUserJinghua(sale.essence);
            addItem(kDust, sale.dust);
            setNeedRefresh();
        },
        json::array({gear.eid}));
}

void BagUI::betterGearTip(const GearRecord& gear) {
    if (!playerGearTip(gear)) heroGearTip(gear);
}

bool BagUI::playerGearTip(const GearRecord& gear) {
    const auto& user = client_.user();
    if (!User::isJobFit(gear, user.ujob)) return false;
    auto worn = user.userEquip.find(gear.etype);
    if (worn != user.userEquip.end() && worn->second != 0) {
        auto current = user.userEquips.find(worn->second);
        if (current != user.userEquips.end() && !user.equipCompare(gear, current->second)) return false;
    }
    client_.equipUI().showNewEquipTips(gear.etype);
    return true;
}

void BagUI::heroGearTip(const GearRecord& gear) {
    if (std::find(PartnerUI::etypelist.begin(), PartnerUI::etypelist.end(), gear.etype) == PartnerUI::etypelist.end())
        return;
    PartnerUI* heroes = client_.gameUI().findScreen<PartnerUI>();
    PartnerRecord* hero = heroes ? heroes->curPartner() : nullptr;
    if (!hero) return;
    auto job = heroes->getCurpartnerJob();
    if (!job || !PartnerUI::isJobFit(gear, *job)) return;
    const GearRecord* current = heroes->partnerEquip(hero->partnerid, gear.etype);
    if (!current || heroes->equipCompare(gear, *current)) heroes->showPartnerNewEquipTips(gear.etype);
}

long long BagUI::countUnworn() const {
    long long n = 0;
    for (const auto& [eid, g] : client_.user().userEquips)
        if (!User::isEquiped(g)) ++n;
    return n;
}

}  // namespace game
