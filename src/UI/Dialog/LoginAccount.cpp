/*
 * Takes an account name and password, sends them to the server and, once accepted, hands the
 * account to the platform adapter. onCreate builds the input boxes, fills two of them from what
 * the local channel remembers and may call doLogin itself. doLogin reads its values back from the
 * boxes, so they must be filled before it runs. The reply stores the login, passes the payload on
 * and closes the dialog.
 */
#include "src/UI/Dialog/LoginAccount.h"

#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"
#include "src/Json.h"
#include "src/Platform.h"
#include "src/Platform/PlatformLocal.h"
#include "src/UI/InputBox.h"
#include "src/UI/LoginUI.h"
#include "src/UI/MessageManager.h"

namespace game {

namespace {

constexpr engine::Color3B kPlaceholder{188, 128, 200};

// Builds the look shared by the three input boxes; the caller then sets what differs, such as the
// keyboard mode or password masking.
InputBoxStyle boxStyle(const char* name, const char* placeholder, int maxLength) {
    InputBoxStyle s;
    s.name = name;
    s.placeholder = placeholder;
    s.maxLength = maxLength;
    s.fontSize = 50;
    // The longest placeholder fits the box at this size.
    s.placeholderFontSize = 30;
    s.placeholderColor = kPlaceholder;
    return s;
}

}  // namespace

void LoginAccount::onCreate() {
    auto user = boxStyle("box_username", "Click to enter account", 14);
    user.mode = engine::ui::EditBoxInputMode::EmailAddress;
    username_ = addInputBox(ui.layout("pnl_username"), user);
    auto pass = boxStyle("box_password", "Click to enter passwords", 14);
    pass.password = true;
    password_ = addInputBox(ui.layout("pnl_password"), pass);
    auto phone = boxStyle("box_phone", "Click to enter your phone number", 11);
    phone.mode = engine::ui::EditBoxInputMode::PhoneNumber;
    phone_ = addInputBox(ui.layout("pnl_phone"), phone);

    onClick("btn_login", [this] { doLogin(); });
    onClick("btn_close", [this] { close(); });

    // The cast gives null both when there is no adapter and when the adapter is of another kind;
    // either way the boxes stay empty and no automatic login happens.
    auto* local = dynamic_cast<PlatformLocal*>(client_.platform().platform.get());
    if (!local) return;  // no channel loaded yet: nothing remembered to fill in
    auto remembered = local->rememberedLogin();
    username_->setText(remembered.name);
    password_->setText(remembered.password);
    // A remembered account signs in at once; with nothing remembered the
    // player has typed nothing yet, so there is nothing to ask for.
    if (local->login_id.empty() && !remembered.name.empty() && !remembered.password.empty()) doLogin();
}

void LoginAccount::doLogin() {
    std::string account = username_->getText();
    std::string password = password_->getText();
    // The phone number is asked for and not used.
    (void)phone_->getText();
    // One empty box is enough to stop here, so no request leaves with a missing name or password.
    if (account.empty() || password.empty()) {
        client_.messageManager().show("Enter username and password.");
        return;
    }
    auto& platform = client_.platform();
    // The handler keeps its own copies of the name and password, so what gets remembered is what
    // was sent, even if the player edits the boxes before the reply.
    client_.sendCommandG(
        "loginAccount",
        [this, account, password](const json& payload) {
            // A refused reply ends here: the dialog stays open for another try and the remembered
            // login is unchanged.
            if (refused(payload)) return;
            client_.messageManager().show("Logged in successfully");
            auto& adapter = *client_.platform().platform;
            if (auto* local = dynamic_cast<PlatformLocal*>(&adapter)) local->rememberLogin(account, password);
            // A filled login_id also keeps onCreate from signing in by itself if the dialog is
            // created again.
            adapter.login_id = account;
            adapter.login_session = password;
            client_.loginUI().setLoginName(account);
            adapter.takeAccount(payload);
            close();
        },
        json::array({platform.platformType, account, password}));
}

}  // namespace game
