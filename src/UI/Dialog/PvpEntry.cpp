/*
 * Asks for the player's standings when shown, fills three panels from the reply and lets the
 * player into a mode if its conditions hold. onReply leaves cbType with either the season record
 * or the closing text, and enterCross acts on those stored values without asking again. The other
 * two modes share one power gate, which does not depend on the reply.
 */
#include "src/UI/Dialog/PvpEntry.h"

#include <fmt/printf.h>

#include "engine/ui/Layout.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/ArenaEntry.h"
#include "src/UI/CrossBattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr const char* kCrossGuide = "crossBattle";
constexpr engine::Color3B kValueColour{0, 102, 255};

// The old children go first; without that a second reply would draw its text over the first.
void refill(UICommon& common, engine::NodePtr panel, const RichElements& runs) {
    panel->removeAllChildren();
    common.createRichText(panel, runs);
}

}  // namespace

void PvpEntry::onCreate() {
    cbType = 1;
    pnlPvp_ = ui.layout("pnl_pvp");
    pnlCross_ = ui.layout("pnl_cross");
    pnlGvg_ = ui.layout("pnl_gvg");
    guideMarkers.bind({{kCrossGuide, ui.widget("btn_cross")}});
    onClick("btn_pvp", [this] { enterWithPower(1000, "1000+ Power is required.", "pvpUI"); });
    onClick("btn_cross", [this] { enterCross(); });
    onClick("btn_gvg", [this] { enterWithPower(1500, "1,500+ Power is required.", "gvgUI"); });
    onClick("btn_close", [this] { close(); });
    onClick("btn_close1", [this] { close(); });
}

void PvpEntry::onShow() {
    const User& user = client_.user();
    auto seen = user.guide.find(kCrossGuide);
    // The marker is set from level 30 on, while the guide's count is missing or below 1.
    if (user.ulv >= 30 && (seen == user.guide.end() || seen->second < 1)) setGuideIcon(kCrossGuide);
    send("getPvpNew", json::array(), [this, power = user.zhanli](const json& p) { onReply(p, power); });
}

void PvpEntry::onReply(const json& p, double power) {
    // Results 1 and 2 both carry something to show, so neither counts as a refusal. A refused
    // reply changes no panel and no stored state.
    if (refused(p, {1, 2})) return;
    const long long result = jint(at(p, 1));
    UICommon& common = client_.uiCommon();
    if (result == 1) {
        const json& season = at(p, 2);
        // A missing index reads as unlisted and a null rank as 2000, so the line is complete even
        // for a player without a season entry.
        std::string place = absent(field(season, "index")) ? "Not on the list" : jstr(field(season, "index"));
        std::string level = field(season, "rank").is_null() ? "2000" : jstr(field(season, "rank"));
        std::string left = UICommon::timeFormatDay(jnum(field(season, "seasonts")) - serverNow(client_));
        // Anything but an object is replaced by an empty one, so the battlefield screen is always
        // handed an object.
        cb_info = season.is_object() ? season : json::object();
        cbType = 1;
        refill(common, pnlCross_,
               {RTE("Rank"), RTE(place, 25, kValueColour), RTE(" Combating Level"), RTE(level, 25, kValueColour),
                RTE("\n"), RTE(fmt::sprintf("This competition will close in: %s", left))});
    } else {
        // A closed battlefield only stores its text; the player sees it on tapping the button.
        cbType = 2;
        cbMsg = jstr(at(p, 2));
    }
    ArenaEntryRecord arena = ArenaEntryRecord::from(at(at(p, 3), 3));
    // Read for both results, since the arena's standing does not depend on the battlefield. Index
    // 0 is shown as "N/A".
    refill(common, pnlPvp_,
           {RTE("Rank"), RTE(arena.index == 0 ? "N/A" : numText(arena.index), 25, kValueColour), RTE("\n"),
            RTE("Power"), RTE(numText(power), 25, kValueColour), RTE("\n"), RTE("Reward"),
            RTE(arenaRewardText(client_.configData().cfg_item, arena.awards, RewardSpacing::AfterCount), 25,
                kValueColour)});
    refill(common, pnlGvg_,
           {RTE("Reward for team leader"), RTE("\n"), RTE("Gem bags, massive golds", 25, kValueColour), RTE("\n"),
            RTE("Reward for Member:"), RTE("Gold", 25, kValueColour)});
}

void PvpEntry::enterWithPower(double needed, const char* refusal, const char* screen) {
    // Uses the power at the tap, not the figure drawn in the panel. Exactly the needed power is
    // enough: 1000 passes a gate of 1000.
    if (client_.user().zhanli < needed) {
        client_.messageManager().show(refusal);
        return;
    }
    client_.gameUI().switchTo(screen);
    close();
}

void PvpEntry::enterCross() {
    // Comes before the checks below, so the tap settles the marker even when entry is then
    // refused.
    if (checkGuideIcon(kCrossGuide)) {
        removeGuideIcon(kCrossGuide);
        client_.user().showGuide(kCrossGuide);
    }
    if (cbType == 2) {
        client_.messageManager().show(cbMsg);
        return;
    }
    if (client_.user().senior == 0) {
        client_.messageManager().show("Complete Class Advance First!");
        return;
    }
    client_.gameUI().switchTo<CrossBattleUI>(cb_info);
    close();
}

}  // namespace game
