/*
 * Shows the remaining time at once, then asks the server for the reward lines and builds one
 * scrolling report from the fixed rules and those lines. The report is built only when an answer
 * with result 1 comes. onCreate must have fetched the scroll view and the time label before onShow
 * uses them.
 */
#include "src/UI/Dialog/CrossBattleAwardRule.h"

#include <fmt/printf.h>

#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/CrossBattleUI.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/GameUI.h"

namespace game {

RichElements CrossBattleAwardRule::rules() {
    return {
        RTE("·The Combating Level rewards of the last competition are delivered on the first Monday of each month, "
            "to every warrior who fought at least 10 battles in it.\n\n"),
        RTE("·The server of the champion celebrates one day of double experience, double drops and double gold.\n"),
        RTE("·The servers of the warriors ranked 2nd to 5th celebrate one day of double drops and double gold.\n"),
        RTE("·The servers of the warriors ranked 6th to 10th celebrate one day of double gold.\n"),
        RTE("·A server may hold several of these celebrations at once, but their bonuses do not stack.\n\n"),
    };
}

void CrossBattleAwardRule::onCreate() {
    view_ = ui.scrollView("sv_report");
    lblTime_ = ui.label("lbl_time");
    onClick("btn_close", [this] { close(); });
    onClick("btn_close1", [this] { close(); });
}

void CrossBattleAwardRule::onShow() {
    // The text is read from CrossBattleUI once per show, so it stands still while the dialog is
    // open.
    lblTime_->setString(
        fmt::sprintf("This competition will close in: %s", client_.gameUI().initUI<CrossBattleUI>().timestr));
    send("getCfgCbGift", json::array(), [this](const json& p) {
        if (jint(at(p, 1)) != 1) return;
        auto report = newInfoReport(*view_);
        for (const auto& run : rules()) report->pushBackElement(run);
        const json& lines = at(p, 2);
        // The list is counted from 1, so the loop includes n; an empty list leaves the fixed rules
        // alone.
        for (std::size_t i = 1, n = count(lines); i <= n; ++i)
            report->pushBackElement(RTE(fmt::sprintf("● %s\n", jstr(at(lines, i)))));
        fitInfoReport(*view_, *report);
        view_->jumpToTop();
    });
}

}  // namespace game
