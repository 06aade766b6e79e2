#pragma once
// The bag screen (`bagUI`, a main screen built at game entry) and the
// client's store of the player's items, gear and timed items,
// as the server last reported them. Loaded once at game entry, then changed
// only by the gains and costs that callers book after a server reply; nothing
// here is sent back. The data lives on the player record (userItems,
// userEquips, userEquip, userPartnerEquip, userTimeItems), so it outlives
// the screen's tree; the tabs, grid and filters come with the bag screen's rules.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/Model/Gear.h"
#include "src/UI/Screen.h"

namespace engine::ui {
class Button;
class Layout;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class BagUI : public Screen {
public:
    static constexpr std::string_view kName = "bagUI";
    static constexpr std::string_view kLayout = "res/ui/bag.json";
    static constexpr std::string_view kTileLayout = "res/ui/bag-item.json";
    static constexpr bool kNoShow = true;  // the bottom bar calls doOpenNormal after switching here

    enum Tab { kGearTab = 0, kItemsTab = 1, kRunesTab = 2, kBuffsTab = 3 };
    using Filter = std::function<bool(const GearRecord&)>;
    // One entry of the grid: a gear (eid), an item (itemid) or a timed entry.
    struct Entry {
        long long eid = 0;
        long long itemid = 0;
        std::optional<TimedItemRecord> timed;
    };

    explicit BagUI(Client& client);

    // The gear records nobody wears; only these count toward the capacity.
    long long bagNum = 0;
    // 1 once a gear of level 30 or more and star 4 has entered the store.
    int meltEquip = 0;
    bool needRefresh = false;
    bool timeNeedRefresh = false;

    // --- the screen: its tab, filter and grid last until the player leaves the game
    int mode = kGearTab;
    Filter filterFunc = allUnworn;
    std::string filterName = "All";
    std::vector<Entry> itemList;

    // Sends getBag and fills the store from the reply.
    void getBag();
    // Fills the store from a getBag payload.
    void onBag(const nlohmann::json& payload);

    // A gain (a negative count: a loss), booked at once.
    void addItem(long long itemid, double count);
    // Item 6: a gear record gained.
    void addItem(long long itemid, const GearRecord& gear);
    void reduceItem(long long itemid, double count);
    // Item 6: the gear of that record's eid leaves the bag.
    void reduceItem(long long itemid, const GearRecord& gear);
    // Books each entry in order, with a floating message per entry when show.
    void addItemArr(const std::vector<RewardEntry>& list, bool show = true);
    // Changes the count of every timed entry with that item and end time, never below 0.
    void addTimeItem(long long itemid, long long endts, long long change);
    long long getItemCount(long long itemid) const;

    // Stores a gear record under its eid; a record already held under that
    // eid is replaced and not counted twice.
    void addEquipToBag(GearRecord gear, bool isNew);
    void removeEquipFromBag(long long eid);
    // Replaces the stored record of the same eid; nothing when none is held.
    void updateEquip(GearRecord gear, bool showChange = true);

    // Sells one gear (`sellEquip`); the gear detail calls it.
    void doSellEquip(const GearRecord& gear);
    // Sells every plain unworn gear of that grade (`sellEquipByStar`).
    void doDoSellMulti(long long star);

    // Rebuilds the current tab when it is marked; costs nothing otherwise.
    void refreshUI(bool keepPos = false);
    // Gear filters: each marks the list and redraws.
    void doOpenNormal();
    void doOpenNormalWithTypeFilter(long long etype);
    void doOpenNormalWithStarFilter(long long star);
    void doOpenNormalWithMain();
    // A tab button's tap.
    void showTab(int tab);
    // The first filter: every gear nobody wears.
    static bool allUnworn(const GearRecord& gear);

    void addBagNum(long long n) { bagNum += n; }
    void delBagNum(long long n) { bagNum -= n; }
    void setNeedRefresh() { needRefresh = true; }
    void setTimeNeedRefresh() { timeNeedRefresh = true; }

    // The hero's half of the better-gear tip: in a hero slot (1, 2, 5, 7), gear
    // that fits the selected hero and beats what it wears there (or an empty
    // slot) marks that slot. Also for gear the player has just taken off.
    void heroGearTip(const GearRecord& gear);

    // The number of stored records nobody wears.
    long long countUnworn() const;

    // The guide marker of the items tab: "item" and "skillupgradeBag" both
    // name it; other ids do nothing.
    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

private:
    // A gear's bag tile, kept while that version of the record is stored.
    struct GearTile {
        GearRecord gear;
        UiDelegate ui;
        std::shared_ptr<engine::ui::Widget> root;
    };

    void onCreate() override;
    void onReleaseTree() override;
    void onCheckRows() override;

    void setFilter(Filter filter, std::string name);
    // The grid's contents for each tab; the gear tab also counts the bag.
    std::vector<engine::NodePtr> gearTiles();
    std::vector<engine::NodePtr> itemTiles();
    std::vector<engine::NodePtr> timedTiles();
    // Draws a gear's tile and wires its tap to the gear detail.
    void setItemInfo(const UiDelegate& tile, const GearRecord& gear);
    GearTile& tileFor(const GearRecord& gear);
    // A fresh item tile whose tap opens the item popup.
    engine::NodePtr itemTile(long long itemid, double count, std::function<void()> open);
    // Puts the tiles into the grid, five a row, in order.
    void place(const std::vector<engine::NodePtr>& tiles, bool keepPos);
    void showCapacity(std::size_t listed, long long capacity);
    void openGear(long long eid);
    void smelt();
    void buyCap();
    // Gear that the sale by colour of that grade takes.
    static bool soldByColour(const GearRecord& gear, long long star);
    // A rune gained or spent: the rune guide's marker on the bar's bag button
    // comes off and the guide shows.
    void runeGuide();
    // A new record in the bag may be better than what the player wears in its
    // slot; only when it is not, than what the selected hero wears.
    void betterGearTip(const GearRecord& gear);
    // The player's half: marks the slot when the gear fits the player and
    // beats the worn one (or the slot is empty); true when it did.
    bool playerGearTip(const GearRecord& gear);

    std::unordered_map<long long, GearTile> tiles_;
    // What the grid holds, in order; item and timed tiles are not kept past a rebuild.
    std::vector<engine::NodePtr> placed_;
    std::shared_ptr<engine::ui::ScrollView> grid_;
    std::shared_ptr<engine::ui::Text> capacity_, filterLabel_;
    std::shared_ptr<engine::ui::Widget> capacityBack_;
    std::vector<std::shared_ptr<engine::ui::Button>> tabs_;
    // Shown only on the gear tab.
    std::vector<std::shared_ptr<engine::ui::Widget>> gearOnly_;
};

}  // namespace game
