/*
 * Lists the user's gear for one of four uses: wearing, smelting, transferring or devouring. Each
 * doOpen function prepares the shared dialog and its filter, then open() builds the list and shows
 * it, and setCurEquip places or removes the header above it; given a callback, smelting and
 * devouring pick by themselves and show nothing. Rows are cached by gear id across openings, with
 * ticks and marks brought up to date for the mode. Wearing ends at the first choice through
 * doEquipCallback, while the other modes collect ticks that ok() hands on. The choice lives in
 * selectedEquipSet, not in the rows, so it outlasts a closing.
 */
#include "src/UI/Dialog/BagSelect.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/core/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

using engine::ui::Button;
using engine::ui::CheckBox;
using engine::ui::ImageView;
using engine::ui::Layout;
using engine::ui::Text;
using engine::ui::Widget;

namespace {

constexpr const char* kClickSound = "changequip";
constexpr int kMaxMany = 6;  // modes 2 and 4
constexpr float kHeaderGap = 8;
constexpr int kMarkZ = 20;
constexpr engine::Color3B kLeadColour{255, 151, 0};
constexpr engine::Color3B kHeroColour{0, 191, 255};

// Gear without a template row counts as level 0, which puts it first within its grade when picking
// cheap gear and behind otherwise equal gear when the better comes first.
long long templateLevel(const ConfigData& cfg, const GearRecord& g) {
    const EquipRow* row = findRow(cfg.cfg_equip, g.ceid);
    return row ? row->lv : 0;
}

// Lower grade, then lower level first; the id settles the rest.
template <class Level>
void sortCheapFirst(std::vector<const GearRecord*>& gears, Level level) {
    std::sort(gears.begin(), gears.end(), [&](const GearRecord* a, const GearRecord* b) {
        // The tuples compare from left to right: grade 1, level 30 comes before grade 2, level 10,
        // as the level matters only within a grade.
        return std::tuple(a->star, level(*a), a->eid) < std::tuple(b->star, level(*b), b->eid);
    });
}

// A blinking label across a row: in over a second, out over a second, over and over.
std::shared_ptr<Text> blinkingLabel(const std::string& text, engine::Color3B colour) {
    auto label = UICommon::createLabel(text, 30);
    label->setTextColor(colour);
    label->enableOutline({0, 0, 0, 255}, 2);
    // Starts invisible, so that the first fade-in has something to bring in.
    label->setOpacity(0);
    label->runAction(engine::repeatForever(engine::sequence(engine::fadeIn(1), engine::fadeOut(1))));
    return label;
}

// The hero's name in the roster's list, or nothing when the hero is not in it.
std::optional<std::string> heroName(Client& client, long long partnerid) {
    const PartnerUI* heroes = client.gameUI().findScreen<PartnerUI>();
    if (!heroes) return std::nullopt;
    for (const PartnerRecord& hero : heroes->partnerlist)
        if (hero.partnerid == partnerid) return hero.name;
    return std::nullopt;
}

}  // namespace

BagSelect::BagSelect(Client& client) : Dialog(client, kName, kLayout) {}

void BagSelect::onCreate() {
    list_ = ui.listView("equip_list");
    message_ = ui.label("lbl_message");
    ok_ = ui.button("btn_ok");
    close_ = ui.button("btn_close");
    onClick(ok_, [this] { ok(); });
    onClick(close_, [this] { close(); });
    onClick("btn_close_1", [this] { close(); });
    // A tap on the dimmed ground around the frame closes it.
    onClick(ui.rootWidget(), [this] { close(); });
    // "tap to close": the message of an empty list.
    onClick(message_, [this] { close(); });
    listArea_ = ui.layout("pnl_list");
    // A new tree lists nothing yet.
    header_.reset();
    needRefresh = true;
}

void BagSelect::onReleaseTree() {
    // Rows belong to the tree's stay: the next one builds them anew.
    rows_.clear();
    header_.reset();
}

void BagSelect::onCheckRows() {
    UiDelegate row = loadRow(kRowLayout);
    setItemBaseInfo(row, GearRecord{});
}

// --- ways in

BagSelect& BagSelect::doOpenSelectEquip(Client& client, long long curEid, long long etype, long long job,
                                        EquipCallback callback) {
    auto& self = client.dialogManager().dialog<BagSelect>();
    // Set before open(), which builds the list at once: the sorting and the class mark read ujob,
    // and the message of an empty list reads the slot.
    self.ujob = job;
    self.wearSlot_ = etype;
    self.doEquipCallback = std::move(callback);
    self.open(kWear, [etype, curEid](const GearRecord& g) {
        return g.etype == etype && !User::isEquiped(g) && g.eid != curEid;
    });
    // The opener shows the worn gear with setCurEquip.
    self.setCurEquip(nullptr);
    return self;
}

void BagSelect::doOpenRonglianEquip(Client& client, ListCallback callback) {
    auto& self = client.dialogManager().dialog<BagSelect>();
    self.filterFunc = [](GearRecord& g) {
        const bool fit = !User::isEquiped(g) && !User::isAdvEquip(g) && !User::isGemEquip(g) && !User::isLocked(g);
        // The smelt points the row shows, written by the test on what it accepts.
        if (fit) g.uppoint = static_cast<double>(User::getRonglianValue(g.star));
        return fit;
    };
    if (callback) {
        self.autoPick(callback);
        return;
    }
    // The selection stays: the smelting dialog's tiles reopen it with their gears ticked.
    self.open(kSmelt, self.filterFunc);
    self.setCurEquip(nullptr);
}

void BagSelect::doOpenChuanchengEquip(Client& client, const GearRecord& source) {
    auto& self = client.dialogManager().dialog<BagSelect>();
    // Ticks left from another use would otherwise still come out of chosenEquips, although their
    // gear is not listed here.
    self.selectedEquipSet.clear();
    self.equip = source;
    self.open(kTransfer, [source](const GearRecord& g) {
        // Worn gear is let through here, unlike in the other three filters; markRow shows who
        // wears it.
        return g.etype == source.etype && g.eid != source.eid && !User::isAdvEquip(g) && !User::isLocked(g);
    });
    self.setCurEquip(&source);
}

void BagSelect::doOpenTunshi(Client& client, const GearRecord& source, ListCallback callback) {
    auto& self = client.dialogManager().dialog<BagSelect>();
    // Takes artifacts only, where the smelting filter refuses them, so no gear fits both.
    self.filterFunc = [eid = source.eid](const GearRecord& g) {
        return User::isAdvEquip(g) && g.eid != eid && !User::isEquiped(g) && !User::isGemEquip(g) &&
               !User::isLocked(g) && !User::isSuitEquip(g);
    };
    if (callback) {
        self.autoPick(callback);
        return;
    }
    self.selectedEquipSet.clear();
    self.open(kDevour, self.filterFunc);
    self.setCurEquip(&source);
}

void BagSelect::refreshSelectedListE(Client& client) {
    // Looks the dialog up without creating it: a picker not made yet has no selection to forget.
    // Rows lose their ticks when markRow next handles them.
    if (auto* self = client.dialogManager().findDialog<BagSelect>()) {
        self->selectedEquipSet.clear();
        self->countEquip = 0;
    }
}

void BagSelect::dropRow(Client& client, long long eid) {
    auto* self = client.dialogManager().findDialog<BagSelect>();
    if (!self) return;
    auto it = self->rows_.find(eid);
    // A row may be cached from an earlier opening without being in the present list; it is then
    // removed without touching the count, which covers listed rows only.
    if (it == self->rows_.end()) return;
    // A listed row leaves the list shown, and a ticked one the count.
    auto listed = std::find(self->equipsList.begin(), self->equipsList.end(), eid);
    if (listed != self->equipsList.end()) {
        self->equipsList.erase(listed);
        if (self->mode != kWear && it->second.tick->isSelected()) --self->countEquip;
    }
    it->second.root->removeFromParent(true);
    self->rows_.erase(it);
    if (self->list_) self->list_->doLayout();
    // With six ticked, dropping a ticked row leaves five, and the boxes hidden at the limit have
    // to come back.
    self->applyLimit();
}

// --- opening and the list

void BagSelect::open(Mode m, Filter test) {
    filterFunc = std::move(test);
    // The list widget is used before the dialog is shown, so the tree has to exist by now.
    // Reopening in the same mode keeps the scroll position.
    if (mode != m) list_->jumpToTop();
    mode = m;
    needRefresh = true;
    // Built before it shows, a long list's rows enter the scene once.
    refreshList();
    client_.dialogManager().showDialog<BagSelect>();
}

int BagSelect::limit() const {
    switch (mode) {
        case kSmelt:
        case kDevour:
            return kMaxMany;
        case kTransfer:
            return 1;
        // Wearing has no limit to speak of: toggle and applyLimit return before they would read
        // this 0.
        default:
            return 0;
    }
}

std::vector<const GearRecord*> BagSelect::eligible() {
    // The pointers lead into the user's own gear and hold only while that store is unchanged, so
    // callers use them at once and keep ids or copies.
    std::vector<const GearRecord*> out;
    if (!filterFunc) return out;
    for (auto& [eid, g] : client_.user().userEquips)
        if (filterFunc(g)) out.push_back(&g);
    return out;
}

void BagSelect::sortForMode(std::vector<const GearRecord*>& gears) const {
    const ConfigData& cfg = client_.configData();
    if (mode == kSmelt || mode == kDevour) {
        // Goes by the level of the gear itself, whereas autoPick goes by the template's level.
        sortCheapFirst(gears, [](const GearRecord& g) { return g.lv; });
        return;
    }
    // Wear and transfer: gear that fits first, then the better gear, then the newer.
    auto key = [&](const GearRecord& g) {
        return std::tuple(User::isJobFit(g, ujob), g.score, User::isAdvEquip(g), templateLevel(cfg, g), g.eid);
    };
    // Compared with "greater", so true precedes false and high precedes low: fitting gear with
    // score 100 stands above unfitting gear with score 900.
    std::sort(gears.begin(), gears.end(), [&](const GearRecord* a, const GearRecord* b) { return key(*a) > key(*b); });
}

void BagSelect::refreshList() {
    if (!needRefresh) return;
    needRefresh = false;
    const bool many = mode != kWear;
    UICommon::setVisible(ok_, many);
    UICommon::setVisible(close_, !many);

    auto gears = eligible();
    sortForMode(gears);
    equipsList.clear();
    // markRow counts again while the rows are gone through, so ticks on gear that this list leaves
    // out take no share of the limit.
    countEquip = 0;
    std::vector<std::shared_ptr<Widget>> items;
    items.reserve(gears.size());
    for (const GearRecord* g : gears) {
        Row& row = rowFor(*g);
        equipsList.push_back(g->eid);
        markRow(row, *g);
        items.push_back(row.root);
    }
    // The same widgets in the same order need no work, which spares a long list its detaching and
    // layout when it reopens unchanged.
    if (items != list_->getItems()) {
        // Detached without clean-up, the rows are kept, glows running, for the
        // next opening; the list forgets rows taken out of it once it lays them out.
        for (const auto& item : std::vector(list_->getItems())) item->removeFromParent(false);
        list_->doLayout();
        for (const auto& item : items) list_->pushBackCustomItem(item);
    }
    // Has to wait until every row is marked, since the count is complete only then.
    applyLimit();

    const bool empty = gears.empty();
    UICommon::setVisible(message_, empty);
    list_->setTouchEnabled(!empty);
    if (empty) {
        // Gives "No fit gears,tap to close." when picking several; wearing names the slot in
        // brackets, which stay empty if the table lacks it.
        std::string what = "gears";
        if (mode == kWear) {
            const auto& names = client_.configData().cfg_equip_etype2;
            auto slot = names.find(static_cast<int>(wearSlot_));
            what = "[" + (slot == names.end() ? std::string() : slot->second) + "]";
        }
        message_->setString(fmt::sprintf("No fit %s,tap to close.", what));
    }
}

BagSelect::Row& BagSelect::rowFor(const GearRecord& gear) {
    auto it = rows_.find(gear.eid);
    // A cached row serves as long as its copy of the record equals the gear. Once the gear has
    // changed, the old widget is removed with clean-up and a new one takes its place, without
    // marks until markRow adds them.
    if (it != rows_.end() && sameRecord(it->second.gear, gear)) return it->second;
    if (it != rows_.end()) it->second.root->removeFromParent(true);
    Row row;
    row.gear = gear;
    row.ui = loadRow(kRowLayout);
    setItemBaseInfo(row.ui, gear);
    row.root = row.ui.rootWidget();
    row.choose = row.ui.button("btn_sell");
    row.tick = row.ui.checkBox("chk_box");
    return rows_.insert_or_assign(gear.eid, std::move(row)).first->second;
}

void BagSelect::addMark(Row& row, const engine::NodePtr& mark) {
    row.root->addChild(mark, kMarkZ);
    row.marks.push_back(mark);
}

void BagSelect::markRow(Row& row, const GearRecord& g) {
    const bool wear = mode == kWear;
    UICommon::setVisible(row.choose, wear);
    row.tick->setVisible(!wear);
    if (!wear) {
        const bool ticked = selectedEquipSet.count(g.eid) && selectedEquipSet.at(g.eid);
        row.tick->setSelected(ticked);
        if (ticked) ++countEquip;
    }

    MarkText text;
    if (wear && !User::isJobFit(g, ujob)) text.across = "Class not fit";
    if (mode == kSmelt && g.uppoint > 0) text.across = fmt::sprintf("Provides %d Smelt Pts", whole(g.uppoint));
    if (mode == kTransfer && User::isEquiped(g)) {
        // Wearer 1 is the lead; any other number is looked up as a hero's id, with a general label
        // when the roster has no such hero.
        text.lead = g.euser == 1;
        text.wearer = "[Lead]";
        if (!text.lead) {
            auto name = heroName(client_, g.euser);
            text.wearer = name ? fmt::sprintf("[%s]", *name) : "[Hero Gear]";
        }
    }
    // Marks that say what the last opening's said stay, blinking on: rebuilding
    // hundreds of them would hold up the reopening of a long list.
    if (row.marked == text) return;
    for (const auto& mark : row.marks) mark->removeFromParent(true);
    row.marks.clear();
    row.marked = text;

    const engine::Size size = row.root->getContentSize();
    if (!text.across.empty()) {
        // Across the row stands either a class that does not fit, in wear mode, or the smelt
        // points, so the mode alone settles the colour.
        auto label = blinkingLabel(text.across, wear ? UICommon::Red : UICommon::Green);
        label->setPosition(size.width / 2, size.height / 2);
        addMark(row, label);
    }
    if (!text.wearer.empty()) {
        auto corner = ImageView::create(text.lead ? "res/ui/images/img_351.png" : "res/ui/images/img_352.png");
        corner->setAnchorPoint({1, 1});
        corner->setPosition(size.width, size.height);
        addMark(row, corner);
        auto label = UICommon::createLabel(text.wearer, 20);
        label->setTextColor(text.lead ? kLeadColour : kHeroColour);
        label->setAnchorPoint({1, 1});
        label->setPosition(size.width - 70, size.height - 8);
        addMark(row, label);
    }
}

void BagSelect::applyLimit() {
    if (mode == kWear) return;
    const bool full = countEquip >= limit();
    // At the limit the unticked boxes disappear and the ticked ones stay, so a choice can still be
    // taken back. In a transfer, one tick hides all the other boxes.
    for (long long eid : equipsList)
        if (auto it = rows_.find(eid); it != rows_.end() && !it->second.tick->isSelected())
            it->second.tick->setVisible(!full);
}

// --- choosing

void BagSelect::choose(long long eid) {
    if (mode != kWear) return;
    const auto& stored = client_.user().userEquips;
    auto it = stored.find(eid);
    // The row knows only the id, and the gear may have left the store since the row was built.
    if (it == stored.end()) return;
    const GearRecord& g = it->second;
    // The gear's level is rounded down to a multiple of 5 first: level 47 counts as 45, so a
    // player of level 35 may wear it and one of level 34 may not.
    if (g.lv - g.lv % 5 > client_.user().ulv + 10) {
        client_.messageManager().show("Cannot equip gears 10 levels higher");
        return;
    }
    // Gear and callback are copied before anything else runs, because the callback may change the
    // gear or open the picker again, which replaces doEquipCallback.
    GearRecord chosen = g;
    auto callback = doEquipCallback;
    close();
    if (callback) callback(chosen);
}

void BagSelect::toggle(long long eid) {
    if (mode == kWear) return;
    auto it = rows_.find(eid);
    if (it == rows_.end()) return;
    Row& row = it->second;
    const bool ticked = row.tick->isSelected();
    if (ticked) {
        selectedEquipSet.erase(eid);
        --countEquip;
    } else {
        // A tap beyond the limit is ignored rather than moving the choice: in a transfer the
        // ticked gear must be unticked before another can be taken.
        if (countEquip >= limit()) return;
        selectedEquipSet[eid] = true;
        ++countEquip;
    }
    row.tick->setSelected(!ticked);
    applyLimit();
}

std::vector<GearRecord> BagSelect::chosenEquips() const {
    std::vector<GearRecord> out;
    const auto& stored = client_.user().userEquips;
    for (const auto& [eid, ticked] : selectedEquipSet) {
        // Ticked gear that has left the store since is passed over, so the result can be shorter
        // than the selection. It follows the order of the selection, not that of the list.
        auto it = stored.find(eid);
        if (ticked && it != stored.end()) out.push_back(it->second);
    }
    return out;
}

void BagSelect::ok() {
    close();
    // Nothing here demands a tick: an empty selection is handed on as an empty list.
    std::vector<GearRecord> chosen = chosenEquips();
    if (mode == kSmelt) {
        client_.dialogManager().showDialog<EquipRonglian>(chosen);
        return;
    }
    // The transfer and devouring dialogs come with their own rules; until
    // then the hand-over is logged.
    const char* target = mode == kTransfer ? "EquipChuancheng" : "EquipTunshi";
    cclog("gear picker: %s is not in this build; chosen: %s", target, User::equipToString(chosen));
}

void BagSelect::autoPick(const ListCallback& callback) {
    selectedEquipSet.clear();
    // Goes by filterFunc, which the caller must have set beforehand. Earlier ticks are replaced,
    // not added to.
    auto gears = eligible();
    const ConfigData& cfg = client_.configData();
    sortCheapFirst(gears, [&cfg](const GearRecord& g) { return templateLevel(cfg, g); });
    std::vector<GearRecord> picked;
    for (const GearRecord* g : gears) {
        // Of nine fitting gears the six cheapest are taken, of four all four; with none the
        // callback still runs, with an empty list.
        if (picked.size() == static_cast<std::size_t>(kMaxMany)) break;
        selectedEquipSet[g->eid] = true;
        picked.push_back(*g);
    }
    countEquip = static_cast<int>(picked.size());
    // Shown rows follow at the next opening, which marks them from the selection.
    needRefresh = true;
    callback(picked);
}

// --- header and rows

void BagSelect::setCurEquip(const GearRecord* gear) {
    if (header_) header_->removeFromParent(true);
    header_.reset();
    const engine::Size room = listArea_->getContentSize();
    if (gear) {
        // Kept as a copy, so the caller's pointer is needed only during this call.
        curEquip = *gear;
        UiDelegate head = loadRow(kRowLayout);
        setItemBaseInfo(head, *gear);
        head.button("btn_sell")->removeFromParent(true);
        head.checkBox("chk_box")->removeFromParent(true);
        header_ = head.rootWidget();
        // The root of the row layout has to be a Layout, as the cast gives null for any other
        // widget and the next line uses it unchecked.
        auto panel = std::dynamic_pointer_cast<Layout>(header_);
        panel->setBackGroundImage("res/ui/images/img_146.png");
        // The header came with the tap handler of an ordinary row, and it must not react to taps.
        panel->setTouchEnabled(false);
        auto corner = ImageView::create("res/ui/images/img_65.png");
        // Top right: the slot icon holds the top left.
        corner->setAnchorPoint({1, 1});
        corner->setPosition(header_->getContentSize().width, header_->getContentSize().height);
        header_->addChild(corner, kMarkZ);
        header_->setAnchorPoint({0, 1});
        header_->setPosition(0, room.height);
        listArea_->addChild(header_);
    } else {
        curEquip.reset();
    }
    // The list takes what the header leaves.
    const float used = header_ ? header_->getContentSize().height + kHeaderGap : 0;
    list_->setContentSize({room.width, std::max(0.0f, room.height - used)});
    list_->setPosition(0, 0);
}

void BagSelect::setItemBaseInfo(const UiDelegate& rowUi, const GearRecord& gear) {
    UiDelegate row = rowUi;
    auto& common = client_.uiCommon();
    common.setEquipImg(row.image("item_img"), &gear);
    common.loadExternalTexture(row.image("img_type"), fmt::format("res/ui/icon/title_{:02d}.png", gear.etype));
    auto panel = row.layout("pnl_equip_props");
    const float given = panel->getContentSize().height;
    const engine::Size needed = common.showEquipDetails(panel, gear);
    if (needed.height > given) {
        // The row grows to hold the description; what the panel holds keeps its top edge.
        const float grow = needed.height - given;
        panel->setContentSize({panel->getContentSize().width, needed.height});
        for (const auto& child : panel->getChildren()) child->setPositionY(child->getPositionY() + grow);
        const engine::Size size = row.nativeUI->getContentSize();
        row.nativeUI->setContentSize({size.width, size.height + grow});
    }
    const long long eid = gear.eid;
    // Both handlers are bound whatever the mode, as a cached row may serve several: choose and
    // toggle each return at once in a mode that is not theirs. They hold the id, so a tap finds
    // the gear as it is then.
    onClick(row.button("btn_sell"), [this, eid] { choose(eid); }, kClickSound);
    // The box only shows the state; the tap belongs to the whole row, where toggle checks the
    // limit before anything is ticked.
    row.checkBox("chk_box")->setTouchEnabled(false);
    onClick(row.rootWidget(), [this, eid] { toggle(eid); }, kClickSound);
}

}  // namespace game
