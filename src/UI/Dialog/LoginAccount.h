#pragma once
// The account-name and password login of the desktop channel "local". Opened
// by the channel's login; filled with the remembered account, and signing in
// with it at once when it is created while the channel holds no account.

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"

namespace engine::ui {
class EditBox;
}

namespace game {

class LoginAccount : public Dialog {
public:
    static constexpr std::string_view kName = "LoginAccount";
    static constexpr std::string_view kLayout = "res/ui/login-account.json";
    static constexpr bool kNoShow = true;  // a show fills nothing

    explicit LoginAccount(Client& c) : Dialog(c, kName, kLayout) {}

    // Sends `loginAccount` with the typed account and password.
    void doLogin();

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::EditBox> username_;
    std::shared_ptr<engine::ui::EditBox> password_;
    std::shared_ptr<engine::ui::EditBox> phone_;
};

}  // namespace game
