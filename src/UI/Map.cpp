/*
 * Lists the reached maps, lets the player pick the one to farm, and runs boss challenges and
 * sweeps against the count in user().pvb. A map reply leads to draw, which rebuilds the list
 * through makeRow and setItemInfo when the newest map has changed. A tap on a picture goes to
 * chooseMap, one on the boss button to pkBoss or VIPpkBoss; with no challenge left both offer a
 * held ticket, and onUse adds a challenge and calls the same method again. A sweep's reply ends in
 * getGift, which books and shows the rewards. Rows count from 1, list positions from 0.
 */
#include "src/UI/Map.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/BattleLog.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleStatistics.h"
#include "src/UI/BattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Rewards.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr long long kBossTicket = 11;
// The summary's VIP level, dark enough to read on the light panel.
constexpr engine::Color3B kVipMark{190, 90, 0};
constexpr float kShortRow = 145;
constexpr float kTallRow = 215;
constexpr float kRowWidth = 553;
constexpr const char* kRowBg = "res/ui/images/img_140.png";
constexpr const char* kCurrentRowBg = "res/ui/images/img_139.png";
constexpr const char* kChallengeButton = "res/ui/button/btn_116.png";
constexpr const char* kSweepButton = "res/ui/button/btn_164.png";
constexpr const char* kTeaserPicture = "res/map/map_101.jpg";
constexpr const char* kTeaserBoss = "res/map/map_102.jpg";

engine::ui::RichElementPtr br() { return engine::ui::RichElementNewLine::create(); }

std::string itemName(const ConfigData& cfg, long long id) {
    const ItemRow* row = findRow(cfg.cfg_item, id);
    return row ? row->name : std::string();
}

template <class T>
std::shared_ptr<T> child(const std::shared_ptr<engine::ui::Widget>& row, std::string_view name) {
    return std::dynamic_pointer_cast<T>(ui_(row, name));
}

}  // namespace

void Map::onCreate() {
    itemlist_ = ui.listView("map_list");
    itemlist_->setItemsMargin(8);
    lbl_left_ = ui.label("lbl_left");
    p_bg_ = ui.widget("p_bg");
    onClick("btn_buy", [this] { buy(); });
    // A newly created tree has an empty list and no summary, so the state of an earlier draw is
    // dropped; with maxmap kept and needRefresh false, draw would return early and leave the list
    // empty.
    report_.reset();
    maxmap = 0;
    needRefresh = true;
}

void Map::onCheckRows() { makeRow(1); }

long long Map::mapCount() const { return static_cast<long long>(client_.configData().cfg_map.size()); }

// Map numbers outside the table are cut off: with 30 maps, umid 31 gives 30 rows and umid 0 gives
// none. For a new player, a table of one map still gives one row.
long long Map::wantedRows() const {
    const long long n = mapCount();
    const long long umid = client_.user().umid;
    // A new player also sees the next map as a teaser.
    if (umid == 1) return std::min<long long>(2, n);
    return std::clamp<long long>(umid, 0, n);
}

// The argument is the number already bought, so each step starts one purchase later than it reads:
// the first costs 50, the second and third 100, the fourth to sixth 200, the seventh to tenth 400
// and later ones 800.
long long Map::pvbPrice(long long bought) {
    if (bought <= 0) return 50;
    if (bought <= 2) return 100;
    if (bought <= 5) return 200;
    if (bought <= 9) return 400;
    return 800;
}

long long Map::tickets() const {
    const auto& items = client_.user().userItems;
    auto it = items.find(kBossTicket);
    return it == items.end() ? 0 : whole(it->second);
}

void Map::showLeft() {
    if (hasTree()) lbl_left_->setString(fmt::sprintf("%d", client_.user().pvb));
}

void Map::onShow() {
    sendOk("getMapAllInfo", json::array(), [this](const json& payload) {
        draw();
        // draw may have returned early, since umid need not have changed. The new player's rows
        // are therefore rebuilt here in any case, and the summary too, because chooseMap can have
        // removed it.
        if (client_.user().umid == 1) {
            // The first map's rows change as the new player chooses between them.
            for (long long i = 1; i <= wantedRows(); ++i) refillRow(i);
            buildReport();
            itemlist_->jumpToBottom();
            maxmap = client_.user().umid;
        }
    });
}

void Map::GetMapInfo(std::function<void()> callback) {
    send("getMapAllInfo", json::array(), [this, callback = std::move(callback)](const json& payload) {
        if (jint(at(payload, 1)) == 1) draw(callback);
    });
}

void Map::draw(std::function<void()> callback) {
    showLeft();
    const long long umid = client_.user().umid;
    // The count above is refreshed on every call, the list only when needed. This return skips the
    // callback as well, so it runs only after a full redraw.
    if (maxmap == umid && !needRefresh) return;
    itemlist_->removeAllItems();
    buildReport();
    const long long rows = wantedRows();
    for (long long i = 1; i <= rows; ++i) itemlist_->pushBackCustomItem(makeRow(i));
    itemlist_->jumpToBottom();
    maxmap = umid;
    needRefresh = false;
    if (callback) callback();
}

void Map::buildReport() {
    close();
    const long long n = mapCount();
    // The clamp keeps both figures within the table: umid 12 of 30 maps reads 12 / 18 left, and
    // umid 31 reads 30 / 0 left.
    const long long unlocked = std::clamp<long long>(client_.user().umid, 0, n);
    report_ = client_.uiCommon().createRichText(
        p_bg_, {RTE("Maps unlocked:", 20), RTE(std::to_string(unlocked), 20, UICommon::Blue2), RTE("/", 20),
                RTE(std::to_string(n - unlocked), 20, UICommon::Blue2), RTE(" left. ", 20),
                RTE("Boss Sweep unlocks at", 20), RTE("VIP1", 20, kVipMark), RTE(".", 20)});
}

void Map::close() {
    if (report_) report_->removeFromParent(true);
    report_.reset();
}

std::shared_ptr<engine::ui::Widget> Map::makeRow(long long i) {
    // Every widget the row fill uses, so that a layout missing one fails here.
    UiDelegate rowUi = loadRow(kRowLayout);
    auto picture = rowUi.image("img_map");
    auto boss = rowUi.button("btn_pkBoss");
    for (const char* name : {"lbl_mapname", "lbl_monsterLv", "lb_mapType", "lb_fight", "lb_nogrp", "lb_award"})
        rowUi.label(name);
    for (const char* name : {"img_cur", "img_new", "img_grp"}) rowUi.image(name);
    for (const char* name : {"pnl_main", "Panel_9", "Panel_10", "pnl_top", "pnl_grprest"}) rowUi.widget(name);
    onClick(picture, [this, i] { chooseMap(i); });
    // Fight or sweep is decided at the tap, not when the row is built, so a new VIP level or map
    // counts without a redraw. With VIP 1 and umid 5, maps 1 to 4 are swept and map 5 is fought.
    onClick(boss, [this, i] {
        const User& user = client_.user();
        if (user.vip >= 1 && i < user.umid)
            VIPpkBoss(i);
        else
            pkBoss(i);
    });
    auto row = rowUi.rootWidget();
    setItemInfo(row, i);
    return row;
}

// Also runs on rows already in the list, from chooseMap, so it first puts touch and visibility
// back to a common state and then applies the case at hand. A map number without a table row gives
// an empty name and monster level 1.
void Map::setItemInfo(const std::shared_ptr<engine::ui::Widget>& row, long long i) {
    const User& user = client_.user();
    const ConfigData& cfg = client_.configData();
    UICommon& common = client_.uiCommon();
    const MapRow* m = findRow(cfg.cfg_map, i);
    const long long n = mapCount();

    auto picture = child<engine::ui::ImageView>(row, "img_map");
    auto boss = child<engine::ui::Button>(row, "btn_pkBoss");
    auto current = child<engine::ui::ImageView>(row, "img_cur");
    auto badge = child<engine::ui::ImageView>(row, "img_new");
    auto main = child<engine::ui::Widget>(row, "pnl_main");
    auto info = child<engine::ui::Widget>(row, "Panel_9");
    auto extra = child<engine::ui::Widget>(row, "Panel_10");
    auto background = std::dynamic_pointer_cast<engine::ui::Layout>(row);

    common.loadExternalTexture(picture, fmt::sprintf("res/map/map_%03d.jpg", i));
    child<engine::ui::Text>(row, "lbl_mapname")->setString(m ? m->mname : "");
    child<engine::ui::Text>(row, "lbl_monsterLv")->setString(fmt::sprintf("Monster Lv.%d", (m ? m->minlv : 0) + 1));
    row->setTouchEnabled(true);
    picture->setTouchEnabled(true);
    boss->setTouchEnabled(true);
    // The cast gives the braced list one element type, without which the loop would not compile.
    for (const auto& hidden : {std::static_pointer_cast<engine::ui::Widget>(badge), info, extra,
                               child<engine::ui::Widget>(row, "pnl_top"), child<engine::ui::Widget>(row, "img_grp")})
        hidden->setVisible(false);

    const bool teaser = i == 2 && user.umid == 1;
    if (teaser) {
        current->setVisible(false);
        common.loadExternalTexture(picture, kTeaserPicture);
        common.loadExternalTextureNormal(boss, kTeaserBoss);
        boss->setTouchEnabled(false);
    } else if (i == mapid) {
        current->setVisible(true);
        if (background) background->setBackGroundImage(kCurrentRowBg);
        if (i == 1) boss->loadTextureNormal(kChallengeButton);
    } else {
        current->setVisible(false);
        if (background) background->setBackGroundImage(kRowBg);
        badge->setVisible(i == user.umid);
    }
    // Beaten maps get the picture of what a tap will do, by the same vip and umid test as the
    // handler in makeRow; the two have to stay in step. The newest map's picture is left alone
    // here.
    if (i < user.umid && user.umid != 1) boss->loadTextureNormal(user.vip >= 1 ? kSweepButton : kChallengeButton);

    // The newest map's row is tall, with the boss hint under it, unless it is
    // the last map and no world starts there.
    const bool tall = i == user.umid && !(i == n && (!m || m->isFirst == 0));
    // A tall row is 215 high, so the main panel moves up by 70 and leaves that strip for Panel_10;
    // a short row puts the panel back to 0.
    row->setContentSize({kRowWidth, tall ? kTallRow : kShortRow});
    main->setPositionY(tall ? kTallRow - kShortRow : 0);
    info->setVisible(true);
    extra->setVisible(tall);

    if (m && m->isFirst != 0) {
        auto type = child<engine::ui::Text>(row, "lb_mapType");
        type->setString("Not available now.");
        type->setTextColor({UICommon::Gold.r, UICommon::Gold.g, UICommon::Gold.b, 255});
        // Gold reads on the light row only within a dark outline.
        type->enableOutline({70, 40, 10, 255}, 2);
        for (const char* name : {"lb_fight", "lb_nogrp", "pnl_grprest", "lb_award"})
            child<engine::ui::Widget>(row, name)->setVisible(false);
    }
}

// Swaps in a newly built row instead of refilling the old one, so pictures and touch state start
// from the layout again. Row i sits at list position i - 1; a number outside the list is ignored.
void Map::refillRow(long long i) {
    if (!hasTree() || i < 1 || static_cast<std::size_t>(i) > itemlist_->getItems().size()) return;
    const auto at = static_cast<std::size_t>(i - 1);
    itemlist_->removeItem(at);
    itemlist_->insertCustomItem(makeRow(i), at);
}

void Map::chooseMap(long long i) {
    // The statistics panel's figures belong to the farming map.
    if (i != mapid) {
        if (auto* battle = client_.gameUI().findScreen<BattleUI>(); battle && battle->battleStatisticsUI) {
            close();
            battle->battleStatisticsUI->setInitData();
        }
    }
    const User& user = client_.user();
    // The old row loses its mark while mapid still names it, and gets the new-map badge back if it
    // is the newest. mapid is 0 until a map is set, hence the lower bound.
    if (mapid >= 1 && hasTree() && static_cast<std::size_t>(mapid) <= itemlist_->getItems().size()) {
        auto old = itemlist_->getItem(static_cast<std::size_t>(mapid - 1));
        if (auto background = std::dynamic_pointer_cast<engine::ui::Layout>(old))
            background->setBackGroundImage(kRowBg);
        child<engine::ui::Widget>(old, "img_cur")->setVisible(false);
        child<engine::ui::Widget>(old, "img_new")->setVisible(mapid == user.umid);
    }
    // Has to change before setItemInfo below, which marks the row whose number equals mapid.
    // Tapping the current map clears its mark above and sets it again there.
    mapid = i;
    client_.battleUI().changeMap(i);
    client_.gameUI().switchTo("battleUI");
    if (hasTree() && static_cast<std::size_t>(i) <= itemlist_->getItems().size())
        setItemInfo(itemlist_->getItem(static_cast<std::size_t>(i - 1)), i);
}

void Map::askTicket(long long i, int mode, long long held) {
    client_.alertManager().yesno(
        "Hint", {RTE(fmt::sprintf("You have %d Boss Ticket(s) left. Do you want to use one now?", held))},
        [this, i, mode] { onUse(i, mode); }, " uses ");
}

void Map::pkBoss(long long i) {
    if (client_.user().pvb <= 0) {
        const long long held = tickets();
        if (held > 0)
            askTicket(i, 1, held);
        else
            client_.alertManager().ok("Hint", {RTE("Boss challenges used up!")});
        return;
    }
    close();
    client_.gameUI().switchTo("battleUI");
    client_.battleUI().addPkBoss(i);
}

void Map::VIPpkBoss(long long i) {
    const long long held = tickets();
    if (held > 0 && client_.user().pvb <= 0) {
        // The zero-delay timer opens the prompt outside this call and is kept in a member; mode 2
        // makes onUse come back to the sweep.
        ticketPrompt_ = after(0, [this, i, held] { askTicket(i, 2, held); });
        return;
    }
    if (client_.user().pvb <= 0) {
        client_.alertManager().ok("Hint", {RTE("Boss challenges used up!")});
        return;
    }
    sendOk("pvbQuick", json::array({i}), [this](const json& payload) { getGift(FightReply::from(at(payload, 2))); });
}

void Map::onUse(long long i, int mode) {
    sendOk("useItem", json::array({kBossTicket}), [this, i, mode](const json& payload) {
        // Comes before the retry below, which checks pvb again: from 0 it rises to 1, so the
        // challenge or sweep goes ahead instead of asking for another ticket.
        client_.user().pvb += 1;
        showLeft();
        client_.messageManager().show("Used");
        BagUI& bag = client_.bagUI();
        bag.reduceItem(kBossTicket, 1);
        bag.setNeedRefresh();
        if (mode == 1)
            pkBoss(i);
        else
            VIPpkBoss(i);
    });
}

void Map::buy() {
    const User& user = client_.user();
    const VipRow* vip = findRow(client_.configData().cfg_vip, user.vip);
    // An unknown VIP level counts as no quota. With a quota of 5 and 2 already bought, the text
    // offers purchase number 3 for 100 gems and says 3 more are possible.
    const long long quota = vip ? vip->buypvb : 0;
    client_.alertManager().yesno(
        "Purchase Challenges",
        {RTE(fmt::sprintf("The %d time to buy Boss Challenge costs %d Gems. Are you sure?", user.pvbbuy + 1,
                          pvbPrice(user.pvbbuy)),
             25),
         RTE(fmt::sprintf("(You are VIP%d. You can buy %d more times.", user.vip, quota - user.pvbbuy), 20),
         RTE(" Reset at 06:00 a.m.)", 20)},
        [this] {
            sendOk("buyPvb", json::array(), [this](const json& payload) {
                // The reply carries the player's record, and the label reads its count from the
                // loaded user, so loading comes first.
                client_.gameUI().onLoadUinfo(at(payload, 2));
                showLeft();
            });
        });
}

// The chest's id carries two facts: its last digit plus 1 is the grade, and its key's id is 10
// lower. A chest 23 would have grade 4 and key 13.
RichElements Map::chestRuns(const ConfigData& cfg, long long box, long long boxitem, double boxcount, int size,
                            engine::Color3B plain) {
    // The chest and its key are named in the colour of the chest's grade.
    const engine::Color3B colour = User::starToColor(box % 10 + 1);
    const std::string key = itemName(cfg, box - 10);
    RichElements runs = {RTE("Discovered: ", size, plain), RTE(itemName(cfg, box), size, colour)};
    // Item and count must both be set for the chest to count as opened; if either is 0, the text
    // says that the key was missing.
    if (boxitem != 0 && boxcount != 0) {
        for (auto& r : {RTE(" Use ", size, plain), RTE(key, size, colour), RTE("You got: ", size, plain),
                        RTE(fmt::sprintf("%s*%d", itemName(cfg, boxitem), whole(boxcount)), size, plain)})
            runs.push_back(r);
    } else {
        for (auto& r : {RTE(", but no ", size, plain), RTE(key, size, colour),
                        RTE(" at hand. Be prepared next time.", size, plain)})
            runs.push_back(r);
    }
    runs.push_back(br());
    return runs;
}

void Map::getGift(const FightReply& result) {
    const BattleLogRecord log = BattleLogRecord::from(result.log);
    const ConfigData& cfg = client_.configData();
    User& user = client_.user();
    // The same entries the battle end takes: a known item, a count above 0.
    const std::vector<ItemGain> items = knownItems(cfg, log.items);
    const ChestEntry chest{result.box, result.boxitem, result.boxcount};
    // Booked from the same filtered items that the text below lists, so what is shown and what is
    // added agree.
    bookRewards(client_, {.exp = log.exp,
                          .gold = log.gold,
                          .essence = log.essence,
                          .gems = log.gems,
                          .gear = keptGear(log.drops),
                          .items = items,
                          .chests = {chest}});

    RichElements runs = {RTE("Won！")};
    runs.push_back(RTE(fmt::sprintf("Exp+%d,", whole(log.exp))));
    runs.push_back(RTE(fmt::sprintf("Gold+%d,", whole(log.gold))));
    if (log.essence != 0) runs.push_back(RTE(fmt::sprintf("Esscence+%d\n", whole(log.essence))));
    if (log.gems != 0) runs.push_back(RTE(fmt::sprintf("Gem+%d\n", whole(log.gems))));
    for (const ItemGain& g : items)
        runs.push_back(RTE(fmt::sprintf("%s+%s\n", itemName(cfg, g.itemid), numText(g.count))));
    for (const DropEntry& d : log.drops) {
        // Kind 1 is gear that was kept and comes with its own record; any other kind is shown as
        // sold, by its grade and the gold and essence it brought.
        if (d.kind == 1) {
            runs.push_back(RTE("You got:"));
            runs.push_back(RTE(fmt::sprintf("[%s]", user.getEquipName(*d.gear)), 25, User::starToColor(d.gear->star)));
            runs.push_back(br());
        } else {
            runs.push_back(RTE("Sell "));
            runs.push_back(RTE(fmt::sprintf("%s Gear", User::starToText(d.star)), 25, User::starToColor(d.star)));
            runs.push_back(RTE(","));
            runs.push_back(RTE(fmt::sprintf("You got: Gold*%s.", numText(d.gold))));
            runs.push_back(RTE(","));
            if (d.essence != 0) {
                runs.push_back(RTE(fmt::sprintf("You got: Essence*%s", numText(d.essence))));
                runs.push_back(br());
            }
        }
    }
    if (result.box != 0) {
        const RichElements chestText = chestRuns(cfg, result.box, result.boxitem, result.boxcount, 25);
        runs.insert(runs.end(), chestText.begin(), chestText.end());
    }
    client_.alertManager().ok("Boss Sweep", runs);
    // The reply is not read for a new count, so the spent challenge is taken off here, before the
    // label is redrawn.
    user.pvb -= 1;
    showLeft();
}

}  // namespace game
