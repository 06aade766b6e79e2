#include "src/UI/Dialog/BagSellMul.h"

#include <fmt/printf.h>

#include <map>

#include "engine/ui/Text.h"
#include "src/UI/BagUI.h"
#include "src/User.h"

namespace game {

namespace {

// White to Purple; orange gear is never sold by colour.
constexpr int kLastGrade = 3;

}  // namespace

void BagSellMul::onCreate() {
    onClick("btn_close", [this] { close(); });
    onClickEach(
        "btn_star_{}", 0, kLastGrade,
        [this](int star) {
            client_.bagUI().doDoSellMulti(star);
            close();
        },
        "coin");
}

void BagSellMul::onShow() {
    // Counted as the player sees the bag: the sale itself skips enhanced,
    // socketed, locked and enchanted gear.
    std::map<long long, long long> byStar;
    for (const auto& [eid, g] : client_.user().userEquips)
        if (!User::isEquiped(g) && !User::isAdvEquip(g)) ++byStar[g.star];
    for (int star = 0; star <= kLastGrade; ++star)
        ui.label(fmt::format("lbl_star_{}", star))
            ->setString(fmt::sprintf("%s*%d", User::starToText(star), byStar[star]));
}

}  // namespace game
