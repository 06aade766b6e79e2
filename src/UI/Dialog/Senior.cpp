/*
 * Lists the two advanced classes of the player's job and starts the one confirmed. onShow builds a
 * row for each class; a row's buttons lead either to the medal preview or to choose, which asks,
 * sends the choice and opens the quest page from the answer.
 */
#include "src/UI/Dialog/Senior.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Model/Senior.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/SeniorMission.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

void Senior::onCreate() {
    list_ = ui.listView("list_senior");
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::SeniorStart()); });
    onClick("btn_close", [this] { close(); });
    onClick("btn_close1", [this] { close(); });
}

// The class with id 4 must exist, as the pointer is used directly.
void Senior::onCheckRows() { newRow(*seniorClass(4)); }

void Senior::onShow() {
    list_->removeAllItems();
    // The list is rebuilt for the current job at each showing; a row number without a class is
    // passed over.
    for (int row = 1; row <= 2; ++row)
        if (const SeniorClass* cls = seniorClassOf(client_.user().ujob, row)) list_->pushBackCustomItem(newRow(*cls));
}

std::shared_ptr<engine::ui::Widget> Senior::newRow(const SeniorClass& cls) {
    UiDelegate row = loadRow(kRowLayout);
    auto& common = client_.uiCommon();
    common.loadExternalTexture(row.image("img_bg"),
                               cls.row == 1 ? "res/ui/images/img_364.jpg" : "res/ui/images/img_365.jpg");
    common.loadExternalTexture(row.image("img_senior"), seniorImage(cls));
    row.label("lb_name")->setString(cls.name);
    row.label("lb_des")->setString(cls.motto);
    // The handlers keep this pointer, not a copy, so the class must outlive the row.
    const SeniorClass* chosen = &cls;
    onClick(row.button("btn_senior"), [this, chosen] { choose(*chosen); });
    onClick(row.button("btn_view"), [this, chosen] {
        client_.dialogManager().showDialog<SeniorMission>(SeniorMission::kPreview, SeniorTaskRecord{chosen->id, {}});
    });
    return row.rootWidget();
}

void Senior::choose(const SeniorClass& cls) {
    // The server is sent the row within the job, 1 or 2, not the class id. Copying it also frees
    // the later callbacks from the class object.
    const int index = cls.row;
    client_.alertManager().yesno("Advanced Class", {alertText(std::string("Sure to select ") + cls.name + "？")},
                                 [this, index] {
                                     sendOk("setSeniorTask", json::array({index}), [this](const json& payload) {
                                         client_.dialogManager().showDialog<SeniorMission>(
                                             SeniorMission::kQuests, SeniorTaskRecord::from(at(payload, 2)));
                                         close();
                                     });
                                 });
}

}  // namespace game
