/*
 * Shows a bare message and lets a background tap close it only if the latest onShow said so.
 */
#include "src/UI/Alert/Message.h"

#include "src/UI/AlertManager.h"

namespace game {

void Message::onCreate() {
    panel_ = ui.widget("pnl_message");
    text_.reset();
    onClick("pnl_back", [this] {
        if (closeable_) client_.alertManager().closeAlert();
    });
}

void Message::onShow(bool closeable, const RichElements& message) {
    closeable_ = closeable;
    text_ = layoutAlertMessage(panel_, text_, message);
}

}  // namespace game
