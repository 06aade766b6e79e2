/*
 * Keeps the player's gear, items and timed items in the user record and shows them as a tabbed
 * grid, five tiles to a row. Server replies and rewards go into the record through the add, update
 * and remove methods, which mark the grid as stale; refreshUI rebuilds it when it is marked and
 * the layout exists, taking the tiles from the builder of the current tab and handing them to
 * place. bagNum is a running count of unworn gear that drives the full-bag badge, so code that
 * adds or removes gear has to go through these methods. Gear tiles are cached by gear id across
 * rebuilds; item tiles are made anew.
 */
#include "src/UI/BagUI.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/BagFilter.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/BagSellMul.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/DialogManager.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MainUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// These are item ids. addItem passes 1, 2, 5 and 18 on instead of storing them in userItems, 6
// stands for gear and comes with a record instead of a count, and 3 and 10 are stored like
// ordinary items.
constexpr long long kGold = 1;
constexpr long long kGems = 2;
constexpr long long kEssence = 3;
constexpr long long kExp = 5;
constexpr long long kGear = 6;
constexpr long long kDust = 10;
constexpr long long kSmeltPoints = 18;
// These two are values of an item row's type, not item ids, although 3 is also the id of essence.
constexpr long long kRuneType = 3;
constexpr long long kTimedType = 4;
constexpr const char* kRuneGuide = "skillupgradeBag";
constexpr const char* kMeltGuide = "melt";
constexpr const char* kTabOn = "res/ui/button/btn_105.png";
constexpr const char* kTabOff = "res/ui/button/btn_106.png";
constexpr engine::Color3B kTabOnTitle{60, 40, 20};
constexpr int kPerRow = 5;
// Marks the gear tiles in the grid, which outlive a rebuild.
constexpr int kGearTileTag = 4101;
// Slots are bought 10 at a time up to this capacity.
constexpr long long kMaxBag = 200;

}  // namespace

BagUI::BagUI(Client& client) : Screen(client, kName, kLayout) {}

// Collects the widgets and wires the buttons, then opens the gear tab. showTab comes last because
// it uses the tabs, the grid and the gearOnly_ list filled above.
void BagUI::onCreate() {
    tabs_.clear();
    // The tab constants index this list, so the names must stay in the order gear, items, runes,
    // buffs.
    for (const char* tab : {"btn_equip", "btn_item", "btn_fuwen", "btn_buff"}) tabs_.push_back(ui.button(tab));
    for (int tab = kGearTab; tab <= kBuffsTab; ++tab) onClick(tabs_[tab], [this, tab] { showTab(tab); });
    auto items = ui.widget("btn_item");
    // Both guide names are bound to the item tab's button, since the rune guide has no marker of
    // its own.
    guideMarkers.bind({{"item", items}, {"skillupgradeBag", items}});
    grid_ = ui.scrollView("scv_equipList");
    capacity_ = ui.label("bag_capacity");
    capacityBack_ = ui.widget("bag_capacity_back");
    filterLabel_ = ui.label("lbl_filtername");
    gearOnly_ = {ui.widget("btn_ronglian"), ui.widget("btn_filter"), ui.widget("btn_sellmul"), filterLabel_};
    onClick("btn_filter", [this] { client_.dialogManager().showDialog<BagFilter>(); });
    onClick("btn_sellmul", [this] { client_.dialogManager().showDialog<BagSellMul>(); });
    onClick("btn_ronglian", [this] { smelt(); });
    onClick("btn_buycap", [this] { buyCap(); });
    // Each stay in the game starts on all unworn gear.
    mode = kGearTab;
    filterFunc = allUnworn;
    filterName = "All";
    filterLabel_->setString(filterName);
    showTab(mode);
}

// Lets go of every node taken from the layout. The cached tiles must go as well, so that the next
// layout gets new ones. The stored gear and bagNum are left alone, as they live longer than the
// screen.
void BagUI::onReleaseTree() {
    tiles_.clear();
    placed_.clear();
    grid_.reset();
    capacity_.reset();
    filterLabel_.reset();
    capacityBack_.reset();
    tabs_.clear();
    gearOnly_.clear();
}

// Runs both tile builders on the tile layout, with a blank gear record and with one essence, and
// puts neither result in the grid or the cache.
void BagUI::onCheckRows() {
    UiDelegate tile = loadRow(kTileLayout);
    setItemInfo(tile, GearRecord{});
    itemTile(kEssence, 1, [] {});
}

void BagUI::getBag() {
    client_.sendCommand("getBag", [this](const json& payload) { onBag(payload); });
}

// Takes in a bag reply. Gear and items are merged entry by entry, so those the reply does not name
// stay, while the timed list is replaced as a whole.
void BagUI::onBag(const json& payload) {
    BagReply reply = BagReply::from(payload);
    auto& user = client_.user();
    // A list the reply lacks leaves what the store holds of it.
    if (reply.equips) {
        // A record without an id cannot be told apart from the others.
        std::erase_if(*reply.equips, [](const GearRecord& g) { return g.eid <= 0; });
        // The worn slots are noted in a pass of their own, before the records are moved into the
        // store. An euser of 1 is the player, 0 is unworn, and other values are the id of the hero
        // wearing the piece.
        for (const auto& g : *reply.equips) {
            if (g.euser == 1)
                user.userEquip[g.etype] = g.eid;
            else if (g.euser != 0)
                user.userPartnerEquip[g.euser][g.etype] = g.eid;
        }
        // Passing false keeps a loaded bag from raising the new-gear number or showing better-gear
        // tips.
        for (auto& g : *reply.equips) addEquipToBag(std::move(g), false);
    } else {
        cclog("getBag: the reply has no gear list");
    }
    if (reply.items)
        for (const auto& item : *reply.items) user.userItems[item.itemid] = std::max(0.0, item.count);
    if (reply.timeItems) user.userTimeItems = std::move(*reply.timeItems);
}

// Adds a counted item, or takes some away when the count is negative, as reduceItem does. The
// currencies are handled before the row check, so they need no row in the item table, while an
// item that would be stored does.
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
    // The amount stops at 0: holding 3 and taking 5 leaves 0, not -2.
    held = std::max(0.0, held + count);
}

void BagUI::addItem(long long itemid, const GearRecord& gear) {
    if (itemid != kGear) {
        cclog("addItem: item %d takes a count, not a gear record", itemid);
        return;
    }
    addEquipToBag(gear, true);
}

// For a currency the negative count goes straight to the game screen's own method; the floor at 0
// in addItem covers stored items alone.
void BagUI::reduceItem(long long itemid, double count) { addItem(itemid, -count); }

void BagUI::reduceItem(long long itemid, const GearRecord& gear) {
    if (itemid != kGear) return;
    removeEquipFromBag(gear.eid);
}

// Stores each reward first and then announces it if show is set. The grid is marked as stale but
// not redrawn, so a caller with the bag open has to call refreshUI.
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
            // An advp above 1000 means two artifact attributes, 1 to 1000 means one. Either name
            // replaces the star's grade, and both take the colour of star 5.
            if (g.advp > 1000) {
                grade = "Twin Attribute Artifact";
                color = User::starToColor(5);
            } else if (g.advp > 0) {
                grade = "Artifact";
                color = User::starToColor(5);
            }
            auto slot = cfg.cfg_equip_etype2.find(static_cast<int>(g.etype));
            std::string slotName = slot == cfg.cfg_equip_etype2.end() ? "" : slot->second;
            // The level is announced in steps of 5, so a level 37 piece reads "Lv.35".
            client_.messageManager().show(
                "You got: Lv." + numText(static_cast<double>(g.lv - g.lv % 5)) + " " + grade + slotName, color);
        } else {
            const ItemRow* row = findRow(cfg.cfg_item, entry.itemid);
            client_.messageManager().show("You got: " + (row ? row->name : std::string()) + "*" + numText(entry.count));
        }
    }
}

// The same item can be held with several end times, so both id and end time must match. An entry
// that drops to 0 stays in the list and timedTiles passes it over; when nothing matches, nothing
// is added.
void BagUI::addTimeItem(long long itemid, long long endts, long long change) {
    for (auto& t : client_.user().userTimeItems)
        if (t.itemid == itemid && t.endts == endts) t.count = std::max(0LL, t.count + change);
}

// An item without a row in the table counts 0 even if the store holds some. A timed item is the
// sum over all its end times, so stacks of 2 and 3 give 5.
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
    // Part of the essence is kept in the user record itself: 120 stored and an s1 of 30 count as
    // 150.
    if (itemid == kEssence) held += user.s1;
    return whole(held);
}

// Stores a gear record, new or already known, and keeps bagNum in step. The record is taken by
// value because its name and derived values are filled in before it is moved into the store.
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
    // Without this step a reloaded record would be counted twice. With 12 unworn pieces, receiving
    // one of them again goes to 11 here and back to 12 below.
    if (held != user.userEquips.end() && !User::isEquiped(held->second)) bagNum = std::max(0LL, bagNum - 1);

    user.updateEquipInfo(gear);
    // Asked before the move below, after which gear no longer holds the record.
    const bool inBag = !User::isEquiped(gear);
    GearRecord& stored = user.userEquips[gear.eid] = std::move(gear);
    MainBtn* bar = client_.gameUI().mainBtn();
    if (isNew && bar) bar->addNewEquipNum(1);
    // The tip needs the stored record, so it comes after the move. Gear that arrives already worn
    // raises the new-gear number but gets no tip.
    if (isNew && inBag) betterGearTip(stored);
    if (inBag) {
        // The badge is checked on reaching the capacity exactly: with 50 slots, going from 49 to
        // 50 checks it and going from 50 to 51 does not.
        ++bagNum;
        // The bag has just filled up.
        if (bagNum == user.bag && bar) bar->checkMaxBag();
    }
}

// Takes a record out of the store together with its cached tile and its row in the selection
// dialog. An unknown id changes nothing but still marks the grid as stale.
void BagUI::removeEquipFromBag(long long eid) {
    setNeedRefresh();
    auto& equips = client_.user().userEquips;
    auto it = equips.find(eid);
    if (it == equips.end()) return;
    // Has to be read before the erase, which ends the life of the record.
    bool inBag = !User::isEquiped(it->second);
    equips.erase(it);
    if (auto tile = tiles_.find(eid); tile != tiles_.end()) {
        tile->second.root->removeFromParent(true);
        tiles_.erase(tile);
    }
    BagSelect::dropRow(client_, eid);
    if (!inBag) return;
    // The counterpart of the check in addEquipToBag: with 50 slots, going from 50 to 49 checks the
    // badge, and a further drop to 48 does not.
    bagNum = std::max(0LL, bagNum - 1);
    // A full bag has just room again.
    if (bagNum == client_.user().bag - 1)
        if (MainBtn* bar = client_.gameUI().mainBtn()) bar->checkMaxBag();
}

// Replaces a record already held; an unknown id is ignored rather than added. What follows depends
// on the wearer: the player's gear and a hero's gear are equipped again, and unworn gear may bring
// up a tip. bagNum is not adjusted here; gearTiles counts afresh when the gear tab is next
// rebuilt.
void BagUI::updateEquip(GearRecord gear, bool showChange) {
    setNeedRefresh();
    auto& user = client_.user();
    auto it = user.userEquips.find(gear.eid);
    if (it == user.userEquips.end()) return;
    // The old name serves as a fallback for when the gear table has no row for this ceid.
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

// Acts just once per icon: when the main bar shows the rune guide's icon, the icon is taken away
// and the guide is shown in its place.
void BagUI::runeGuide() {
    MainBtn* bar = client_.gameUI().mainBtn();
    if (!bar || !bar->checkGuideIcon(kRuneGuide)) return;
    bar->removeGuideIcon(kRuneGuide);
    client_.user().showGuide(kRuneGuide);
}

void BagUI::doSellEquip(const GearRecord& gear) {
    // The reply arrives later, so the handler keeps a copy of the id and does not rely on the gear
    // reference still being valid. Nothing is removed or paid out until the reply reports success.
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
            // The piece leaves the store before the amounts are added and the grid is rebuilt, so
            // the rebuild no longer lists it.
            removeEquipFromBag(eid);
            client_.gameUI().addUserCoin(sale.gold);
            client_.gameUI().addUserJinghua(sale.essence);
            addItem(kDust, sale.dust);
            setNeedRefresh();
            refreshUI();
        },
        json::array({gear.eid}));
}

// --- the screen

bool BagUI::allUnworn(const GearRecord& gear) { return !User::isEquiped(gear); }

// Tells which gear a sale by star takes: unworn pieces of that star with no artifact attribute,
// upgrade, gem, lock or enchantment. doDoSellMulti uses it to pick the records to drop, so it has
// to agree with the rule the server sells by.
bool BagUI::soldByColour(const GearRecord& g, long long star) {
    return g.star == star && !User::isEquiped(g) && !User::isAdvEquip(g) && !User::isUpLv(g) && !User::isGemEquip(g) &&
           !User::isLocked(g) && !User::isEnchanted(g);
}

// Switches the tab and rebuilds the grid. Without a layout it just notes the tab and marks the
// grid as stale.
void BagUI::showTab(int tab) {
    mode = tab;
    setNeedRefresh();
    if (!hasTree()) return;
    for (const auto& w : gearOnly_) UICommon::setVisible(w, tab == kGearTab);
    for (int i = kGearTab; i <= kBuffsTab; ++i) {
        tabs_[i]->loadTextureNormal(i == tab ? kTabOn : kTabOff);
        // The chosen tab's light image takes the dark title.
        tabs_[i]->setTitleColor(i == tab ? kTabOnTitle : UICommon::White);
    }
    // One marker stands for both the item guide and the rune guide; no guide is shown.
    if (tab == kItemsTab || tab == kRunesTab) removeGuideIcon("item");
    // The buffs tab fetches its list first, and the old grid stays in view until the reply.
    // timeNeedRefresh is cleared on success alone, so after a refusal the next visit asks again.
    // If another tab has been drawn in the meantime, refreshUI finds no mark and leaves that tab
    // as it is.
    if (tab == kBuffsTab && timeNeedRefresh) {
        send("getBagBuff", json::array(), [this](const json& reply) {
            // A refusal leaves the grid as it was.
            if (refused(reply)) return;
            auto& timed = client_.user().userTimeItems;
            timed = timedItemsFrom(reply);
            timeNeedRefresh = false;
            refreshUI();
        });
        return;
    }
    refreshUI();
}

// Sets what the gear tab lists and the name shown for it. It does not change the tab: on another
// tab the filter takes effect once the gear tab is opened. It can run without a layout, hence the
// check on the label.
void BagUI::setFilter(Filter filter, std::string name) {
    filterFunc = std::move(filter);
    filterName = std::move(name);
    if (filterLabel_) filterLabel_->setString(filterName);
    setNeedRefresh();
    refreshUI();
}

void BagUI::doOpenNormal() { setFilter(allUnworn, "All"); }

void BagUI::doOpenNormalWithTypeFilter(long long etype) {
    const auto& names = client_.configData().cfg_equip_etype;
    auto it = names.find(static_cast<int>(etype));
    // The filter is kept long after this call returns, so it holds its own copy of etype. A type
    // without a name in the table gets an empty label.
    setFilter([etype](const GearRecord& g) { return allUnworn(g) && g.etype == etype; },
              it == names.end() ? std::string() : it->second);
}

void BagUI::doOpenNormalWithStarFilter(long long star) {
    setFilter([star](const GearRecord& g) { return allUnworn(g) && g.star == star; }, User::starToText(star));
}

void BagUI::doOpenNormalWithMain() {
    setFilter([](const GearRecord& g) { return allUnworn(g) && User::isAdvEquip(g); }, "Artifact");
}

void BagUI::refreshUI(bool keepPos) {
    // Kept marked until there is a grid to rebuild.
    if (!needRefresh || !hasTree()) return;
    // Cleared before the tiles are built, so that a mark set during the build would not be lost.
    needRefresh = false;
    std::vector<engine::NodePtr> tiles = mode == kGearTab    ? gearTiles()
                                         : mode == kBuffsTab ? timedTiles()
                                                             : itemTiles();
    UICommon::setVisible(capacityBack_, mode == kGearTab);
    place(tiles, keepPos);
}

// Builds the gear list in bag order. itemList gets one entry per tile in the same order, so an
// index in the grid is also an index in the list. The pointers lead into the store, which must not
// change before the loop ends.
std::vector<engine::NodePtr> BagUI::gearTiles() {
    const auto& stored = client_.user().userEquips;
    std::vector<const GearRecord*> listed;
    for (const auto& [eid, g] : stored)
        if (!filterFunc || filterFunc(g)) listed.push_back(&g);
    std::sort(listed.begin(), listed.end(), [](const GearRecord* a, const GearRecord* b) { return bagOrder(*a, *b); });
    itemList.clear();
    std::vector<engine::NodePtr> tiles;
    tiles.reserve(listed.size());
    for (const GearRecord* g : listed) {
        itemList.push_back({.eid = g->eid, .itemid = 0, .timed = std::nullopt});
        tiles.push_back(tileFor(*g).root);
    }
    // The count follows all unworn gear, whatever the filter shows.
    bagNum = countUnworn();
    // The first figure is what the filter lets through, not bagNum: with 30 unworn pieces, 8 of
    // them listed and 50 slots, the label reads "8/50".
    showCapacity(listed.size(), client_.user().bag);
    if (MainBtn* bar = client_.gameUI().mainBtn()) bar->checkMaxBag();
    return tiles;
}

std::vector<engine::NodePtr> BagUI::itemTiles() {
    const int tab = mode == kRunesTab ? 2 : 1;
    // Essence counts the player record's share too, so it may show with no entry of its own.
    std::set<long long> ids{kEssence};
    for (const auto& [id, n] : client_.user().userItems) ids.insert(id);
    itemList.clear();
    std::vector<engine::NodePtr> tiles;
    for (long long id : ids) {
        if (bagTabOf(id) != tab) continue;
        const long long n = getItemCount(id);
        if (n <= 0) continue;
        itemList.push_back({.eid = 0, .itemid = id, .timed = std::nullopt});
        tiles.push_back(itemTile(id, static_cast<double>(n), [this, id] { ItemDetail::open(client_, id); }));
    }
    return tiles;
}

std::vector<engine::NodePtr> BagUI::timedTiles() {
    std::vector<TimedItemRecord> timed;
    for (const auto& t : client_.user().userTimeItems)
        if (t.count > 0) timed.push_back(t);
    // The sort is stable, so stacks of the same item with different end times keep the order the
    // list had.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const TimedItemRecord& a, const TimedItemRecord& b) { return a.itemid < b.itemid; });
    itemList.clear();
    std::vector<engine::NodePtr> tiles;
    for (const auto& t : timed) {
        itemList.push_back({.eid = 0, .itemid = t.itemid, .timed = t});
        // The handler holds its own copy of the entry, since the local list is gone by the time
        // the tile is pressed.
        tiles.push_back(itemTile(t.itemid, static_cast<double>(t.count), [this, t] { ItemDetail::open(client_, t); }));
    }
    return tiles;
}

void BagUI::setItemInfo(const UiDelegate& tile, const GearRecord& gear) {
    UiDelegate t = tile;
    auto img = t.image("item_img");
    client_.uiCommon().setEquipImg(img, &gear);
    // The handler keeps the id, not the record, and openGear looks it up on the press, so a tile
    // opens the gear as it then stands.
    onClick(img, [this, eid = gear.eid] { openGear(eid); });
}

// Gives the cached tile if the record is the same as when the tile was made. Otherwise the old
// tile leaves the grid for good and a new one takes its place in the cache, together with a copy
// of the record for the next comparison.
BagUI::GearTile& BagUI::tileFor(const GearRecord& gear) {
    auto it = tiles_.find(gear.eid);
    if (it != tiles_.end() && sameRecord(it->second.gear, gear)) return it->second;
    if (it != tiles_.end()) it->second.root->removeFromParent(true);
    GearTile tile{gear, loadRow(kTileLayout), nullptr};
    setItemInfo(tile.ui, gear);
    tile.root = tile.ui.rootWidget();
    // place goes by this tag to detach the tile without clean-up, which is what allows a cached
    // tile to be put back later.
    tile.root->setTag(kGearTileTag);
    return tiles_.insert_or_assign(gear.eid, std::move(tile)).first->second;
}

// Item tiles are neither cached nor tagged, so place removes them with clean-up.
engine::NodePtr BagUI::itemTile(long long itemid, double count, std::function<void()> open) {
    UiDelegate tile = loadRow(kTileLayout);
    auto img = tile.image("item_img");
    client_.uiCommon().setItemImg(img, itemid, count);
    onClick(img, std::move(open));
    return tile.rootWidget();
}

// Lays the tiles out row by row from the top. Heights are measured from the bottom, so rows are
// counted down from the full height. In a 500 by 400 view with cells 120 high, 11 tiles take (11 +
// 4) / 5 = 3 rows; 360 is less than the view, so the height stays 400, and the tile at index 6
// sits at x = 150, y = 400 - 180 = 220.
void BagUI::place(const std::vector<engine::NodePtr>& tiles, bool keepPos) {
    const engine::Size view = grid_->getContentSize();
    const float cellW = view.width / kPerRow;
    const float cellH = tiles.empty() ? cellW : std::max(cellW, tiles.front()->getContentSize().height);
    const auto rows = static_cast<float>((tiles.size() + kPerRow - 1) / kPerRow);
    const float height = std::max(view.height, rows * cellH);
    // The old position and height have to be read before the container is resized, as the last
    // step works out the new position from them.
    const engine::Vec2 offset = grid_->getInnerContainerPosition();
    const float oldHeight = grid_->getInnerContainerSize().height;
    // The old tiles are all detached before the new ones are attached, because a cached gear tile
    // can be in both lists and a node can have just one parent. An unchanged list skips this and
    // is only laid out again.
    if (tiles != placed_) {
        // Gear tiles are kept (detached without clean-up); item tiles go for good.
        for (const auto& node : placed_) node->removeFromParent(node->getTag() != kGearTileTag);
        for (const auto& node : tiles) grid_->addChild(node);
        placed_ = tiles;
    }
    grid_->setInnerContainerSize({view.width, height});
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        tiles[i]->setAnchorPoint({0.5f, 0.5f});
        tiles[i]->setPosition(cellW * (static_cast<float>(i % kPerRow) + 0.5f),
                              height - cellH * (static_cast<float>(i / kPerRow) + 0.5f));
    }
    // With an old height of 400 and an offset of -100, a new height of 520 moves the offset to
    // -220, so the container's top edge stays at 300 in the view.
    if (!keepPos) {
        grid_->jumpToTop();
    } else {
        // The same distance from the top as before.
        grid_->setInnerContainerPosition({offset.x, offset.y - (height - oldHeight)});
    }
}

void BagUI::showCapacity(std::size_t listed, long long capacity) {
    capacity_->setString(fmt::format("{}/{}", listed, capacity));
}

// A piece that has left the store since its tile was built opens nothing.
void BagUI::openGear(long long eid) {
    const auto& stored = client_.user().userEquips;
    auto it = stored.find(eid);
    if (it == stored.end()) return;
    auto& detail = client_.dialogManager().showDialog<EquipDetail>(it->second);
    // When the dialog changes the lock, the record is stored again and the grid rebuilt where it
    // was scrolled to, instead of jumping to the top.
    detail.doSetEquipLock = [this](const GearRecord& gear) {
        updateEquip(gear, false);
        setNeedRefresh();
        refreshUI(true);
    };
}

// Asks for the hero list first, if the hero screen exists, and then opens smelting on the main
// page.
void BagUI::smelt() {
    if (auto* heroes = client_.gameUI().findScreen<PartnerUI>()) heroes->getPartnerList();
    if (MainUI* page = client_.gameUI().mainUI())
        page->openSmelting();
    else
        cclog("bag: no main page to open smelting from");
}

void BagUI::buyCap() {
    // Purchases left, rounded down to whole tens and not below 0: 150 slots leave 5, 185 leave 1,
    // and 200 or more leave none.
    const long long left = std::max(0LL, static_cast<long long>(std::floor((kMaxBag - client_.user().bag) / 10.0)));
    client_.alertManager().yesno(
        "Buy Bag Slots",
        {RTE(fmt::sprintf("Spend 100 Gems to add 10 bag slots. You can buy %d times.", left), 25, UICommon::White)},
        [this] {
            sendOk("buyBag", json::array(), [this](const json& reply) {
                client_.gameUI().loadUinfo();
                // The new capacity comes from the reply, so the label is right without waiting for
                // the user record that loadUinfo requests.
                showCapacity(placed_.size(), jint(field(at(reply, 2), "bag")));
            });
        });
}

// Sells all gear of one star that soldByColour lets through. The reply is read for the number sold
// and the amounts, so the records to drop are worked out here.
void BagUI::doDoSellMulti(long long star) {
    client_.sendCommand(
        "sellEquipByStar",
        [this, star](const json& payload) {
            if (jint(at(payload, 1)) != 1) {
                client_.messageManager().show(jstr(at(payload, 2)));
                return;
            }
            const StarSaleRecord sale = StarSaleRecord::from(payload);
            std::string text =
                "Sold" + numText(static_cast<double>(sale.sold)) + "Obtained" + numText(sale.gold) + "Gold";
            if (sale.essence > 0) text += " " + numText(sale.essence) + "Essence";
            client_.messageManager().show(text);
            client_.gameUI().addUserCoin(sale.gold);
            client_.gameUI().addUserJinghua(sale.essence);
            // The ids are gathered first, because removeEquipFromBag erases from the very map this
            // loop walks through.
            std::vector<long long> gone;
            for (const auto& [eid, g] : client_.user().userEquips)
                if (soldByColour(g, star)) gone.push_back(eid);
            for (long long eid : gone) removeEquipFromBag(eid);
            // What the store still holds, rather than the count less what the server says it sold.
            bagNum = countUnworn();
            setNeedRefresh();
            refreshUI();
            // refreshUI reaches the badge check in gearTiles on the gear tab alone, so the badge
            // is checked here for the other tabs as well.
            if (MainBtn* bar = client_.gameUI().mainBtn()) bar->checkMaxBag();
        },
        json::array({star}));
}

// The player comes first: a hero is considered only when the piece brings no tip for the player.
void BagUI::betterGearTip(const GearRecord& gear) {
    if (!playerGearTip(gear)) heroGearTip(gear);
}

// Returns true when a tip was shown. An empty slot counts as worse than the new piece, and so does
// a slot whose gear id has no record in the store.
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

// Looks at the hero currently selected on the hero screen and at no other. Without that screen, a
// selected hero or a known job there is no tip, nor for gear types outside the heroes' list.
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

// Counts from the store itself, which puts bagNum right wherever the running count may have
// drifted.
long long BagUI::countUnworn() const {
    long long n = 0;
    for (const auto& [eid, g] : client_.user().userEquips)
        if (!User::isEquiped(g)) ++n;
    return n;
}

}  // namespace game
