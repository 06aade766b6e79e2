#pragma once
// The hero roster (`partnerUI`): up to three heroes with the stats and power
// the client computes for them, battle or rest, and the selected hero's four
// gear slots; the way into the hero dialogs. The list lives on the object, so
// the bag, the gear screens and the manor read it whichever screen is shown.
//
// A reply applies to the hero its request named, found again by its id: a
// reload of the list in between replaces the records, and a hero it no
// longer lists takes no change.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/Gear.h"
#include "src/Model/Partner.h"
#include "src/UI/Screen.h"

namespace engine::ui {
class ImageView;
}  // namespace engine::ui

namespace game {

class PartnerUI : public Screen {
public:
    static constexpr std::string_view kName = "partnerUI";
    static constexpr std::string_view kLayout = "res/ui/partner.json";
    // The hero gear slots: main hand, off hand, chest, leggings.
    static constexpr std::array<long long, 4> etypelist = {1, 2, 5, 7};
    // The player levels printed on the three hero slots.
    static constexpr std::array<long long, 3> lvlimit = {15, 20, 25};
    static constexpr long long kHeroLevel = 15;
    static constexpr long long kSkillLevel = 25;

    explicit PartnerUI(Client& c) : Screen(c, kName, kLayout) {}

    // The heroes button's way in: from level 15 switches here; below it
    // "Unlocks at Lv.15" and false.
    static bool open(Client& client);
    // The run's roster, for the hero dialogs; null before it was first made.
    static PartnerUI* roster(Client& client);

    // Fetches the heroes when the player's level changed since the last fetch made here.
    void onShow();
    // Sends getPartner; the reply rebuilds the list, the selection and the screen.
    void getPartnerList();
    // Redraws the selected hero.
    void refreshView();
    // After a rename was accepted: the hero of that id takes the name, the
    // rename's 100 gems come off (the header is not redrawn here), and the
    // roster redraws.
    void renamePartner(long long partnerid, const std::string& name);
    void onHeadBtnClick(long long partnerid);
    // Sends the selected hero to battle, or to rest when it battles.
    void setPartner();
    // The gear detail of the slot's gear, or the picker for an empty slot.
    void itemImageClicked(long long etype);
    // Puts the gear into its slot of a hero (its wearer, else the selected
    // hero), or empties the slot for a record of eid 0.
    void doEquip(const GearRecord& gear, bool showChange = true);

    // The selected hero, or null while no list is loaded.
    PartnerRecord* curPartner();
    // A listed hero by id, or null.
    PartnerRecord* findPartner(long long partnerid);
    // The record of the gear a hero wears in a slot; null for an empty slot
    // or a gear the store does not hold.
    const GearRecord* partnerEquip(long long partnerid, long long etype) const;
    // The main attribute of the battling hero as last drawn, while a hero is selected.
    std::optional<long long> getCurpartnerJob();
    static bool isJobFit(const GearRecord& gear, long long job);
    bool equipCompare(const GearRecord& a, const GearRecord& b) const;
    static bool isAdvEquip(const GearRecord& gear);
    // The better-gear notice of slot s, only while the selected hero battles.
    void showPartnerNewEquipTips(long long etype);

    // The guide marker of the cultivation button: "uppartner"; other ids do nothing.
    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

    std::vector<PartnerRecord> partnerlist;
    // The selected hero's id; 0 while none is selected.
    long long curPartnerId = 0;
    // The player's level at the last fetch made on showing; none after creation.
    std::optional<long long> lastULv;
    long long userPartnerMainp = 0;
    bool hasBatterEquip = false;
    long long batterEquipEtype = 0;
    std::map<long long, std::shared_ptr<engine::ui::ImageView>> img_new_set;

private:
    void onCreate() override;
    // The gear picker in mode 1 for a slot of the selected hero.
    void openPicker(long long slot, const GearRecord* worn);
    void showNewBadge(long long etype, bool show);
    // The dialogs that need a selected hero say so while none is.
    bool heroSelected();
};

}  // namespace game
