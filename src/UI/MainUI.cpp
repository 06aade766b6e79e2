/*
 * Runs the main page: it binds the buttons to screens and dialogs, shows the player's figures, and
 * keeps the server clock, badges and buff row current. onCreate looks up the widgets first,
 * because the layout, the handlers and the first clock tick use them. User data reaches the labels
 * through refreshUinfoDisplay, and showImg asks the server for the badge states and buffs. The
 * buff list is shared by the one-second clock, which asks for a new one when the earliest buff has
 * run out, and by a tap on the row, which may wait for that same reply.
 */
#include "src/UI/MainUI.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Command.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/Platform/PlatformAdapter.h"
#include "src/UI/AbyssUI.h"
#include "src/UI/AlertManager.h"
#include "src/UI/ClubMember.h"
#include "src/UI/Dialog/ActivityList.h"
#include "src/UI/Dialog/Buff.h"
#include "src/UI/Dialog/Charge.h"
#include "src/UI/Dialog/Gift.h"
#include "src/UI/Dialog/Mail.h"
#include "src/UI/Dialog/PlayerInfo.h"
#include "src/UI/Dialog/Vip.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/Refusal.h"
#include "src/UI/SkyTower.h"
#include "src/UI/UICommon.h"
#include "src/UI/Views.h"
#include "src/User.h"

namespace game {

namespace {

// Used both for the gate in openManor and for the button swap in refreshUinfoDisplay; the refusal
// text there spells the number out and has to change with it.
constexpr long long kManorLevel = 40;
// The refusal text of the btn_pk handler repeats this number.
constexpr double kPkPower = 1000;

// The three rows of panels and their share of a taller screen's extra height.
struct Row {
    const char* name;
    float top;
    float share;
};
constexpr Row kRows[] = {{"pnl_row1", 225, 0.2f}, {"pnl_row2", 460, 0.4f}, {"pnl_row3", 720, 0.8f}};

}  // namespace

void MainUI::onCreate() {
    lblTime_ = ui.label("lbl_time");
    lblRate_ = ui.label("lbl_rate");
    lblUsername_ = ui.label("lbl_username");
    lblLv_ = ui.label("lbl_lv");
    lbmCoin_ = ui.label("lbm_coin");
    lbmZuanshi_ = ui.label("lbm_zuanshi");
    bmfVip_ = ui.label("bmf_vip");
    expbar_ = ui.loadingBar("expbar");
    expBack_ = ui.widget("exp_back");
    iconJob_ = ui.image("icon_job");
    imgNewGift_ = ui.widget("img_new_gift");
    imgNewMore_ = ui.widget("img_new_more");
    imgUnsign_ = ui.widget("img_unsign");
    imgNewActivety_ = ui.widget("img_new_activety");
    // Emptied first, as a second run would otherwise append behind the widgets of the earlier
    // tree, and onBuffs indexes from the front.
    buffSlots_.clear();
    buffIcons_.clear();
    for (int n = 1; n <= kBuffSlots; ++n) {
        buffSlots_.push_back(ui.widget(fmt::format("img_buff{}", n)));
        buffIcons_.push_back(ui.image(fmt::format("img_{}", n)));
    }
    placeRows();
    bindControls();
    bindGuideMarkers();

    ui.image("img_circle")->runAction(engine::repeatForever(engine::rotateBy(10, -360)));
    clock_ = every(1, [this] { refreshTime(); });
    // Fills the clock label at once instead of leaving it to the first tick.
    refreshTime();
}

void MainUI::placeRows() {
    float extra = std::max(0.0f, client_.engine().director().getWinSize().height - 960);
    // The layout is made for a height of 960; shorter or equal screens keep its margins as they
    // are.
    if (extra <= 0) return;
    root()->setContentSize({640, 960 + extra});
    for (const Row& row : kRows) {
        auto panel = ui.widget(row.name);
        // The margin is read back and only its top changed, so the other three sides keep the
        // layout's values.
        engine::ui::Margin m = panel->getLayoutMargin();
        m.top = row.top + extra * row.share;
        panel->setLayoutMargin(m);
    }
}

void MainUI::bindControls() {
    // The handlers outlive this call. Capturing these references by reference binds to the
    // client's own objects, but refreshHeroes is a local and must be captured by copy.
    GameUI& game = client_.gameUI();
    DialogManager& dialogs = client_.dialogManager();
    auto refreshHeroes = [this] {
        // Asks for the hero list only when the heroes screen already exists; findScreen gives null
        // otherwise.
        if (auto* heroes = client_.gameUI().findScreen<PartnerUI>()) heroes->getPartnerList();
    };

    onClick("btn_pk", [this] {
        // Exactly 1000 passes; below it the message is shown, and neither the dialog opens nor the
        // marker goes.
        if (!gate(client_.user().zhanli >= kPkPower, "1000+ Power is required.")) return;
        openByName("PvpEntry");
        removeGuideIcon("crossBattle");
    });
    onClick("btn_shop", [this, &game, refreshHeroes] {
        refreshHeroes();
        game.switchTo("shopUI");
        removeGuideIcon("shop");
    });
    onClick("btn_battle", [&game] { game.switchTo("battleUI"); });
    onClick("btn_sky", [this] { SkyTower::open(client_); });
    onClick("btn_rank", [&game] { game.switchTo("RankingUI"); });
    onClick("pnl_buff", [this] { tapBuffRow(); });
    onClick("btn_pay", [&dialogs] { dialogs.showDialog<Charge>(); });
    onClick("btn_charge", [&dialogs] { dialogs.showDialog<Charge>(); });
    onClick("btn_gift", [this, &dialogs, refreshHeroes] {
        refreshHeroes();
        dialogs.showDialog<Gift>();
        // The tap hides the badge, but refreshUinfoDisplay lights it again as long as growUnseen
        // holds.
        imgNewGift_->setVisible(false);
    });
    onClick("btn_more", [this] {
        imgNewMore_->setVisible(false);
        openByName("MoreDetail");
    });
    onClick("btn_mail", [&dialogs] { dialogs.showDialog<Mail>(); });
    onClick("btn_manor", [this] { openManor(); });
    onClick("btn_ronglian", [this, refreshHeroes] {
        refreshHeroes();
        openSmelting();
    });
    onClick("btn_grp", [this] { AbyssUI::open(client_); });
    ui.widget("img_header")->setTouchEnabled(true);
    onClick("img_header", [&dialogs] { dialogs.showDialog<PlayerInfo>(); });
    onClick("btn_activity", [this, &dialogs] {
        dialogs.showDialog<ActivityList>(std::string("act"));
        imgNewActivety_->setVisible(false);
    });
    onClick("btn_union", [this] {
        ClubMember::open(client_, [this] {
            // The callback may run after the page's tree was dropped, hence the test before the
            // badge is touched.
            if (hasTree()) imgUnsign_->setVisible(false);
        });
    });
    bmfVip_->setTouchEnabled(true);
    onClick(bmfVip_, [&dialogs] { dialogs.showDialog<Vip>(); });
}

bool MainUI::gate(bool holds, const std::string& refusal) {
    // The condition is handed back unchanged, so a caller can show the refusal and leave in one
    // test.
    if (!holds) client_.messageManager().show(refusal);
    return holds;
}

void MainUI::openByName(std::string_view dialog) {
    // Names that are unknown or belong to a view of another kind are only logged, and the tap has
    // no other effect.
    if (const ViewEntry* entry = findView(dialog); entry && entry->kind == ViewKind::Dialog)
        client_.dialogManager().showDialog(dialog);
    else
        cclog("main page: the dialog %s is not in this build", dialog);
}

void MainUI::showTutorial(std::string_view guide) {
    // The marker is gone already.
    client_.user().showGuide(std::string(guide));
}

void MainUI::openManor() {
    if (!levelGate(client_, kManorLevel, "Unlocks at Lv.40")) return;
    GameUI& game = client_.gameUI();
    // The three manor guides share the button: any of them is its marker.
    if (!checkGuideIcon("build1")) {
        game.switchTo("Manor");
        return;
    }
    // With the marker on, the manor opens beforehand only if the guide's state is 1; in any other
    // state the tutorial starts from the main page. A missing entry reads as 0.
    if (client_.user().guide["build1"] == 1) game.switchTo("Manor");
    removeGuideIcon("build1");
    showTutorial("build1");
}

void MainUI::openSmelting() {
    // The dialog is opened before the tutorial starts, and it opens whether or not the marker is
    // there.
    openByName("EquipRonglian");
    if (!checkGuideIcon("delequipnew")) return;
    removeGuideIcon("delequipnew");
    showTutorial("delequipnew");
}

void MainUI::exitGame() {
    client_.alertManager().yesno("Reload", {alertText("Back to the login interface")}, [this] {
        auto& platform = client_.platform();
        // The stored sign-in is wiped before doExitGame, so the old id and session are gone when
        // the player is back at the login. This applies only where the platform needs a game login
        // and has an adapter.
        if (platform.needGameLogin() && platform.platform) {
            platform.platform->login_id.clear();
            platform.platform->login_session.clear();
        }
        client_.gameUI().doExitGame();
    });
}

// --- counters

double MainUI::expPercent(double exp, double levelMin, double levelMax) {
    // Equal bounds would divide by zero; the bar is shown full instead.
    if (levelMax == levelMin) return 100;
    // With bounds 100 and 400, 200 points give 33.3, floored to 33. The clamp keeps points outside
    // the bounds within 0 to 100.
    return std::clamp(std::floor(100 * (exp - levelMin) / (levelMax - levelMin)), 0.0, 100.0);
}

void MainUI::refreshUinfoDisplay() {
    if (!hasTree()) return;
    const User& u = client_.user();
    const bool manor = u.ulv >= kManorLevel;
    // The two buttons exclude each other: smelting shows up to level 39, the manor from level 40.
    ui.widget("btn_manor")->setVisible(manor);
    ui.widget("btn_ronglian")->setVisible(!manor);

    lbmCoin_->setString(numText(u.ucoin));
    lbmZuanshi_->setString(std::to_string(whole(u.ug)));
    lblLv_->setString(fmt::sprintf("Level: %d", u.ulv));
    lblUsername_->setString(u.uname);
    bmfVip_->setString(fmt::sprintf("V%d", whole(u.vip)));
    expbar_->setPercent(static_cast<float>(expPercent(u.uexp, u.ulvExpMin, u.ulvExpMax)));

    if (auto mailBadge = ui.button("btn_mail")->getChildByName("img_new")) mailBadge->setVisible(u.mail > 0);
    // Only shown here: the claimable-gifts state of the after-entry request stays.
    if (growUnseen()) imgNewGift_->setVisible(true);

    std::string icon;
    // Without a senior value, jobs 1 to 3 index the table from 0. Senior values 4 to 9 give
    // img_380 to img_385. Other combinations leave the icon as it is.
    if (u.senior == 0 && u.ujob >= 1 && u.ujob <= 3) {
        static constexpr const char* kJobIcons[] = {"res/ui/images/img_08.png", "res/ui/images/img_07.png",
                                                    "res/ui/images/img_09.png"};
        icon = kJobIcons[u.ujob - 1];
    } else if (u.senior >= 4 && u.senior <= 9) {
        icon = fmt::format("res/ui/images/img_{}.png", 376 + u.senior);
    }
    if (!icon.empty()) iconJob_->loadTexture(icon);
}

// --- clock

std::string MainUI::serverTimeText(long long serverNow, double serverTimeZone) {
    // The double modulo keeps the result in 0 to 86399 even for a negative time, where a single
    // one would be negative.
    const long long ofDay = ((serverNow % 86400) + 86400) % 86400;
    // The zone shifts the hour alone. For 90061 the second of the day is 3661, so the hour is 1:
    // zone 8 gives 9 and zone -5 gives -4, wrapped to 20, both followed by :01:01. One wrap is
    // enough for zones within 24 hours either way.
    double hour = static_cast<double>(ofDay / 3600) + serverTimeZone;
    if (hour >= 24)
        hour -= 24;
    else if (hour < 0)
        hour += 24;
    return fmt::format("Server Time: {}:{:02}:{:02}", numText(hour), ofDay % 3600 / 60, ofDay % 60);
}

void MainUI::refreshTime() {
    if (!hasTree()) return;
    const double now = serverNow(client_);
    lblTime_->setString(serverTimeText(static_cast<long long>(now), client_.session().serverTimeZone));
    // The earliest buff ran out: ask again, every tick until a list without it
    // arrives, but never while a request is awaited.
    if (buffList && !buffList->empty() && now > buffList->front().endts && !buffRequestInFlight()) showBuff();
}

// --- fights

engine::Color3B MainUI::rateColour(std::optional<double> before, double rate) {
    // A first rate has nothing to compare with and stays white, like an unchanged one; going from
    // 60 to 72 is green, and back to 60 is red.
    if (!before || *before == rate) return UICommon::White;
    return rate > *before ? UICommon::Green : UICommon::Red;
}

void MainUI::setBattleRate(double rate) {
    if (!hasTree()) return;
    // Taken before battleWinRate is overwritten; afterwards both values would be equal and the
    // colour would always be white.
    const engine::Color3B colour = rateColour(battleWinRate, rate);
    battleWinRate = rate;
    lblRate_->setString(fmt::sprintf("Win: %d%%", whole(rate)));
    lblRate_->setTextColor(colour);
    // The map label is optional: a missing one is skipped, and a map id without a row leaves the
    // old text.
    if (auto map = std::dynamic_pointer_cast<engine::ui::Text>(ui.find("lbl_map"))) {
        if (const MapRow* row = findRow(client_.configData().cfg_map, client_.map().mapid))
            map->setString(fmt::sprintf("Map: %s", row->mname));
    }
}

void MainUI::battleFinish(double gold, double exp) {
    // Gains are announced only while this page is the current screen; fights that end elsewhere
    // pass silently here.
    if (!hasTree() || client_.gameUI().getCurUIName() != kName) return;
    client_.messageManager().showMessageNode(expBack_, fmt::sprintf("Gold+%d", whole(gold)));
    // The experience message follows half a second after the gold, since both rise from the same
    // node.
    expGainTimer_ = after(
        0.5, [this, exp] { client_.messageManager().showMessageNode(expBack_, fmt::sprintf("Exp+%d", whole(exp))); });
}

// --- badges

void MainUI::showImg() {
    showImgTimer_ = after(0.5, [this] {
        send("getGiftInfoNew", json::array(), [this](const json& payload) {
            auto badge = imgNewGift_;
            // Reply slots count from 1: the first is the result, the second holds the gift rows
            // or, when the result is 0, the message to show.
            if (jint(at(payload, 1)) == 0) {
                badge->setVisible(false);
                client_.messageManager().show(jstr(at(payload, 2)));
                return;
            }
            const json& rows = at(payload, 2);
            bool claimable = false;
            // The loop stops at the first row whose stat is 1, as one claimable gift is enough for
            // the badge.
            for (std::size_t i = 1, n = count(rows); i <= n && !claimable; ++i)
                claimable = jint(field(at(rows, i), "stat")) == 1;
            badge->setVisible(claimable);
            User& user = client_.user();
            // A null slot leaves the user's stored value alone instead of resetting it to 0.
            if (!at(payload, 3).is_null()) user.paygift = jint(at(payload, 3));
            if (!at(payload, 4).is_null()) user.mooncard = jint(at(payload, 4));
        });
        send("getMyClub", ClubMember::myClubParams(client_), [this](const json& payload) {
            auto badge = imgUnsign_;
            User& user = client_.user();
            if (jint(at(payload, 1)) != 1) {
                badge->setVisible(false);
                // Any result but 1 is treated as having no club, so the id is reset along with the
                // badge.
                user.cid = 0;
                return;
            }
            auto& member = client_.gameUI().initUI<ClubMember>();
            // The records must be stored first: the badge, the club name and the club id are read
            // from them below.
            member.storeRecords(at(payload, 2), at(payload, 3));
            badge->setVisible(member.myclub->signleft < 0);
            user.cname = member.sysclub->cname;
            user.cid = member.sysclub->cid;
        });
        send("friendReqlist", json::array(), [this](const json& payload) {
            // A failed reply and an empty request list both hide the badge.
            imgNewMore_->setVisible(jint(at(payload, 1)) == 1 && count(at(payload, 2)) > 0);
        });
        showBuff();
    });
}

// --- guide markers

void MainUI::bindGuideMarkers() {
    auto smelting = ui.widget("btn_ronglian");
    auto manor = ui.widget("btn_manor");
    // Several ids may share a button: smelting serves two guides and the manor three.
    guideMarkers.bind({{"delequipnew", smelting},
                       {"suit", smelting},
                       {"build1", manor},
                       {"build2", manor},
                       {"build3", manor},
                       {"shop", ui.widget("btn_shop")},
                       {"crossBattle", ui.widget("btn_pk")},
                       {"abyss", ui.widget("btn_grp")}});
}

void MainUI::setGuideIcon(std::string_view id) {
    // `grow` has no marker: it drives the gift badge.
    if (id == "grow") {
        if (hasTree()) imgNewGift_->setVisible(growUnseen());
        return;
    }
    guideMarkers.set(id);
}

bool MainUI::growUnseen() const {
    const auto& guide = client_.user().guide;
    auto grow = guide.find("grow");
    // A topic missing from the guide map counts as unseen, the same as one stored with 0.
    return grow == guide.end() || grow->second == 0;
}

// --- buffs

bool MainUI::buffRequestInFlight() const {
    // The handle is weak, so a request that is already destroyed locks to null and counts as
    // finished, as does one whose xhr is 0.
    auto request = buffRequest_.lock();
    return request && request->xhr != 0;
}

void MainUI::showBuff() {
    buffRequest_ = send("getUserBuff", json::array(), [this](const json& payload) { onBuffs(payload); });
}

void MainUI::onBuffs(const json& payload) {
    // A refused reply leaves the list and the row as they were.
    if (refused(payload)) return;
    auto list = buffListFrom(at(payload, 2));
    if (!list) {
        cclog("getUserBuff: the buff list is no list; the row stays");
        return;
    }
    buffList = std::move(*list);
    // All slots are hidden before the filled ones are shown, so a shorter list leaves no ended
    // buff behind.
    for (auto& slot : buffSlots_) slot->setVisible(false);
    // Buffs beyond the row's slots get no icon, but the dialog still receives the whole list.
    const std::size_t shown = std::min<std::size_t>(kBuffSlots, buffList->size());
    for (std::size_t i = 0; i < shown; ++i) {
        buffSlots_[i]->setVisible(true);
        client_.uiCommon().loadExternalTexture(buffIcons_[i], (*buffList)[i].imgs);
    }
    if (openDialog) {
        // Cleared before the dialog opens, so later lists from the clock's requests only refresh
        // the row.
        openDialog = false;
        client_.dialogManager().showDialog<Buff>(*buffList);
    }
}

void MainUI::tapBuffRow() {
    // Until the first list has arrived a tap does nothing; an empty list still opens the dialog.
    if (!buffList) return;
    const double now = serverNow(client_);
    // This looks at the whole list, whereas the clock tests only its front. The end second itself
    // still counts as running: a buff ending at 1000 has ended at 1001, not at 1000.
    const bool ended =
        std::any_of(buffList->begin(), buffList->end(), [now](const BuffRecord& b) { return b.endts - now < 0; });
    if (!ended) {
        client_.dialogManager().showDialog<Buff>(*buffList);
        return;
    }
    // The fresh list opens the dialog; one awaited already will do.
    openDialog = true;
    if (!buffRequestInFlight()) showBuff();
}

}  // namespace game
