#include "src/UI/Alert/YesNoOK.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/UI/AlertManager.h"

namespace game {

namespace {

void showButton(engine::ui::Button& b, bool shown) {
    // A hidden button takes no touches either.
    b.setVisible(shown);
    b.setTouchEnabled(shown);
}

}  // namespace

engine::NodePtr YesNoOK::create() {
    ui = UiDelegate(client_.engine().layouts().load("res/ui/alert-yesnook.json"));
    using engine::ui::TouchEventType;
    using engine::ui::Widget;
    ui_add_click_listener(client_, ui.button("btn_yes"), [this](Widget&, TouchEventType) { press(Press::Yes); });
    ui_add_click_listener(client_, ui.button("btn_cancel"), [this](Widget&, TouchEventType) { press(Press::Cancel); });
    ui_add_click_listener(client_, ui.button("btn_close"), [this](Widget&, TouchEventType) { press(Press::Close); });
    return ui.nativeUI;
}

void YesNoOK::onShow(const std::string& title, const RichElements& message, const std::string& mode,
                     std::function<void()> confirmFn, const std::string& confirmTitle, const std::string& cancelTitle,
                     std::function<void()> cancelFn, const std::string& closeTitle, std::function<void()> closeFn) {
    // A new showing: the functions of an earlier one are dropped, while a
    // button of the earlier one that is running keeps its own.
    showing_ = std::make_shared<Showing>(Showing{std::move(confirmFn), std::move(cancelFn), std::move(closeFn)});

    ui.label("lbl_title")->setString(title);
    text_ = layoutAlertMessage(ui.widget("pnl_message"), text_, message);

    auto yes = ui.button("btn_yes");
    auto cancel = ui.button("btn_cancel");
    auto close = ui.button("btn_close");
    if (mode == "yesno") {
        showButton(*cancel, true);
        showButton(*yes, true);
        showButton(*close, false);
        cancel->setPosition(161, 68);
        yes->setPosition(402, 68);
    } else if (mode == "yesnook") {
        showButton(*cancel, true);
        showButton(*yes, true);
        showButton(*close, true);
        cancel->setPosition(111, 68);
        yes->setPosition(452, 68);
    } else {
        showButton(*cancel, false);
        showButton(*yes, false);
        showButton(*close, true);
    }
    yes->setTitleText(confirmTitle.empty() ? "Confirm" : confirmTitle);
    cancel->setTitleText(cancelTitle.empty() ? "Cancel" : cancelTitle);
    close->setTitleText(closeTitle.empty() ? "Confirm" : closeTitle);
}

void YesNoOK::press(Press which) {
    std::shared_ptr<Showing> s = std::move(showing_);
    if (!s) return;
    std::function<void()> fn;
    switch (which) {
        case Press::Yes:
            fn = std::move(s->confirm);
            break;
        case Press::Cancel:
            fn = std::move(s->cancel);
            break;
        case Press::Close:
            // A close function replaces the confirm function of that showing.
            fn = s->close ? std::move(s->close) : std::move(s->confirm);
            break;
    }
    client_.alertManager().closeAlert();
    if (fn) fn();
}

}  // namespace game
