#include "src/UI/NewGuide.h"

#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GuideText.h"

namespace game {

RichElements NewGuide::text() { return guide_text::introduction(); }

void NewGuide::show(Client& client, std::function<void()> callback) {
    client.dialogManager().showDialog<InfoDialog>("Game Tips", text(), std::move(callback));
}

}  // namespace game
