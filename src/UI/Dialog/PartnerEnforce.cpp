/*
 * Runs cultivation for one hero and turns each result into an offer the player accepts or cancels.
 * A gem run goes from kind() through gemRun() to showOffer(); a gold batch comes back from
 * PartnerEnforceBatch through batchEnforce(), which replays its results by timer and leaves the
 * last one as the offer. accept() and cancel() then lead to ready() or, in batch mode, to
 * continueBatch(), whose reply enters batchEnforce() again. The hero's newProps hold the result on
 * offer and oldProps the accepted bonus.
 */
#include "src/UI/Dialog/PartnerEnforce.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/Model/Cultivation.h"
#include "src/Model/Partner.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/PartnerEntryEnforce.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// Price and required VIP level of a gem run. The table is indexed by k - 2, so kind 3 costs 60
// gems and needs VIP 5.
struct GemKind {
    long long gems;
    long long vip;
};
// Kinds 2 to 4: Advanced, Premium, Deluxe.
constexpr GemKind kGemKinds[] = {{20, 2}, {60, 5}, {200, 8}};
constexpr engine::Color3B kGemText{255, 255, 0};
constexpr engine::Color3B kRise{0, 255, 0};
constexpr engine::Color3B kFall{255, 0, 0};

// Attribute k as cultivation shows it: base, growth at the level, the bonus;
// no gear, no boosters.
double shownAttribute(const PartnerRecord& hero, const PropsTable& bonus, int k, long long level) {
    // Base 10, growth 2 at level 30 and a bonus of 5 give 10 + 60 + 5 = 75.
    return propValue(hero.baseProps, k) + propValue(hero.upProps, k) * static_cast<double>(level) +
           propValue(bonus, k);
}

}  // namespace

void PartnerEnforce::onCreate() {
    for (const char* name : {"lbl_name", "main_prop", "lbl_job", "lbl_coin_cost", "lbl_1_new_1", "lbl_num"})
        ui.label(name);
    ui.image("header_img");
    ui.layout("panel_before");
    ui.layout("panel_after");
    for (int k = 1; k <= 4; ++k) {
        ui.label(fmt::format("lbl_{}", k));
        ui.label(fmt::format("lbl_{}_new", k));
    }
    onClickEach("btn_enforce_{}", 1, 4, [this](int k) { kind(k); });
    onClick("btn_accept", [this] { accept(); });
    onClick("btn_cancel", [this] { cancel(); });
    onClick("btn_close", [this] { close(); });
}

// Looks the hero up by id on each call, because a roster reload can drop the record between a
// request and its reply. Null means the roster or the hero is gone, so callers check before use.
PartnerRecord* PartnerEnforce::hero() {
    PartnerUI* roster = PartnerUI::roster(client_);
    return roster ? roster->findPartner(partnerid) : nullptr;
}

void PartnerEnforce::onShow() {
    PartnerUI* roster = PartnerUI::roster(client_);
    const PartnerRecord* selected = roster ? roster->curPartner() : nullptr;
    // The id is fixed here, so a later change of selection in the roster does not redirect a run
    // to another hero.
    partnerid = selected ? selected->partnerid : 0;
    const long long level = client_.user().ulv;
    if (selected) {
        ui.label("lbl_name")->setString(fmt::format("Lv.{} {}", level, selected->name));
        PartnerEntryEnforce::showHero(client_, ui, *selected);
    }
    ui.label("lbl_coin_cost")->setString(fmt::sprintf("Gold*%d", static_cast<long long>(cultivationGold(level, 1))));
    ready();
}

void PartnerEnforce::onClose() {
    // Closing drops the runs a batch had left.
    replay_.reset();
    left = 0;
    answered_ = false;
}

// Ends the run or batch in progress: the replay timer stops, the runs left are forgotten and the
// mode returns to single. A path that still wants the rest of a batch must not come through here
// first.
void PartnerEnforce::ready() {
    replay_.reset();
    enforceType = 1;
    left = 0;
    answered_ = false;
    results_.clear();
    ui.layout("panel_before")->setVisible(true);
    ui.layout("panel_after")->setVisible(false);
    setAnswerEnabled(false);
    ui.button("btn_close")->setEnabled(true);
    drawAttributes();
}

void PartnerEnforce::drawAttributes() {
    const PartnerRecord* h = hero();
    if (!h) return;
    const long long level = client_.user().ulv;
    for (int k = 1; k <= 4; ++k)
        ui.label(fmt::format("lbl_{}", k))->setString(numText(shownAttribute(*h, h->oldProps, k, level)));
}

void PartnerEnforce::drawComparison() {
    const PartnerRecord* h = hero();
    if (!h) return;
    const long long level = client_.user().ulv;
    drawAttributes();
    for (int k = 1; k <= 4; ++k) {
        // Both sides use the same base, growth and level, so the difference is that of the bonuses
        // alone. From 75 to 80 the label reads "80( +5)" in green, from 75 to 70 "70( -5)" in red.
        const double was = shownAttribute(*h, h->oldProps, k, level);
        const double now = shownAttribute(*h, h->newProps, k, level);
        auto label = ui.label(fmt::format("lbl_{}_new", k));
        if (now > was) {
            label->setString(numText(now) + "( +" + numText(now - was) + ")");
            label->setTextColor(kRise);
        } else if (now < was) {
            label->setString(numText(now) + "( -" + numText(was - now) + ")");
            label->setTextColor(kFall);
        } else {
            label->setString(numText(now));
            label->setTextColor(UICommon::White);
        }
    }
}

void PartnerEnforce::setAnswerEnabled(bool enabled) {
    ui.button("btn_accept")->setEnabled(enabled);
    ui.button("btn_cancel")->setEnabled(enabled);
}

// Offers the result of a gem run at once; the two batch labels stay hidden because there is no
// replay to report on.
void PartnerEnforce::showOffer() {
    ui.layout("panel_before")->setVisible(false);
    ui.layout("panel_after")->setVisible(true);
    setAnswerEnabled(true);
    ui.label("lbl_1_new_1")->setVisible(false);
    ui.label("lbl_num")->setVisible(false);
    drawComparison();
}

void PartnerEnforce::kind(int k) {
    if (!hero()) return;
    if (k == 1) {
        client_.dialogManager().showDialog<PartnerEnforceBatch>(*this, partnerid, 1);
        return;
    }
    if (num == 0) {
        const long long gems = kGemKinds[k - 2].gems;
        client_.alertManager().yesno(
            "Hero Cultivation",
            {alertText(fmt::sprintf("Advanced cultivation costs 20 Gems, Premium 60 Gems, Deluxe 200 Gems. This "
                                    "cultivation costs %s Gems, sure to continue?",
                                    numText(static_cast<double>(gems))))},
            [this, k] {
                // Set only on yes, so a declined alert comes up again next time, while later gem
                // runs of any kind skip it.
                num = 1;
                gemRun(k);
            });
        return;
    }
    gemRun(k);
}

void PartnerEnforce::gemRun(int k) {
    const GemKind& kind = kGemKinds[k - 2];
    if (client_.user().vip < kind.vip) {
        client_.messageManager().show(fmt::sprintf("VIP %d Required", kind.vip));
        return;
    }
    const long long id = partnerid;
    // The balance goes down before the hero is looked up, since the run is paid for even if the
    // hero has left the roster by then.
    sendOk("upPartner", json::array({id, k}), [this, kind](const json& payload) {
        client_.messageManager().show(fmt::sprintf("Gem - %d", kind.gems), kGemText);
        client_.gameUI().addUserUg(static_cast<double>(-kind.gems));
        PartnerRecord* h = hero();
        if (!h) return;
        h->newProps.clear();
        addPropPairs(h->newProps, jstr(at(payload, 2)));
        showOffer();
    });
}

void PartnerEnforce::accept() {
    // This offer was already confirmed or cancelled and only the request for the remaining runs
    // was refused. Confirming again would be wrong, so the button just repeats that request.
    if (answered_) {
        continueBatch();
        return;
    }
    // Both buttons stay off until the reply, so one offer cannot be confirmed twice.
    setAnswerEnabled(false);
    send("comfirmPartner", json::array({partnerid}), [this](const json& payload) {
        // 0 refuses and keeps the offer; the server's other answers accept it.
        if (jint(at(payload, 1)) == 0) {
            client_.messageManager().show(jstr(at(payload, 2)));
            setAnswerEnabled(true);
            return;
        }
        PartnerRecord* h = hero();
        if (h) {
            auto& user = client_.user();
            // The change message works on copies, which leaves the hero's own tables as they are
            // for the assignment below.
            PropsTable before = h->oldProps;
            PropsTable after = h->newProps;
            user.updateSecondProps(before, h->mainp, user.ulv);
            user.updateSecondProps(after, h->mainp, user.ulv);
            client_.messageManager().showEquipChange(before, after);
            h->oldProps = h->newProps;
            if (PartnerUI* roster = PartnerUI::roster(client_)) roster->refreshView();
            drawAttributes();
        }
        if (enforceType == 2) {
            continueBatch();
        } else {
            ready();
        }
    });
}

// Cancelling sends no request of its own: the offered bonus is dropped here and oldProps stay in
// force. In batch mode the next request fetches the remaining runs.
void PartnerEnforce::cancel() {
    if (PartnerRecord* h = hero()) h->newProps.clear();
    if (enforceType == 2) {
        continueBatch();
    } else {
        ready();
    }
}

void PartnerEnforce::continueBatch() {
    if (left == 0) {
        ready();
        return;
    }
    // Set before the request, so that after a refusal accept() knows the offer has been dealt
    // with.
    answered_ = true;
    setAnswerEnabled(false);
    // Only the runs still left are asked for, with the same filter. Nothing is charged here, as
    // the batch was paid for in full at its start.
    send("upPartnerTen", json::array({partnerid, selects, left}), [this](const json& payload) {
        if (refused(payload)) {
            // The player may ask again, or close and leave the rest.
            setAnswerEnabled(true);
            ui.button("btn_close")->setEnabled(true);
            return;
        }
        batchEnforce(count, payload, selects);
    });
}

void PartnerEnforce::batchEnforce(long long batchCount, const json& payload, const std::string& filter) {
    // Entered for the first reply and for each continuation. count stays the size of the whole
    // batch while left shrinks from reply to reply.
    CultivationBatch batch = CultivationBatch::from(payload);
    if (batch.results.empty()) {
        // Nothing to offer.
        ready();
        return;
    }
    enforceType = 2;
    count = batchCount;
    left = batch.left;
    selects = filter;
    answered_ = false;
    results_ = std::move(batch.results);
    shown_ = 0;
    ui.layout("panel_before")->setVisible(false);
    ui.layout("panel_after")->setVisible(true);
    setAnswerEnabled(false);
    ui.label("lbl_1_new_1")->setVisible(false);
    auto progress = ui.label("lbl_num");
    progress->setVisible(true);
    progress->setString("In Progress......");
    // The dialog cannot be closed during the replay; the last tick of replayTick() or ready()
    // enables the button again.
    ui.button("btn_close")->setEnabled(false);
    replay_ = every(0.5, [this] { replayTick(); });
}

void PartnerEnforce::replayTick() {
    PartnerRecord* h = hero();
    if (!h || shown_ >= results_.size()) {
        // The roster was reloaded without this hero: nothing left to offer.
        ready();
        return;
    }
    // Each result overwrites the one before, so after the last tick newProps hold the one result
    // that is offered.
    h->newProps = results_[shown_++];
    drawComparison();
    setAnswerEnabled(false);
    ui.button("btn_close")->setEnabled(false);
    auto progress = ui.label("lbl_num");
    progress->setString("In Progress......");
    if (shown_ < results_.size()) return;
    replay_.reset();
    setAnswerEnabled(true);
    ui.label("lbl_1_new_1")->setVisible(true);
    // Runs done so far over the whole batch: with a count of 10 and 6 left it is the 4th, and
    // after a continuation that leaves 3 it is the 7th.
    if (count - left > 0) progress->setString(fmt::sprintf("The %d cultivation", count - left));
}

}  // namespace game
