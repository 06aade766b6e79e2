/*
 * Shows the characters of the signed-in account in fixed slots and passes the tapped one to the
 * caller's callback. The widgets are looked up once at creation, and each show refills them from
 * the user's character list. Slot number and list position are tied together: slot 1 is the first
 * character.
 */
#include "src/UI/Dialog/ChoseAccounts.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/User.h"

namespace game {

namespace {
// The cut of a portrait that a slot shows, in the portrait's pixels from its top-left.
constexpr engine::Rect kPortraitCut{195, 450, 250, 338};
// Marks the portrait among the holder's children, so that a later show can find and replace it.
constexpr int kPortraitTag = 1;
}  // namespace

void ChoseAccounts::onCreate() {
    for (int i = 1; i <= kSlots; ++i) {
        Slot& s = slots_[i - 1];
        s.under = ui.image(fmt::format("Image_under{}", i));
        s.holder = ui.widget(fmt::format("Img_account{}", i));
        s.jobname = ui.label(fmt::format("lbl_jobname{}", i));
        s.job = ui.label(fmt::format("lbl_job{}", i));
        s.zhanli = ui.label(fmt::format("lbl_zhanli{}", i));
        s.vip = ui.label(fmt::format("lbl_VIP{}", i));
    }
    onClickEach("btn_accounts{}", 1, kSlots, [this](int i) { choose(i); });
}

void ChoseAccounts::onShow(Chosen cb) {
    callback = std::move(cb);
    // All slots are hidden first, so a shorter list than last time leaves no old character on
    // view.
    for (auto& s : slots_) s.under->setVisible(false);
    auto& user = client_.user();
    const auto& characters = user.uidkey.characters();
    // Stops at whichever ends first: 2 characters fill 2 slots, and 6 fill only the 4 there are.
    for (std::size_t i = 0; i < characters.size() && i < slots_.size(); ++i) {
        const CharacterSummary& c = characters[i].summary;
        Slot& s = slots_[i];
        s.under->setVisible(true);
        // Removed before the image path is checked, so a character without a portrait does not
        // keep the previous one's.
        s.holder->removeChildByTag(kPortraitTag);
        std::string img = User::getUserImg(c.ujob, c.sex, c.senior);
        if (!img.empty()) {
            auto portrait = engine::ui::ImageView::create(img);
            portrait->setTextureRect(kPortraitCut);
            portrait->setAnchorPoint({0, 0});
            portrait->setPosition(0, 0);
            s.holder->addChild(portrait, 0, kPortraitTag);
        }
        s.jobname->setString(fmt::sprintf("Lv.%s %s", numText(static_cast<double>(c.ulv)), c.uname));
        s.job->setString(user.getJobName(c.ujob, 3, c.senior));
        s.zhanli->setString(numText(c.zhanli));
        s.vip->setString(numText(static_cast<double>(c.vip)));
    }
}

void ChoseAccounts::choose(int slot) {
    const auto& characters = client_.user().uidkey.characters();
    // With 2 characters, slot 3 is ignored and the dialog stays open.
    if (slot < 1 || static_cast<std::size_t>(slot) > characters.size()) return;
    // A copy, so the entry handed over stays valid even if the callback changes the character
    // list.
    CharacterEntry entry = characters[slot - 1];
    close();
    if (callback) callback(entry);
}

}  // namespace game
