/*
 * Signs the player in through the publisher's SDK, then on the game server, and passes payments
 * and player reports to that SDK. doLogin opens the SDK's login and onLogin takes its answer:
 * success stores the id and session and tells the platform layer, anything else opens the login
 * again. doGameLogin sends the stored pair to the game server, and a refusal there leads back to
 * doLogin.
 */
#include "src/Platform/PlatformGangtaien.h"

#include "src/Client.h"
#include "src/Config.h"
#include "src/Functions.h"
#include "src/Json.h"
#include "src/Platform.h"
#include "src/TalkingData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Refusal.h"
#include "src/User.h"

namespace game {

namespace {

// Closes the alert only while it is the loading one, so another alert on screen stays open.
void closeLoading(Client& client) {
    auto& alerts = client.alertManager();
    if (alerts.isLoadingShown()) alerts.closeAlert();
}

}  // namespace

PlatformGangtaien::PlatformGangtaien(Client& client) : PlatformAdapter(client) {
    platformClassName = "MyPlatform";
    platformPrefix = "gt";
    isNeedSubmitUserInfo = true;
}

std::string PlatformGangtaien::serverId() const { return std::to_string(client_.user().server.index); }

void PlatformGangtaien::doLogin() {
    client_.alertManager().loading();
    try {
        client_.platform().callNativeFunc(platformClassName, "PlatformLogin",
                                          {engine::NativeCallback([this](const std::string& t) { onLogin(t); })},
                                          "(I)V");
    } catch (...) {
        // No callback will come to close it.
        closeLoading(client_);
        throw;
    }
}

void PlatformGangtaien::onLogin(const std::string& text) {
    closeLoading(client_);
    auto f = splitText(text, '|');
    // The size is tested first because a short reply has no f[1] or f[2] to read. "success|u1|s1"
    // passes with id u1 and session s1; further fields are ignored.
    if (f.size() >= 3 && f[0] == "success" && !f[1].empty() && !f[2].empty()) {
        // Both fields are set before onLoginSuccess, since hasChannelLogin holds only when neither
        // is empty.
        login_id = f[1];
        login_session = f[2];
        client_.platform().onLoginSuccess(login_id);
        return;
    }
    // Failed or cancelled: the SDK's login is offered again until the player signs in.
    doLogin();
}

void PlatformGangtaien::doGameLogin(std::function<void()> next) {
    if (!hasChannelLogin()) {
        doLogin();
        return;
    }
    // The continuation runs only after an accepted reply has been taken; a refusal drops it and
    // starts the channel login again.
    sendLoginAccount(login_id, login_session, [this, next = std::move(next)](const json& payload) {
        if (refused(client_, payload)) {
            doLogin();
            return;
        }
        takeAccount(payload);
        // With the prefix "gt", login id 42 is reported as account gt42.
        client_.talkingData().setAccount(platformPrefix + login_id);
        if (next) next();
    });
}

void PlatformGangtaien::doLogout() {
    client_.platform().callNativeFunc(platformClassName, "PlatformLogout",
                                      {engine::NativeCallback([this](const std::string&) { doLogin(); })}, "(I)V");
}

void PlatformGangtaien::pay(const std::string& orderId, double price, double, const std::string&) {
    engine::NativeCallback done = [this, orderId, price](const std::string& text) {
        auto f = splitText(text, '|');
        if (!f.empty() && f[0] == "success")
            client_.platform().onChargeSuccess(Platform::text_charge_success, orderId, price, true);
    };
    // The signature follows the argument order: order id, whole price, player level, callback,
    // server id. The callback counts as an I, as in the login call.
    client_.platform().callNativeFunc(platformClassName, "PlatformPay",
                                      {orderId, static_cast<std::int64_t>(whole(price)),
                                       static_cast<std::int64_t>(client_.user().ulv), std::move(done), serverId()},
                                      "(SIIIS)V");
}

void PlatformGangtaien::doSubmitUserInfo() {
    client_.platform().callNativeFunc(platformClassName, "PlatformSubmitUinfo", {serverId()}, "(S)V");
}

void PlatformGangtaien::showPlatform() {
    client_.platform().callNativeFunc(platformClassName, "PlatformCenterShow",
                                      {serverId(), std::to_string(client_.user().uid), client_.config().gameVersion},
                                      "(SSS)V");
}

}  // namespace game
