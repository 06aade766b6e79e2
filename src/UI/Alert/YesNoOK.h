#pragma once
// The titled message alert with one ("ok"), two ("yesno") or three
// ("yesnook") buttons. Every button closes the alert, then runs the function
// it was given for that showing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Types.h"
#include "src/UI/Alert/AlertView.h"

namespace game {

// The button sets of the alert.
enum class AlertMode {
    Ok,       // btn_close only
    YesNo,    // btn_cancel left, btn_yes right
    YesNoOk,  // btn_cancel, btn_close where the layout puts it, btn_yes
};

// Where each mode puts its side buttons (alert coordinates).
inline constexpr engine::Vec2 kYesNoCancelPos{161, 68};
inline constexpr engine::Vec2 kYesNoYesPos{402, 68};
inline constexpr engine::Vec2 kYesNoOkCancelPos{111, 68};
inline constexpr engine::Vec2 kYesNoOkYesPos{452, 68};

class YesNoOK : public AlertView {
public:
    static constexpr std::string_view kName = "YesNoOK";
    static constexpr std::string_view kLayout = "res/ui/alert-yesnook.json";

    explicit YesNoOK(Client& c) : AlertView(c, kName, kLayout) {}

    // Empty titles take the defaults: "Confirm" for the confirm and close
    // buttons, "Cancel" for cancel.
    void onShow(const std::string& title, const RichElements& message, AlertMode mode, std::function<void()> confirmFn,
                const std::string& confirmTitle, const std::string& cancelTitle, std::function<void()> cancelFn,
                const std::string& closeTitle, std::function<void()> closeFn);

private:
    // The functions of one showing; a button takes them, so each runs at most once.
    struct Showing {
        std::function<void()> confirm;
        std::function<void()> cancel;
        std::function<void()> close;
    };
    enum class Press { Yes, Cancel, Close };
    void onCreate() override;
    void press(Press which);

    std::shared_ptr<Showing> showing_;
    std::shared_ptr<engine::ui::Text> title_;
    std::shared_ptr<engine::ui::Widget> panel_;
    std::shared_ptr<engine::ui::Button> yes_;
    std::shared_ptr<engine::ui::Button> cancel_;
    std::shared_ptr<engine::ui::Button> close_;
    std::shared_ptr<engine::ui::RichText> text_;
};

}  // namespace game
