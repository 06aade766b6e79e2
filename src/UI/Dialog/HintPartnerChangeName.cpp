/*
 * Confirms a hero's new name, sends it and passes the accepted name on to the roster. The id and
 * name are held from the show to the click, then copied into the request.
 */
#include "src/UI/Dialog/HintPartnerChangeName.h"

#include <fmt/printf.h>

#include "engine/ui/Text.h"
#include "src/UI/Dialog/PartnerChangeName.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/User.h"

namespace game {

void HintPartnerChangeName::onCreate() {
    for (const char* name : {"lbl_name", "Label_19", "Label_21"}) ui.label(name);
    onClick("btn_yes", [this] { rename(); });
    onClick("btn_cancel", [this] { close(); });
}

void HintPartnerChangeName::onShow(const PartnerRecord& hero, const std::string& name, PartnerChangeName& input) {
    input_ = &input;
    partnerid = hero.partnerid;
    newName = name;
    ui.label("lbl_name")->setString(name);
    ui.label("Label_19")->setString(fmt::sprintf("Are you sure to rename your hero %s[%s] into ?", hero.name,
                                                 client_.user().getJobName(hero.mainp, 2)));
    // The sentence in Label_19 already names the hero and the job, so this second label is hidden.
    ui.label("Label_21")->setVisible(false);
}

void HintPartnerChangeName::rename() {
    // Copies for the reply: another show may overwrite both members before it arrives, and the
    // rename must reach the hero that was sent.
    const long long id = partnerid;
    const std::string name = newName;
    sendOk("changePname", json::array({name, id}), [this, id, name](const json&) {
        client_.messageManager().show("Hero rename done!");
        // The roster can be null, in which case only the message appears.
        if (PartnerUI* roster = PartnerUI::roster(client_)) roster->renamePartner(id, name);
    });
    close();
    if (input_) input_->close();
}

}  // namespace game
