/*
 * Fetches the ranking anew at each showing: onShow empties the list and the info line, then
 * refreshRank asks the server and fills both when the reply comes. The reply holds the climbers at
 * 2 and the player's place at 3, while the player's own floor is taken from the abyss screen's
 * data. A climber's place is not read from the record but follows from the position after sorting.
 */
#include "src/UI/Dialog/AbyssRank.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/AbyssUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

void AbyssRank::onCreate() {
    list_ = ui.listView("lv_rank");
    info_ = ui.layout("pnl_info");
    onClick("btn_close", [this] { close(); });
    onClick("btn_close1", [this] { close(); });
}

void AbyssRank::onCheckRows() { newRow(AbyssClimberRecord{}, 1); }

UiDelegate AbyssRank::newRow(const AbyssClimberRecord& climber, long long place) {
    UiDelegate row = loadRow(kRowLayout);
    setItemInfo(row, climber, place);
    return row;
}

void AbyssRank::onShow() {
    list_->removeAllItems();
    info_->removeAllChildren();
    refreshRank();
}

void AbyssRank::refreshRank() {
    sendOk("getPvaRank", json::array(), [this](const json& p) {
        myRank = jint(at(p, 3));
        long long floor = 0;
        // Without an abyss screen the floor stays 0, and the info line is still built with that 0
        // as the record.
        if (auto* abyss = client_.gameUI().findScreen<AbyssUI>()) floor = jint(field(abyss->abyssInfo, "level"));
        info_->removeAllChildren();
        auto text = engine::ui::RichText::create();
        text->setAnchorPoint({0, 0.5f});
        text->setContentSize(info_->getContentSize());
        text->setPosition(10, info_->getContentSize().height / 2);
        const engine::Color3B light{255, 236, 200};
        RichElements runs{RTE("Record:", 24, light), RTE(numText(static_cast<double>(floor)), 24, UICommon::OrangeE),
                          RTE("            My rank:", 24, light)};
        if (myRank > 0)
            runs.push_back(RTE(numText(static_cast<double>(myRank)), 24, UICommon::OrangeE));
        else
            runs.push_back(RTE("No ranking available.", 24, light));
        for (const auto& e : runs) text->pushBackElement(e);
        text->formatText();
        info_->addChild(text);

        std::vector<AbyssClimberRecord> climbers;
        const json& list = at(p, 2);
        // Positions in the reply count from 1, hence the inclusive end. Entries that are not
        // objects drop out before places are given, so they leave no gap in the numbering.
        for (std::size_t i = 1, n = count(list); i <= n; ++i)
            if (at(list, i).is_object()) climbers.push_back(AbyssClimberRecord::from(at(list, i)));
        // Stable, so that equal floors keep the server's order: 30, 42, 30 becomes 42, the first
        // 30, the second 30.
        std::stable_sort(climbers.begin(), climbers.end(),
                         [](const AbyssClimberRecord& a, const AbyssClimberRecord& b) { return a.level > b.level; });
        // Emptied here too, since refreshRank can run without onShow and a second reply would
        // otherwise add its rows below the first.
        list_->removeAllItems();
        for (std::size_t i = 0; i < climbers.size(); ++i)
            list_->pushBackCustomItem(newRow(climbers[i], static_cast<long long>(i) + 1).rootWidget());
    });
}

void AbyssRank::setItemInfo(UiDelegate& row, const AbyssClimberRecord& climber, long long place) {
    engine::Color3B colour{255, 255, 255};
    // The first three places get their own colour for the whole row; from the fourth on it stays
    // white.
    if (place == 1) colour = {255, 204, 0};
    if (place == 2) colour = {255, 0, 255};
    if (place == 3) colour = {0, 216, 255};
    const std::pair<const char*, std::string> cells[] = {
        {"lbl_index", numText(static_cast<double>(place))},
        {"lbl_lv", numText(static_cast<double>(climber.ulv))},
        {"lbl_name", climber.uname},
        {"lbl_job", client_.user().getJobName(climber.ujob, 3, climber.senior)},
        {"lbl_rank", numText(static_cast<double>(climber.level))},
    };
    for (const auto& [name, text] : cells) {
        auto label = row.label(name);
        label->setString(text);
        label->setTextColor({colour.r, colour.g, colour.b, 255});
    }
}

}  // namespace game
