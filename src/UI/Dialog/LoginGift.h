#pragma once
// The seven-day login reward: the day's gold, gems and bonus gear, and a
// claim button. Shown with a record and its day number by whoever offers it.

#include <functional>
#include <memory>
#include <string_view>

#include "src/Model/LoginGift.h"
#include "src/UI/Dialog.h"

namespace game {

class LoginGift : public Dialog {
public:
    static constexpr std::string_view kName = "LoginGift";
    static constexpr std::string_view kLayout = "res/ui/dialog-gift.json";

    explicit LoginGift(Client& c) : Dialog(c, kName, kLayout) {}

    // onClose runs after the close button closed the dialog.
    void onShow(std::function<void()> onClose = {});
    // Shows a login-gift record of that day.
    void showGift(const LoginGiftRecord& gift, int day);

    std::function<void()> callback;

private:
    void onCreate() override;
    void getGift();

    std::shared_ptr<engine::ui::Text> days_, coin_, gems_, equipName_;
    std::shared_ptr<engine::ui::ImageView> tile_;
};

}  // namespace game
