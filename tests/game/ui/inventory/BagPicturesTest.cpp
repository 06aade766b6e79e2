// The bag and the dialogs it leads to as the player sees them, on the
// phone's screen and in a squat window, their texts checked: each tab, the
// item popup of a jewel, a jewel bag, a rune and a timed item, the socket
// and jewel-upgrade dialogs, enhancement and smelting.
#include <gtest/gtest.h>

#include <string>

#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/UI/DialogManager.h"
#include "src/UI/Dialog/EquipQianghua.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/Dialog/GemEmbed.h"
#include "src/UI/Dialog/GemUp.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/GameUI.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Legibility.h"
#include "tests/support/Recorded.h"

namespace {

using testing_support::InGame;
using testing_support::recordedReplies;
using testing_support::shot;

// The body runs once per window size. Each pass builds its own InGame, so nothing from the first
// pass, open dialogs included, reaches the second. Every picture name ends in the window's width,
// which keeps the two sets apart.
TEST(BagPictures, TheBagItsPopupAndItsDialogsRender) {
    for (engine::Size win : {engine::Size{640, 960}, engine::Size{768, 1024}}) {
        SCOPED_TRACE(win.width);
        InGame g(testing_support::TestClientOptions{.winSize = win});
        game::Client& c = g.client();
        c.configData().loadCfgData();
        c.user().ulv = 30;
        c.user().bag = 100;
        game::BagUI& bag = c.bagUI();
        // Element 0 of a reply is its outer status; onBag takes the payload that follows it.
        bag.onBag(recordedReplies("getBag")[1]);
        g.tc.server().replace("getForgeInfonew", testing_support::recordedReply("getForgeInfonew"));
        // The suffix comes out as "-640" or "-768". The cast keeps decimals out of it, which
        // to_string would append to a floating-point width.
        const std::string size = "-" + std::to_string(static_cast<int>(win.width));
        auto settle = [&] { g.tc.advance(0.5); };
        auto& dialogs = c.dialogManager();

        c.gameUI().switchTo("bagUI");
        bag.doOpenNormal();
        settle();
        shot(g.tc, "bag-gear" + size);
        // Gear is missing from the list because doOpenNormal has already shown that tab. Only the
        // first element spells std::pair, as the type of the list can't be deduced from bare
        // braces.
        for (const auto& [tab, name] : {std::pair{"btn_item", "items"}, {"btn_fuwen", "runes"}, {"btn_buff", "buffs"}}) {
            g.tc.tap(tab);
            settle();
            shot(g.tc, "bag-" + std::string(name) + size);
        }

        // A timed item is opened by its record, the others by id, because two timed entries can
        // share one item id.
        game::ItemDetail::open(c, c.user().userTimeItems.at(0));
        settle();
        shot(g.tc, "popup-timed" + size);
        // Each popup opens over the one before without a close, so the single close after the loop
        // is enough before the other dialogs are pictured.
        for (long long item : {104, 12, 1011, 10}) {
            game::ItemDetail::open(c, item);
            settle();
            shot(g.tc, "popup-" + std::to_string(item) + size);
        }
        dialogs.dialog<game::ItemDetail>().close();

        // A copy, handed to both the socket and the enhancement dialog.
        const game::GearRecord gear = c.user().userEquips.at(9014);
        dialogs.showDialog<game::GemEmbed>(gear);
        settle();
        shot(g.tc, "gem-embed" + size);
        dialogs.dialog<game::GemEmbed>().close();
        dialogs.showDialog<game::GemUp>(104);
        settle();
        shot(g.tc, "gem-up" + size);
        dialogs.dialog<game::GemUp>().close();
        dialogs.showDialog<game::EquipQianghua>(gear);
        settle();
        shot(g.tc, "enhance" + size);
        dialogs.dialog<game::EquipQianghua>().close();
        dialogs.showDialog<game::EquipRonglian>();
        settle();
        shot(g.tc, "smelting" + size);
    }
}

}  // namespace
