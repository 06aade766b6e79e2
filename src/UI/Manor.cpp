/*
 * Draws the manor from one server record and runs the countdown of the building under
 * construction. Each show fetches the record; the reply replaces it, copies its remaining times
 * and calls refresh, which draws labels and locks and starts a 1-second timer if something is
 * being built. When the count runs out, the timer is dropped and the record fetched again. The
 * buttons for the later buildings test the City level in that same record.
 */
#include "src/UI/Manor.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/Dialog/ManorBuildings.h"
#include "src/UI/Dialog/ManorMajor.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
// These levels match the lock pictures in refresh, where a City above 3 hides img_4 and above 5
// hides img_5; change both places together, or a lock and its button will disagree.
constexpr long long kTrainingCity = 4;
constexpr long long kMineCity = 6;
}  // namespace

long long Manor::smithyLevel(Client& client) {
    const Manor* manor = client.gameUI().findScreen<Manor>();
    return manor && manor->buildInfo ? manor->buildInfo->level(kSmithy) : 0;
}

void Manor::onCreate() {
    onClick("btn_1", [this] { openCity(); });
    onClick("btn_2", [this] { client_.dialogManager().showDialog<ManorSmithy>(); });
    onClick("btn_3", [this] { client_.dialogManager().showDialog<ManorMarket>(); });
    onClick("btn_4", [this] { openFromCity<ManorTrain>(kTrainingCity, "Unlocks at Lv.4 City"); });
    onClick("btn_5", [this] { openFromCity<ManorMine>(kMineCity, "Unlocks at Lv.6 City"); });
    for (int type = 1; type <= kManorBuildings; ++type) levelLabel(type);
    for (int lock = 4; lock <= 6; ++lock) ui.image(fmt::format("img_{}", lock));
    ui.label("lb_name");
    guideMarkers.bind({{"build2", ui.button("btn_1")}});
}

std::shared_ptr<engine::ui::Text> Manor::levelLabel(int type) { return ui.label(fmt::format("lb_{}", type)); }

void Manor::onShow() {
    sendOk("getMyBuildInfo", json::array(), [this](const json& reply) {
        buildInfo = ManorBuildRecord::from(at(reply, 2));
        leftTime = buildInfo->ts;
        build4ts = buildInfo->build4ts;
        build5ts = buildInfo->build5ts;
        refresh();
    });
}

void Manor::refresh() {
    for (int lock = 4; lock <= 6; ++lock) ui.image(fmt::format("img_{}", lock))->setVisible(true);
    if (!buildInfo) return;
    const ManorBuildRecord& info = *buildInfo;
    ui.label("lb_name")->setString(fmt::sprintf("Location: %s", info.bname));
    for (int type = 1; type <= kManorBuildings; ++type) {
        if (!info.hasLevel(type)) continue;
        auto label = levelLabel(type);
        label->setTextColor(engine::Color3B{255, 255, 255});
        label->setVisible(true);
        label->setString(fmt::sprintf("Lv.%d", info.level(type)));
    }
    // The countdown replaces the level text just written, so this has to follow the loop. A
    // building number above kManorBuildings has no label on this page.
    if (info.constructing() && info.building <= kManorBuildings) {
        auto label = levelLabel(static_cast<int>(info.building));
        label->setTextColor(UICommon::BlueE);
        label->setString(UICommon::timeFormatNumber(leftTime));
        if (!schedulerM) schedulerM = every(1, [this] { refreshTimeM(); });
    }
    if (info.level(kCity) > 3) ui.image("img_4")->setVisible(false);
    if (info.level(kCity) > 5) ui.image("img_5")->setVisible(false);
    auto& guide = client_.user().guide;
    if (guide["build2"] < 1 || guide["build3"] < 1) setGuideIcon("build2");
}

void Manor::refreshTimeM() {
    leftTime -= 1;
    if (leftTime > 0 && buildInfo && buildInfo->building > 0 && buildInfo->building <= kManorBuildings) {
        levelLabel(static_cast<int>(buildInfo->building))->setString(UICommon::timeFormatNumber(leftTime));
        return;
    }
    // The timer has to go before the fetch: refresh starts a new one only while schedulerM is
    // empty, and a timer left running would fetch again every second.
    schedulerM.reset();
    onShow();
}

void Manor::openCity() {
    auto& user = client_.user();
    if (!checkGuideIcon("build2")) {
        client_.dialogManager().showDialog<ManorMajor>();
        return;
    }
    // With the marker up, the tap leads to the guide. The dialog opens as well only when guide
    // build2 is already 1, the case where build3 is still below 1; at 0 the dialog waits for the
    // next tap.
    if (user.guide["build2"] == 1) client_.dialogManager().showDialog<ManorMajor>();
    removeGuideIcon("build2");
    user.showGuide("build2");
}

template <class T>
void Manor::openFromCity(long long cityLevel, const char* lockedText) {
    if (!buildInfo || buildInfo->level(kCity) < cityLevel) {
        client_.messageManager().show(lockedText);
        return;
    }
    client_.dialogManager().showDialog<T>();
}

}  // namespace game
