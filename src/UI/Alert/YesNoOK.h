#pragma once
// The titled message alert with one ("ok"), two ("yesno") or three
// ("yesnook") buttons. Every button closes the alert, then runs the function
// it was given for that showing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/UI/Alert/AlertView.h"

namespace game {

class YesNoOK : public AlertView {
public:
    static constexpr std::string_view kName = "YesNoOK";

    using AlertView::AlertView;

    engine::NodePtr create() override;
    // mode: "ok", "yesno" or "yesnook". Empty titles take the defaults:
    // "Confirm" for the confirm and close buttons, "Cancel" for cancel.
    void onShow(const std::string& title, const RichElements& message, const std::string& mode,
                std::function<void()> confirmFn, const std::string& confirmTitle, const std::string& cancelTitle,
                std::function<void()> cancelFn, const std::string& closeTitle, std::function<void()> closeFn);

private:
    // The functions of one showing; a button takes them, so each runs at most once.
    struct Showing {
        std::function<void()> confirm;
        std::function<void()> cancel;
        std::function<void()> close;
    };
    enum class Press { Yes, Cancel, Close };
    void press(Press which);

    std::shared_ptr<Showing> showing_;
    std::shared_ptr<engine::ui::RichText> text_;
};

}  // namespace game
