#include "src/UI/Alert/YesNoOK.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/UI/AlertManager.h"

namespace game {

namespace {

void showButton(engine::ui::Button& b, bool shown) {
    // A hidden button takes no touches either.
    b.setVisible(shown);
    b.setTouchEnabled(shown);
}

}  // namespace

void YesNoOK::onCreate() {
    title_ = ui.label("lbl_title");
    panel_ = ui.widget("pnl_message");
    yes_ = ui.button("btn_yes");
    cancel_ = ui.button("btn_cancel");
    close_ = ui.button("btn_close");
    text_.reset();
    onClick(yes_, [this] { press(Press::Yes); });
    onClick(cancel_, [this] { press(Press::Cancel); });
    onClick(close_, [this] { press(Press::Close); });
}

void YesNoOK::onShow(const std::string& title, const RichElements& message, AlertMode mode,
                     std::function<void()> confirmFn, const std::string& confirmTitle, const std::string& cancelTitle,
                     std::function<void()> cancelFn, const std::string& closeTitle, std::function<void()> closeFn) {
    // A new showing: the functions of an earlier one are dropped, while a
    // button of the earlier one that is running keeps its own.
    showing_ = std::make_shared<Showing>(Showing{std::move(confirmFn), std::move(cancelFn), std::move(closeFn)});

    title_->setString(title);
    text_ = layoutAlertMessage(panel_, text_, message);

    // Which buttons a mode shows; the middle one stays where the layout puts it.
    const bool sides = mode != AlertMode::Ok;
    showButton(*cancel_, sides);
    showButton(*yes_, sides);
    showButton(*close_, mode != AlertMode::YesNo);
    if (mode == AlertMode::YesNo) {
        cancel_->setPosition(kYesNoCancelPos);
        yes_->setPosition(kYesNoYesPos);
    } else if (mode == AlertMode::YesNoOk) {
        cancel_->setPosition(kYesNoOkCancelPos);
        yes_->setPosition(kYesNoOkYesPos);
    }
    yes_->setTitleText(confirmTitle.empty() ? "Confirm" : confirmTitle);
    cancel_->setTitleText(cancelTitle.empty() ? "Cancel" : cancelTitle);
    close_->setTitleText(closeTitle.empty() ? "Confirm" : closeTitle);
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
