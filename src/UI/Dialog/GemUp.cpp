/*
 * Upgrades a jewel for gold, other jewels or both, with a luck value that grows on failure.
 * choose() copies the jewel's table row into gem and works out its costs; upgrade() sends that
 * choice and books the costs and the outcome from the reply. Either outcome leads back to
 * choose(), which brings the prices, owned counts and luck bar up to date.
 */
#include "src/UI/Dialog/GemUp.h"

#include <fmt/printf.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/Gem.h"
#include "src/UI/BagUI.h"
#include "src/UI/ClubMember.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/ItemSelect.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr int kGuildSkillJewels = 3;
constexpr long long kSuccess = 1;
constexpr long long kFailure = 2;
constexpr engine::Color3B kShort{255, 0, 0};

// The price line in white when it can be met, else red.
void priceLine(const std::shared_ptr<engine::ui::Text>& label, const std::string& text, bool met) {
    label->setString(text);
    label->setTextColor(met ? UICommon::White : kShort);
    label->setVisible(true);
}

}  // namespace

void GemUp::onCreate() {
    tile_ = ui.image("item_img_main");
    name_ = ui.label("Label_23");
    expend1_ = ui.label("Label_expend1");
    expend2_ = ui.label("Label_expend2");
    luck_ = ui.label("lbl_luck");
    bar_ = ui.loadingBar("luck_bar");
    require_ = ui.layout("pnl_require");
    onClick(tile_, [this] {
        client_.dialogManager().showSubDialog<ItemSelect>(ui.nativeUI, isJewel, [this](long long id) { choose(id); });
    });
    onClick("btn_up", [this] { upgrade(); }, "0");
    onClick("btn_help", [this] { client_.dialogManager().showSubDialog<HelpDialog>(ui.nativeUI, HelpText::helpGemUp()); });
    // An upgrade only marks the bag with setNeedRefresh, so the redraw is left to this button.
    onClick("btn_close", [this] {
        client_.bagUI().refreshUI();
        close();
    });
}

void GemUp::onShow(long long gemId) {
    // The display is reset first because choose() returns early for an unknown id; the prices then
    // stay hidden and the bar stays at 0.
    client_.uiCommon().setItemImg(tile_, 0, 0);
    require_->removeAllChildren();
    expend1_->setVisible(false);
    expend2_->setVisible(false);
    luck_->setString(numText(client_.user().uluck));
    bar_->setPercent(0);
    choose(gemId);
}

void GemUp::choose(long long gemId) {
    const GemRow* row = findRow(client_.configData().cfg_gem, gemId);
    if (!row) {
        // An id the jewel table lacks leaves the choice as it was.
        cclog("GemUp: jewel %d has no row in the jewel table", gemId);
        return;
    }
    gem = *row;
    const User& user = client_.user();
    client_.uiCommon().setItemImg(tile_, gemId, 0, false);
    name_->setString(row->name);

    // Without a guild screen to read the club from, the discount is 0.
    const ClubMember* guild = client_.gameUI().findScreen<ClubMember>();
    const double discount = guild ? user.offsetByClubSkill(kGuildSkillJewels, guild->myclub) : 0;
    // The discounted price is kept in the member, so the amount shown is also the amount booked
    // after the upgrade.
    needCoin = upgradeCoin(row->coin, discount);
    if (needCoin != 0)
        priceLine(expend2_, fmt::sprintf("Gold: %d (Owned: %s)", needCoin, numText(user.ucoin)),
                  static_cast<double>(needCoin) <= user.ucoin);
    else
        expend2_->setVisible(false);

    needGemId = row->needid;
    needGemCount = row->count;
    if (needGemId != 0) {
        const GemRow* need = findRow(client_.configData().cfg_gem, needGemId);
        const long long owned = client_.bagUI().getItemCount(needGemId);
        priceLine(expend1_, fmt::sprintf("%s*%d (Owned: %d)", need ? need->name : std::string(), needGemCount, owned),
                  needGemCount <= owned);
    } else {
        expend1_->setVisible(false);
    }

    // Luck belongs to the player but its maximum to the jewel, so the same 30 points can read
    // 30/100 on one jewel and 30/200 on another.
    luck_->setString(fmt::sprintf("%d/%d", whole(user.uluck), row->maxluck));
    bar_->setPercent(static_cast<float>(luckPercent(user.uluck, static_cast<double>(row->maxluck))));
}

void GemUp::upgrade() {
    if (!gem) {
        client_.messageManager().show("Please select the Jewels you want to upgrade");
        playEffectSound(client_, "main");
        return;
    }
    // The choice and its costs are copied because choose() can overwrite the members before the
    // reply arrives; the reply must book what was requested. Prices shown in red do not stop the
    // request.
    const GemRow chosen = *gem;
    const long long coin = needCoin, needId = needGemId, needCount = needGemCount;
    sendOk("upGemnew", json::array({chosen.itemid}), [this, chosen, coin, needId, needCount](const json& payload) {
        BagUI& bag = client_.bagUI();
        const long long outcome = jint(at(payload, 2));
        // An unknown outcome leaves before anything is booked.
        if (outcome != kSuccess && outcome != kFailure) {
            cclog("upGemnew: unknown outcome %d", outcome);
            return;
        }
        // Gold and needed jewels are spent on both outcomes, while the chosen jewel itself is used
        // up only on success.
        client_.gameUI().addUserCoin(-static_cast<double>(coin));
        if (needId != 0) bag.reduceItem(needId, static_cast<double>(needCount));
        if (outcome == kSuccess) {
            client_.messageManager().show("Upgrading successful!");
            bag.reduceItem(chosen.itemid, 1);
            // Field 3 depends on the outcome: on success it is the id of the new jewel, with its
            // count in field 4; on failure it is the new luck total.
            const long long made = jint(at(payload, 3));
            bag.addItem(made, jnum(at(payload, 4)));
            // Luck is cleared before choose(), which draws the bar from it.
            client_.user().uluck = 0;
            choose(made);
        } else {
            client_.messageManager().show("Failed, Fortune Pts increased!", UICommon::Yellow);
            // The reply's value replaces the old luck instead of being added to it.
            client_.user().uluck = static_cast<double>(jint(at(payload, 3)));
            // Choosing the same jewel again redraws the owned counts, which the costs have just
            // lowered.
            choose(chosen.itemid);
        }
        playEffectSound(client_, "coin");
        bag.setNeedRefresh();
    });
}

}  // namespace game
