/*
 * Smelts up to six gears for points and leads on to the forging dialogs. Both ways of opening end
 * in showList, which fills equips and the tiles and fetches the forge info when it is stale.
 * doRonglian copies equips, asks first if an orange gear is among them, and smelt sends the copy;
 * onSmelted books the points and bonuses, removes the smelted gears and picks again. The forge
 * info is shared with forging through ForgeParent, so openForging waits until it is held.
 */
#include "src/UI/Dialog/EquipRonglian.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/EquipRonglianDazao.h"
#include "src/UI/Dialog/EquipSuit.h"
#include "src/UI/Dialog/EquipTeshuDazao.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// A reward entry with this item id carries a gear record, which is booked in place of a count.
constexpr long long kGearItem = 6;
constexpr long long kOrange = 4;
// The refusal text in suit() spells this level out, so the two change together.
constexpr long long kSuitLevel = 120;
constexpr double kStaleAfter = 60;
// Serves both as the marker's id and as the key in the player's guide map.
constexpr const char* kSuitGuide = "suit";
constexpr const char* kLoading = "Loading, please wait ...";

}  // namespace

void EquipRonglian::onCreate() {
    // The forge info belongs to one stay in the game.
    forgeInfo.reset();
    points_ = ui.label("lbl_ronglian");
    suit_ = ui.button("btn_suit");
    // Emptied first: if onCreate runs again, the tiles of the former tree would stay in front and
    // take the pictures meant for the new ones.
    tiles_.clear();
    for (int i = 1; i <= kTiles; ++i) {
        tiles_.push_back(ui.image(fmt::format("item_img_{}", i)));
        UICommon::addTileIcon(tiles_.back());
    }
    guideMarkers.bind({{kSuitGuide, suit_}});

    onClick("btn_ronglian", [this] { doRonglian(); });
    onClick("btn_auto_select", [this] { autoPick(); });
    // All tiles act alike, so the index is ignored. The picker is opened here without a callback,
    // unlike in autoPick.
    onClickEach("item_img_{}", 1, kTiles, [this](int) {
        close();
        BagSelect::doOpenRonglianEquip(client_);
    });
    onClick("btn_newequip", [this] { openForging<EquipRonglianDazao>(); });
    onClick("btn_teshu", [this] { openForging<EquipTeshuDazao>(); });
    onClick(suit_, [this] { suit(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::helpRonglian()); });
    onClick("btn_close", [this] {
        client_.bagUI().setNeedRefresh();
        client_.bagUI().refreshUI();
        close();
        BagSelect::refreshSelectedListE(client_);
    });
    points_->setString("");
}

void EquipRonglian::markStale(Client& client) { client.dialogManager().dialog<EquipRonglian>().setNeedRefresh(); }

void EquipRonglian::onShow() { autoPick(); }

void EquipRonglian::onShow(const std::vector<GearRecord>& list) { showList(list); }

// The gears come back through the callback; until it runs, equips and the tiles keep what they
// had.
void EquipRonglian::autoPick() {
    BagSelect::doOpenRonglianEquip(client_, [this](const std::vector<GearRecord>& picked) { showList(picked); });
}

void EquipRonglian::showList(const std::vector<GearRecord>& list) {
    // The minimum keeps the end iterator inside the list: 8 gears give the first 6, 3 gears give
    // all 3, and an empty list empties equips.
    equips.assign(list.begin(), list.begin() + std::min<std::ptrdiff_t>(std::ssize(list), kTiles));
    const User& user = client_.user();
    auto seen = user.guide.find(kSuitGuide);
    // The marker appears from level 120 on, as long as the guide has no entry for it or one below
    // 1.
    if (user.ulv >= kSuitLevel && (seen == user.guide.end() || seen->second < 1)) guideMarkers.set(kSuitGuide);
    // Tiles beyond the list are drawn with a null gear, so that no picture of an earlier selection
    // remains.
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        client_.uiCommon().setEquipImg(tiles_[i], i < equips.size() ? &equips[i] : nullptr);
    if (stale()) getForgeInfo();
}

bool EquipRonglian::stale() {
    // The empty case is tested first, which makes reading forgets safe. With forgets at 1000 the
    // info still holds at 1060 and is stale at 1061.
    return !forgeInfo || needRefresh || getSystemTime(client_) > forgeInfo->forgets + kStaleAfter;
}

void EquipRonglian::getForgeInfo() {
    // Cleared on sending, not on the reply, so that a mark set while the request is under way
    // survives and leads to another fetch.
    needRefresh = false;
    sendOk("getForgeInfonew", json::array(), [this](const json& reply) {
        forgeInfo = ForgeInfo::from(at(reply, 2));
        refreshFrogePoint();
    });
}

void EquipRonglian::refreshFrogePoint() {
    if (forgeInfo) points_->setString(fmt::sprintf("Smelt Pts: %d", forgeInfo->forgepoint));
}

bool EquipRonglian::loaded() {
    if (forgeInfo) return true;
    client_.messageManager().show(kLoading);
    return false;
}

template <class T>
void EquipRonglian::openForging() {
    // The cast hands this dialog over as the forge parent, the type that
    // EquipRonglianDazao::onShow takes and reads the forge info from.
    if (loaded()) client_.dialogManager().showSubDialog<T>(ui.nativeUI, static_cast<ForgeParent&>(*this));
}

void EquipRonglian::openDazao() {
    if (forgeInfo) {
        openForging<EquipRonglianDazao>();
        return;
    }
    needRefresh = false;
    sendOk("getForgeInfonew", json::array(), [this](const json& reply) {
        forgeInfo = ForgeInfo::from(at(reply, 2));
        refreshFrogePoint();
        // The info has just been set, so the check inside openForging passes.
        openForging<EquipRonglianDazao>();
    });
}

void EquipRonglian::doRonglian() {
    if (!loaded()) return;
    if (equips.empty()) {
        client_.messageManager().show("Select gears to smelt!");
        return;
    }
    // The reply removes the gears that were sent, whatever the list shows by then.
    std::vector<GearRecord> gears = equips;
    // A single orange gear is enough for the question, which is asked once for the whole
    // selection.
    const bool orange = std::ranges::any_of(gears, [](const GearRecord& g) { return g.star == kOrange; });
    if (!orange) {
        smelt(gears);
        return;
    }
    client_.alertManager().yesno(
        "Confirm",
        {RTE("The gears to be smelted include orange gears. Are you sure to continue?", 25, UICommon::White)},
        [this, gears] { smelt(gears); });
}

void EquipRonglian::smelt(const std::vector<GearRecord>& gears) {
    send("delEquipnew", json::array({User::equipToString(gears)}),
         [this, gears](const json& reply) { onSmelted(reply, gears); });
}

// Reads the reply by position: 2 the points, 3 the bonus gears, 5 the items. The automatic pick
// comes last, after the smelted gears have left the bag, so that they cannot be picked again.
void EquipRonglian::onSmelted(const json& reply, const std::vector<GearRecord>& gears) {
    if (game::refused(client_, reply, "Failed: %s")) return;
    auto& messages = client_.messageManager();
    auto& bag = client_.bagUI();
    const User& user = client_.user();
    const long long points = jint(at(reply, 2));
    messages.show(fmt::sprintf("Completed! You got: Smelt Pts*%d", points));
    // Keeps the shown total right without a fetch: 40 points held and 15 in the reply give 55.
    if (forgeInfo) forgeInfo->forgepoint += points;
    refreshFrogePoint();

    const json& bonus = at(reply, 3);
    bool bonusGear = false;
    // Positions count from 1, and the gear record is the second value of an entry. Entries without
    // an object there are passed over.
    for (std::size_t i = 1, n = count(bonus); i <= n; ++i) {
        const json& record = at(at(bonus, i), 2);
        if (!record.is_object()) continue;
        GearRecord gear = GearRecord::from(record);
        messages.show(fmt::sprintf("Bonus: %s", user.getEquipName(gear)),
                      User::isAdvEquip(gear) ? UICommon::Red : User::starToColor(gear.star));
        bag.addEquipToBag(gear, true);
        bonusGear = true;
    }
    // One sound for all bonus gears together.
    if (bonusGear) playEffectSound(client_, "newequip");

    const auto& items = client_.configData().cfg_item;
    for (const RewardEntry& entry : recordsFrom<RewardEntry>(at(reply, 5))) {
        // A gear counts as one in the message, whatever count the entry has.
        const bool gear = entry.itemid == kGearItem;
        if (gear)
            bag.addItem(entry.itemid, entry.gear);
        else
            bag.addItem(entry.itemid, entry.count);
        bag.setNeedRefresh();
        const ItemRow* row = findRow(items, entry.itemid);
        messages.show(
            fmt::sprintf("You got: %s*%s", row ? row->name : std::string(), gear ? "1" : numText(entry.count)));
    }

    // A gear may have left the bag between sending and reply, so its presence is tested before the
    // removal.
    for (const GearRecord& g : gears)
        if (user.userEquips.count(g.eid)) bag.removeEquipFromBag(g.eid);
    playEffectSound(client_, "consolidate");
    autoPick();
}

void EquipRonglian::suit() {
    User& user = client_.user();
    if (user.ulv < kSuitLevel) {
        client_.messageManager().show("Unlocks at Lv.120");
        return;
    }
    // While the marker is on, a tap just clears it and starts the guide; the next tap goes on to
    // suit forging.
    if (guideMarkers.has(kSuitGuide)) {
        guideMarkers.remove(kSuitGuide);
        user.showGuide(kSuitGuide);
        return;
    }
    // Closes in both cases, so a player whose class is unchanged is left with the message alone.
    close();
    if (user.senior != 0)
        client_.dialogManager().showDialog<EquipSuit>();
    else
        client_.messageManager().show("Please have your class changed first.");
}

}  // namespace game
