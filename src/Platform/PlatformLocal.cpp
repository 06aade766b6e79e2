/*
 * Signs in with an account name and password typed in a dialog instead of an SDK, and remembers
 * the last pair between runs. doGameLogin opens the dialog while no login is held, otherwise sends
 * the held pair to the game server. rememberLogin and rememberedLogin split the pair between the
 * key-value store and the credential store, and both clear the legacy password key.
 */
#include "src/Platform/PlatformLocal.h"

#include "src/Client.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/AlertManager.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"

namespace game {

PlatformLocal::PlatformLocal(Client& client) : PlatformAdapter(client) { platformPrefix = "local"; }

void PlatformLocal::doLogin() { client_.dialogManager().showDialog(kLoginDialog); }

void PlatformLocal::doGameLogin(std::function<void()> next) {
    if (!hasChannelLogin()) {
        doLogin();
        return;
    }
    sendLoginAccount(login_id, login_session, [this, next = std::move(next)](const json& payload) {
        auto& alerts = client_.alertManager();
        // The loading alert goes before the reply is judged, so it closes on acceptance and
        // refusal alike.
        if (alerts.isLoadingShown()) alerts.closeAlert();
        // Refused, the dialog stays closed: the next press of the login button tries again.
        if (refused(client_, payload)) return;
        takeAccount(payload);
        if (next) next();
    });
}

void PlatformLocal::doLogout() { doLogin(); }

void PlatformLocal::pay(const std::string&, double, double, const std::string&) {
    client_.messageManager().show("Unable to pay in Local type servers.");
}

void PlatformLocal::dropLegacyPassword() {
    auto& store = client_.engine().store();
    if (store.hasKey(kLegacyPasswordKey)) store.deleteValueForKey(kLegacyPasswordKey);
}

PlatformLocal::RememberedLogin PlatformLocal::rememberedLogin() {
    auto& store = client_.engine().store();
    auto& secrets = client_.engine().credentials();
    RememberedLogin login;
    login.name = store.getStringForKey(kLoginNameKey);

    // A legacy password wins over the one in the credential store and overwrites it. If the move
    // fails, this call still returns the password, but the next one finds the legacy key gone.
    if (store.hasKey(kLegacyPasswordKey)) {
        std::string legacy = store.getStringForKey(kLegacyPasswordKey);
        // The clear copy goes whether or not the move succeeds: without a
        // credential store the password is simply not remembered.
        store.deleteValueForKey(kLegacyPasswordKey);
        // An empty legacy value is not moved; the credential store is read instead.
        if (!legacy.empty()) {
            if (!secrets.put(kCredentialService, kCredentialAccount, legacy))
                cclog("remembered password dropped: no credential store to keep it");
            login.password = legacy;
            return login;
        }
    }
    login.password = secrets.get(kCredentialService, kCredentialAccount).value_or("");
    return login;
}

void PlatformLocal::rememberLogin(const std::string& name, const std::string& password) {
    client_.engine().store().setStringForKey(kLoginNameKey, name);
    // Left in place, the legacy password would be moved over the new one by the next
    // rememberedLogin.
    dropLegacyPassword();
    auto& secrets = client_.engine().credentials();
    if (!secrets.put(kCredentialService, kCredentialAccount, password)) {
        // An older password must not be offered for the new account.
        secrets.remove(kCredentialService, kCredentialAccount);
        cclog("password not remembered: no credential store");
    }
}

}  // namespace game
