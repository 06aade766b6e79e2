/*
 * Runs special cultivation: the player locks growths, starts a batch, watches the results replayed
 * and accepts or discards the last one. train() opens PartnerEnforceBatch, which returns through
 * batchEnforce(); replayTick() steps through the results, then reads the hero's current growths
 * from the server so that offer() can compare the two. accept() and discard() both read the
 * growths again and go on to afterAnswer(), which requests the remaining runs or returns to
 * ready(). Nowdb_Growth holds the current growths, NowpBr_Growth the result on offer, and
 * Max_Growth the cap that scales the bars.
 */
#include "src/UI/Dialog/PartnerSelectTrain.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/Model/Cultivation.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"

namespace game {

namespace {

// Builds a widget name from a pattern and the suffix of growth i. The pattern is chosen at run
// time, hence fmt::runtime.
std::string named(const char* format, std::size_t i) {
    return fmt::format(fmt::runtime(format), PartnerSelectTrain::str_type[i]);
}

}  // namespace

void PartnerSelectTrain::onCreate() {
    for (std::size_t i = 0; i < str_type.size(); ++i) {
        ui.loadingBar(named("ProgressBar_{}", i));
        ui.loadingBar(named("ProgressBar_{}_1", i));
        ui.checkBox(named("checkbox_{}", i));
        ui.label(named("lbl_{}", i));
        ui.label(named("lbl1_{}", i));
    }
    hideOverlays();
    for (const char* name : {"lbl_money", "lbl_diamond", "lb_1", "lb_2"}) ui.label(name);
    ui.button("btn_accept")->setVisible(false);
    ui.button("btn_return")->setVisible(false);
    ui.button("btn_train")->setVisible(true);
    ui.label("lbl_diamond")->setString(fmt::sprintf("Each lock costs %d Gems.", kLockGems));
    onClick("btn_train", [this] { train(); });
    onClick("btn_accept", [this] { accept(); });
    onClick("btn_return", [this] { discard(); });
    onClick("btn_help", [this] {
        client_.dialogManager().showDialog<HelpDialog>(HelpText::helpPartnerZhuanjing());
    });
    onClick("btn_close", [this] {
        hideOverlays();
        close();
    });
}

void PartnerSelectTrain::hideOverlays() {
    for (std::size_t i = 0; i < str_type.size(); ++i) {
        ui.image(named("Image_green_{}", i))->setVisible(false);
        ui.image(named("Image_red_{}", i))->setVisible(false);
    }
}

void PartnerSelectTrain::onShow() {
    PartnerUI* roster = PartnerUI::roster(client_);
    const PartnerRecord* hero = roster ? roster->curPartner() : nullptr;
    partnerid = hero ? hero->partnerid : 0;
    const long long level = client_.user().ulv;
    ui.label("lbl_money")
        ->setString(fmt::sprintf("Special Cultivation: %d gold", static_cast<long long>(specialGold(level, 1))));
    Max_Growth = growthCap(level);
    // ready() resets the buttons at once; the bars follow when the server has answered.
    ready();
    readCurrent([this] { drawCurrent(false); });
}

void PartnerSelectTrain::onClose() {
    // Runs a batch had left are not resumed.
    replay_.reset();
    // Drops a pending read as well, so it does not start after the dialog has closed.
    read_.reset();
    left = 0;
}

// Back to the state before a batch. This also forgets the runs left, so afterAnswer() has to look
// at left before it calls this.
void PartnerSelectTrain::ready() {
    replay_.reset();
    left = 0;
    results_.clear();
    ui.button("btn_accept")->setVisible(false);
    ui.button("btn_return")->setVisible(false);
    ui.button("btn_train")->setVisible(true);
    ui.button("btn_close")->setEnabled(true);
    ui.label("lb_1")->setVisible(false);
    ui.label("lb_2")->setVisible(false);
}

// Fetches the hero's current growths into Nowdb_Growth and then calls then. On a refusal
// Nowdb_Growth keeps its old values and onRefused runs instead, if there is one.
void PartnerSelectTrain::readCurrent(std::function<void()> then, std::function<void()> onRefused) {
    send("getoldzhuanjing", json::array({partnerid}),
         [this, then = std::move(then), onRefused = std::move(onRefused)](const json& payload) {
        if (refused(payload)) {
            if (onRefused) onRefused();
            return;
        }
        Nowdb_Growth = growthsIn(at(payload, 2));
        then();
    });
}

void PartnerSelectTrain::drawBar(std::size_t i, double share, double styleShare) {
    // Each growth has two bars and shows one of them. styleShare picks the bar and share fills it;
    // they differ when a loss is drawn, where the bar chosen for the current value is filled to
    // the lower one.
    const bool full = aboveSixty(styleShare);
    auto longBar = ui.loadingBar(named("ProgressBar_{}", i));
    auto shortBar = ui.loadingBar(named("ProgressBar_{}_1", i));
    longBar->setVisible(full);
    shortBar->setVisible(!full);
    (full ? longBar : shortBar)->setPercent(static_cast<float>(full ? std::min(share, 100.0) : share));
}

void PartnerSelectTrain::drawCurrent(bool wholeHp) {
    for (std::size_t i = 0; i < str_type.size(); ++i) {
        const double share = growthShare(Nowdb_Growth[i], Max_Growth);
        drawBar(i, share, share);
        ui.label(named("lbl_{}", i))->setString(numText(Nowdb_Growth[i]) + "/" + numText(Max_Growth));
    }
    drawEffects(Nowdb_Growth, false, wholeHp);
}

void PartnerSelectTrain::drawEffects(const Growths& g, bool replaying, bool wholeHp) {
    const long long level = client_.user().ulv;
    const double hp = 1000 * g[3];
    ui.label("lbl1_power")
        ->setString(fmt::sprintf(replaying ? "Each 100 STR provides %s Physical RESIS." : "Each 100 STR provides %s PH.RESIS.",
                                 numText(100 * g[0])));
    ui.label("lbl1_agility")->setString(fmt::sprintf("Each 100 DEX provide %s CRI.", numText(150 * g[1])));
    ui.label("lbl1_intelligence")->setString(fmt::sprintf("Each 100 INT provides %s Magic RESIS.", numText(100 * g[2])));
    // wholeHp is set only for the redraw after an accepted offer; the other callers show the
    // figure with its fraction.
    ui.label("lbl1_endurance")
        ->setString(fmt::sprintf("Each 100 STA provides %s HP.",
                                 numText(wholeHp ? static_cast<double>(whole(hp)) : hp)));
    // MP is level times 20 times the growth: level 30 with a growth of 0.5 gives 300.
    ui.label("lbl1_magic")
        ->setString(fmt::sprintf("Provides a Lv.%s Hero with %s MP.", numText(static_cast<double>(level)),
                                 numText(static_cast<double>(whole(static_cast<double>(level) * 20 * g[4])))));
}

void PartnerSelectTrain::train() {
    if (num == 0) {
        client_.alertManager().yesno(
            "Special Cultivation",
            {alertText("Locking each attribute costs 20 Gems for each refresh, sure to continue?")}, [this] {
                // num is set before train() is called again, so the second pass goes past the
                // question and on to the batch dialog.
                num = 1;
                train();
            });
        return;
    }
    Max_Growth = growthCap(client_.user().ulv);
    // A checked box means locked and is sent as 0; an unchecked one is free and sent as 1.
    for (std::size_t i = 0; i < str_type.size(); ++i)
        lock[i] = ui.checkBox(named("checkbox_{}", i))->isSelected() ? 0 : 1;
    // Kept apart from the boxes, which the player may change during the batch: the comparison and
    // the continued requests must use the locks the batch was started with.
    TrainType = lock;
    client_.dialogManager().showDialog<PartnerEnforceBatch>(*this, partnerid, 2, lock);
}

void PartnerSelectTrain::batchEnforce(long long batchCount, const json& payload, const std::string& filter) {
    // Also entered for each continuation, where left is what still remains of the original count.
    GrowthBatch batch = GrowthBatch::from(payload);
    if (batch.results.empty()) {
        // Nothing to offer.
        ready();
        return;
    }
    count = batchCount;
    left = batch.left;
    selects = filter;
    results_ = std::move(batch.results);
    shown_ = 0;
    ui.label("lb_1")->setVisible(false);
    ui.label("lb_2")->setVisible(false);
    ui.button("btn_train")->setVisible(false);
    ui.button("btn_return")->setVisible(true);
    ui.button("btn_accept")->setVisible(true);
    replay_ = every(0.5, [this] { replayTick(); });
}

void PartnerSelectTrain::replayTick() {
    // The index needs no check: batchEnforce() starts the timer only with results to show, and the
    // tick that shows the last one stops it.
    NowpBr_Growth = results_[shown_++];
    PartnerUI* roster = PartnerUI::roster(client_);
    if (PartnerRecord* hero = roster ? roster->findPartner(partnerid) : nullptr)
        hero->newzhuanjingProps = NowpBr_Growth;
    drawEffects(NowpBr_Growth, true, false);
    for (const char* name : {"btn_return", "btn_accept", "btn_close"}) ui.button(name)->setEnabled(false);
    auto progress = ui.label("lb_1");
    progress->setVisible(true);
    progress->setString("In Progress......");
    if (shown_ < results_.size()) return;
    replay_.reset();
    // The comparison needs the current growths, so the buttons stay disabled until this read is
    // answered. read_ holds the timer so that onClose() can cancel it.
    read_ = after(0, [this] {
        readCurrent([this] { offer(); },
                    [this] {
                        // Without the current growths there is nothing to compare:
                        // the player may discard or leave.
                        ui.button("btn_return")->setEnabled(true);
                        ui.button("btn_close")->setEnabled(true);
                    });
    });
}

void PartnerSelectTrain::offer() {
    // Only free growths are compared; a locked one keeps the bar and label it has.
    for (std::size_t i = 0; i < str_type.size(); ++i)
        if (TrainType[i] == 1) compare(i);
    // Enabled and made visible, because the replay disables the buttons and accept() hides them
    // before a refusal leads back here.
    for (const char* name : {"btn_return", "btn_accept", "btn_close"}) {
        ui.button(name)->setEnabled(true);
        ui.button(name)->setVisible(true);
    }
    ui.button("btn_train")->setVisible(false);
    ui.label("lb_2")->setVisible(true);
    if (count - left > 0) ui.label("lb_1")->setString(fmt::sprintf("The %d cultivation", count - left));
}

void PartnerSelectTrain::compare(std::size_t i) {
    const double c = Nowdb_Growth[i];
    const double o = NowpBr_Growth[i];
    // Equal values leave the bar and label as drawCurrent() drew them.
    if (o == c) return;
    const double cShare = growthShare(c, Max_Growth);
    auto green = ui.image(named("Image_green_{}", i));
    auto red = ui.image(named("Image_red_{}", i));
    // The overlay marks the gain or the loss beside the bar, no wider than it.
    auto width = [this](double g) {
        // The width is the growth's part of the cap: 8 of 10 gives 0.8 of kBarWidth, and 12 of 10
        // is held at the full width.
        return static_cast<float>(std::clamp(kBarWidth * g / Max_Growth, 0.0, static_cast<double>(kBarWidth)));
    };
    if (o > c) {
        // A gain from 5 to 8 under a cap of 10 fills the bar to 5 and sizes the green overlay for
        // 8.
        drawBar(i, cShare, cShare);
        green->setContentSize({width(o), kBarHeight});
        green->setVisible(true);
        red->setVisible(false);
    } else {
        // A loss from 8 to 5 fills the bar to 5 and sizes the red overlay for 8.
        drawBar(i, growthShare(o, Max_Growth), cShare);
        red->setContentSize({width(c), kBarHeight});
        red->setVisible(true);
        green->setVisible(false);
    }
    ui.label(named("lbl_{}", i))->setString(numText(c) + "->" + numText(o));
}

void PartnerSelectTrain::accept() {
    ui.button("btn_accept")->setVisible(false);
    ui.button("btn_return")->setVisible(false);
    hideOverlays();
    send("comfirmzhuanjing", json::array({partnerid}), [this](const json& payload) {
        // 0 refuses and keeps the offer; the server's other answers accept it.
        if (jint(at(payload, 1)) == 0) {
            client_.messageManager().show(jstr(at(payload, 2)));
            // Brings back the buttons and overlays that were hidden when the request was sent.
            offer();
            return;
        }
        PartnerUI* roster = PartnerUI::roster(client_);
        if (PartnerRecord* hero = roster ? roster->findPartner(partnerid) : nullptr) {
            // The roster's record takes the accepted growths at once, while this dialog redraws
            // from the server's values read below.
            hero->oldzhuanjingProps = NowpBr_Growth;
            roster->refreshView();
        }
        readCurrent(
            [this] {
                drawCurrent(true);
                afterAnswer();
            },
            [this] { ready(); });
    });
}

// Sends no refusal of the offer; it clears the overlays and redraws the bars from the current
// growths before the batch goes on.
void PartnerSelectTrain::discard() {
    ui.button("btn_accept")->setVisible(false);
    ui.button("btn_return")->setVisible(false);
    hideOverlays();
    readCurrent(
        [this] {
            drawCurrent(false);
            afterAnswer();
        },
        [this] { ready(); });
}

void PartnerSelectTrain::afterAnswer() {
    // Out of runs, or a single run: the train button returns.
    if (left == 0) {
        ready();
        return;
    }
    json params = json::array({partnerid});
    for (int flag : TrainType) params.push_back(flag);
    params.push_back(selects);
    // With a batch of 50 and 20 left this asks for 20, under the same locks and filter.
    params.push_back(left);
    send("skillzhuanjingTen", std::move(params), [this](const json& payload) {
        if (refused(payload)) {
            // The rest of the batch is left; the player starts anew.
            ready();
            return;
        }
        // count is passed on unchanged, so the progress label keeps counting over the whole batch.
        batchEnforce(count, payload, selects);
    });
}

}  // namespace game
