#pragma once
// The bag screen (`bagUI`, a main screen built at game entry) and the
// client's store of the player's items, gear and timed items,
// as the server last reported them. Loaded once at game entry, then changed
// only by the gains and costs that callers book after a server reply; nothing
// here is sent back. The data lives on the player record (userItems,
// userEquips, userEquip, userPartnerEquip, userTimeItems), so it outlives
// the screen's tree; the tabs, grid and filters come with the bag screen's rules.

#include <string_view>
#include <vector>

#include "src/Model/Gear.h"
#include "src/UI/Screen.h"

namespace game {

class BagUI : public Screen {
public:
    static constexpr std::string_view kName = "bagUI";
    static constexpr std::string_view kLayout = "res/ui/bag.json";
    static constexpr bool kNoShow = true;  // a show fills nothing

    explicit BagUI(Client& client);

    // The gear records nobody wears; only these count toward the capacity.
    long long bagNum = 0;
    // 1 once a gear of level 30 or more and star 4 has entered the store.
    int meltEquip = 0;
    bool needRefresh = false;
    bool timeNeedRefresh = false;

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

    // The better-gear tip for the selected hero: a gear that fits the hero and
    // beats what the hero wears in its slot (1, 2, 5 or 7) marks that slot.
    void partnerGearTip(const GearRecord& gear);

    void addBagNum(long long n) { bagNum += n; }
    void delBagNum(long long n) { bagNum -= n; }
    void setNeedRefresh() { needRefresh = true; }
    void setTimeNeedRefresh() { timeNeedRefresh = true; }

    // The number of stored records nobody wears.
    long long countUnworn() const;

    // The guide marker of the items tab: "item" and "skillupgradeBag" both
    // name it; other ids do nothing.
    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

private:
    void onCreate() override;
    // A rune gained or spent: the rune guide's marker on the bar's bag button
    // comes off and the guide shows.
    void runeGuide();
    // A new record in the bag may be better than what the player wears in its
    // slot; else than what the selected hero wears.
    void betterGearTip(const GearRecord& gear);
    // The player's half: marks the slot and answers whether it did.
    bool playerGearTip(const GearRecord& gear);
};

}  // namespace game
