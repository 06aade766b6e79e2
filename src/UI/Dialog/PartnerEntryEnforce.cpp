/*
 * Shows the selected hero and opens ordinary or special cultivation for it. The roster is asked
 * again at each click, so the buttons work once a hero has been loaded, even if there was none
 * when the dialog opened. showHero() is shared with PartnerEnforce, which draws the same heading
 * in its own layout.
 */
#include "src/UI/Dialog/PartnerEntryEnforce.h"

#include <fmt/printf.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/UI/Dialog/PartnerEnforce.h"
#include "src/UI/Dialog/PartnerSelectTrain.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/Refusal.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

void PartnerEntryEnforce::onCreate() {
    for (const char* name : {"lbl_name", "main_prop", "lbl_job"}) ui.label(name);
    ui.image("header_img");
    onClick("btn_public", [this] {
        if (selectedHero()) client_.dialogManager().showDialog<PartnerEnforce>();
    });
    onClick("btn_Expertise", [this] {
        // The hero is checked first, so without one the player gets the loading message and the
        // level gate is not consulted.
        if (selectedHero() && levelGate(client_, kSpecialLevel, fmt::sprintf("Unlocks at Lv.%d", kSpecialLevel)))
            client_.dialogManager().showDialog<PartnerSelectTrain>();
    });
    onClick("btn_close", [this] { close(); });
}

PartnerRecord* PartnerEntryEnforce::selectedHero() {
    PartnerUI* roster = PartnerUI::roster(client_);
    if (PartnerRecord* hero = roster ? roster->curPartner() : nullptr) return hero;
    client_.messageManager().show("Loading, please wait ...");
    return nullptr;
}

void PartnerEntryEnforce::onShow() {
    PartnerUI* roster = PartnerUI::roster(client_);
    const PartnerRecord* hero = roster ? roster->curPartner() : nullptr;
    // No message here: the dialog still opens, and a click reports the missing hero through
    // selectedHero().
    if (!hero) return;
    ui.label("lbl_name")->setString(fmt::sprintf("lv.%d  %s", client_.user().ulv, hero->name));
    showHero(client_, ui, *hero);
}

void PartnerEntryEnforce::showHero(Client& client, UiDelegate& ui, const PartnerRecord& hero) {
    static constexpr const char* kMain[] = {"STR", "DEX", "INT"};
    // mainp counts from 1, so 2 gives "DEX"; a value outside 1 to 3 leaves the attribute blank
    // instead of reading past the table.
    const char* main = hero.mainp >= 1 && hero.mainp <= 3 ? kMain[hero.mainp - 1] : "";
    client.uiCommon().loadExternalTexture(ui.image("header_img"), User::getPartnerHead(hero.picindex));
    ui.label("main_prop")->setString(fmt::sprintf("Main Attribute: %s", main));
    // A hero's class is its main attribute's job, whatever class the player has.
    ui.label("lbl_job")->setString("Class:" + client.user().getJobName(hero.mainp, 2));
}

}  // namespace game
