/*
 * Turns a farming record into coloured text on a panel laid over the battle screen. A new record
 * is compared field by field with curStatData, the record shown before it, and takes its place
 * once the labels are written. The panel must be created before attachTo hands its root to the
 * screen. Without a tree, setShown and setBattleStaticData do nothing, so such a record is not
 * kept for comparison either.
 */
#include "src/UI/BattleStatistics.h"

#include <fmt/printf.h>

#include <cmath>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/Map.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
// The figure rows in the record's order, with their formats.
constexpr const char* kRowLabels[5] = {"lbl_battle_win_rate", "lbl_battle_time", "lbl_battle_coin", "lbl_battle_exp",
                                       "lbl_battle_equip_drop"};
constexpr const char* kRowFormats[5] = {"%d%%", "%d/H", "%d/H", "%d/H", "%d/Monster"};
// The panel's top edge below the top of the battle screen.
constexpr float kTopGap = 24;

}  // namespace

void BattleStatistics::onCreate() {
    for (int n = 0; n < 5; ++n) rows_[n] = ui.label(kRowLabels[n]);
    avgTime_ = ui.label("lbl_battle_avg_time");
    lvup_ = ui.label("lbl_lvup");
    onClick(ui.rootWidget(), [this] { setShown(false); });
}

void BattleStatistics::attachTo(const engine::NodePtr& screenRoot) {
    engine::Size area = screenRoot->getContentSize();
    // The anchor is the middle of the panel's top edge, so the position below centres it and fixes
    // its top whatever its height.
    root()->setAnchorPoint({0.5f, 1});
    root()->setPosition(area.width / 2, area.height - kTopGap);
    screenRoot->addChild(root(), 20);
}

void BattleStatistics::setShown(bool shown) {
    if (!hasTree()) return;
    root()->setVisible(shown);
    ui.rootWidget()->setTouchEnabled(shown);
}

bool BattleStatistics::shown() const { return hasTree() && root()->isVisible(); }

engine::Color3B BattleStatistics::trend(int n, double now) const {
    if (!curStatData) return kWhite;
    const double before = (*curStatData)[n];
    if (before > now) return kRed;
    if (before < now) return kGreen;
    return kWhite;
}

void BattleStatistics::write(const std::shared_ptr<engine::ui::Text>& label, const std::string& text,
                             engine::Color3B colour) {
    label->setString(text);
    label->setTextColor({colour.r, colour.g, colour.b, 255});
}

void BattleStatistics::setBattleStaticData(const nlohmann::json& stat) {
    setBattleStaticData(BattleStatRecord::from(stat));
}

void BattleStatistics::setBattleStaticData(const BattleStatRecord& s) {
    if (!hasTree()) return;
    // Record fields count from 1 and rows_ from 0: field 1, the win rate, goes to rows_[0].
    for (int n = 1; n <= 5; ++n) write(rows_[n - 1], fmt::sprintf(kRowFormats[n - 1], whole(s[n])), trend(n, s[n]));
    // The drop row shows the farmed map's drop rate, in the colour its own figure earned.
    const MapRow* map = findRow(client_.configData().cfg_map, client_.map().mapid);
    // Only the text is replaced, so the colour from the loop stays. A rate of 2500 shows as 25%,
    // and a map without a row shows 0%.
    rows_[4]->setString(fmt::sprintf("%d%%/Monster", whole((map ? map->rate : 0) / 100)));

    // No fights in an hour leave no time per fight to show.
    const std::string perFight =
        s[2] == 0 ? std::string("---") : UICommon::timeFormat(std::floor(3600 / s[2])) + "/Combat";
    // 120 fights an hour give 3600 / 120 = 30 seconds each. The colour follows the fights per
    // hour, so green here means a shorter time.
    write(avgTime_, perFight, trend(2, s[2]));

    const User& u = client_.user();
    if (u.ulv >= u.getMaxUlv()) {
        lvup_->setString("Max Level");
    } else {
        // With 5000 missing and 20000 gained an hour, the time is 5000 * 3600 / 20000 = 900
        // seconds. A gain of zero never reaches the division.
        const double missing = u.ulvExpMax - u.uexp;
        const std::string time = s[4] > 0 ? "It takes about" + UICommon::timeFormatMin(missing * 3600 / s[4])
                                          : std::string("Leveling time unpredictable.");
        lvup_->setString(fmt::sprintf("Lv.%d requires %s more Exp. %s", u.ulv + 1, numText(missing), time));
    }
    // Stored last, because trend would otherwise compare the record with itself and turn every
    // figure white.
    curStatData = s;
}

void BattleStatistics::setInitData() {
    if (hasTree()) {
        for (const auto& label : rows_) write(label, "---", kWhite);
        write(avgTime_, "---", kWhite);
        lvup_->setString("--");
    }
    curStatData.reset();
}

}  // namespace game
