#include "src/UI/NewGuide.h"

#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GuideText.h"
#include "src/UI/ZOrder.h"

namespace game {

RichElements NewGuide::text() { return guide_text::introduction(); }

void NewGuide::show(Client& client, std::function<void()> callback) {
    auto& dialog = client.dialogManager().showDialog<InfoDialog>("Game Tips", text(), std::move(callback));
    // The introduction is written light on dark, the info dialog's frame is
    // light: a dark ground under the text, for this show only (the next show
    // empties the view).
    engine::Node* area = dialog.report->getParent();
    auto ground = engine::ui::Layout::create();
    ground->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    ground->setBackGroundColor({48, 36, 28});
    ground->setContentSize(area->getContentSize());
    ground->setTouchEnabled(false);
    area->addChild(ground, zorder::kMessageGround);
}

}  // namespace game
