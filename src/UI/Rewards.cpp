/*
 * Books gains into the player record and the bag, and filters drops and items down to what can be
 * booked. The bag is redrawn once, after all entries are in.
 */
#include "src/UI/Rewards.h"

#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/UI/GameUI.h"
#include "src/User.h"

namespace game {

void bookRewards(Client& client, const Rewards& r) {
    GameUI& game = client.gameUI();
    BagUI& bag = client.bagUI();
    if (r.exp != 0) game.addUserExp(r.exp);
    if (r.gold != 0) game.addUserCoin(r.gold);
    if (r.essence != 0) game.addUserJinghua(r.essence);
    // Gems are added to the record directly, without a call to GameUI.
    if (r.gems != 0) client.user().ug += r.gems;
    if (r.medalExp != 0) game.addUserSeniorExp(r.medalExp);
    for (const GearRecord& gear : r.gear) bag.addEquipToBag(gear, true);
    for (const ItemGain& item : r.items) bag.addItem(item.itemid, item.count);
    bool opened = false;
    for (const ChestEntry& chest : r.chests) {
        if (chest.box == 0 || chest.boxitem == 0 || chest.boxcount == 0) continue;
        // The key's item id comes from the chest: box 12 takes away one of item 2.
        bag.reduceItem(chest.box - 10, 1);
        bag.addItem(chest.boxitem, chest.boxcount);
        opened = true;
    }
    // Essence counts as a change of the bag too; experience, gold or gems alone cause no redraw.
    if (r.essence != 0 || !r.gear.empty() || !r.items.empty() || opened) {
        bag.setNeedRefresh();
        bag.refreshUI();
    }
}

std::vector<GearRecord> keptGear(const std::vector<DropEntry>& drops) {
    std::vector<GearRecord> out;
    for (const DropEntry& d : drops)
        if (d.kind == 1 && d.gear) out.push_back(*d.gear);
    return out;
}

std::vector<ItemGain> knownItems(const ConfigData& cfg, const std::vector<ItemGain>& items) {
    std::vector<ItemGain> out;
    for (const ItemGain& g : items)
        if (g.itemid > 0 && g.count > 0 && findRow(cfg.cfg_item, g.itemid)) out.push_back(g);
    return out;
}

}  // namespace game
