/*
 * Titles the filter buttons with counts taken from the user's gear at each showing, and passes a
 * tap on to the bag screen, which does the filtering, before closing. The handlers are bound once
 * in onCreate, so onShow changes nothing but titles.
 */
#include "src/UI/Dialog/BagFilter.h"

#include <fmt/printf.h>

#include <map>

#include "engine/ui/Button.h"
#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/User.h"

namespace game {

namespace {

constexpr long long kSlots[] = {1, 2, 3, 5, 6, 7, 8, 10, 12, 14};
constexpr long long kGrades = 5;

}  // namespace

void BagFilter::onCreate() {
    onClick("btn_close", [this] { close(); });
    BagUI& bag = client_.bagUI();
    for (long long slot : kSlots)
        onClick(fmt::format("btn_type_{}", slot), [this, &bag, slot] {
            bag.doOpenNormalWithTypeFilter(slot);
            close();
        });
    // Grades run from 0 to 4, the same range that onShow titles.
    onClickEach("btn_star_{}", 0, kGrades - 1, [this, &bag](int star) {
        bag.doOpenNormalWithStarFilter(star);
        close();
    });
    onClick("btn_ismain", [this, &bag] {
        bag.doOpenNormalWithMain();
        close();
    });
    onClick("btn_all", [this, &bag] {
        bag.setNeedRefresh();
        bag.doOpenNormal();
        close();
    });
}

void BagFilter::onShow() {
    std::map<long long, long long> bySlot, byStar;
    long long artifacts = 0, all = 0;
    for (const auto& [eid, g] : client_.user().userEquips) {
        if (User::isEquiped(g)) continue;
        // One artifact adds to its slot, its grade, the artifacts and the total, so the titles
        // overlap. Gear in a slot outside kSlots still counts towards its grade and the total.
        ++bySlot[g.etype];
        ++byStar[g.star];
        if (User::isAdvEquip(g)) ++artifacts;
        ++all;
    }
    const auto& names = client_.configData().cfg_equip_etype;
    for (long long slot : kSlots) {
        auto name = names.find(static_cast<int>(slot));
        // A slot without gear reads as a fresh 0 from the map and shows "*0"; one missing from the
        // names table shows its count without a name.
        ui.button(fmt::format("btn_type_{}", slot))
            ->setTitleText(fmt::sprintf("%s *%d", name == names.end() ? "" : name->second, bySlot[slot]));
    }
    for (long long star = 0; star < kGrades; ++star)
        ui.button(fmt::format("btn_star_{}", star))
            ->setTitleText(fmt::sprintf("%s*%d", User::starToText(star), byStar[star]));
    ui.button("btn_all")->setTitleText(fmt::sprintf("All*%d", all));
    ui.button("btn_ismain")->setTitleText(fmt::sprintf("Artifact*%d", artifacts));
}

}  // namespace game
