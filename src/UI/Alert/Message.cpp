#include "src/UI/Alert/Message.h"

#include "src/Client.h"
#include "src/UI/AlertManager.h"

namespace game {

engine::NodePtr Message::create() {
    ui = UiDelegate(client_.engine().layouts().load("res/ui/alert-message.json"));
    ui_add_click_listener(client_, ui.widget("pnl_back"), [this](engine::ui::Widget&, engine::ui::TouchEventType) {
        if (closeable_) client_.alertManager().closeAlert();
    });
    return ui.nativeUI;
}

void Message::onShow(bool closeable, const RichElements& message) {
    closeable_ = closeable;
    text_ = layoutAlertMessage(ui.widget("pnl_message"), text_, message);
}

}  // namespace game
