#pragma once
// The desktop channel "local": no SDK. Its sign-in goes through the account
// dialog, which fills login_id (account name) and login_session (password).
// The last accepted account name is kept in the key-value store; its password
// only in the system's credential store, never in the clear. Without a
// credential store the password is not remembered.

#include <string>

#include "src/Platform/PlatformAdapter.h"

namespace game {

class PlatformLocal : public PlatformAdapter {
public:
    // The account dialog the channel login opens.
    static constexpr const char* kLoginDialog = "LoginAccount";
    // Key-value store keys: the account name, and where an earlier version
    // left the password in the clear.
    static constexpr const char* kLoginNameKey = "login_name";
    static constexpr const char* kLegacyPasswordKey = "login_password";
    // Where the password lives in the credential store.
    static constexpr const char* kCredentialService = "local";
    static constexpr const char* kCredentialAccount = "password";

    explicit PlatformLocal(Client& client);

    void doLogin() override;
    void doGameLogin(std::function<void()> next) override;
    void doLogout() override;
    void pay(const std::string& orderId, double price, double gems, const std::string& productName) override;

    struct RememberedLogin {
        std::string name;
        std::string password;
    };
    // The last accepted account. A password left under the legacy key is
    // moved into the credential store and the key removed, on this read.
    RememberedLogin rememberedLogin();
    // Keeps an accepted account: the name under login_name, the password in
    // the credential store (or nowhere, when there is none).
    void rememberLogin(const std::string& name, const std::string& password);

private:
    void dropLegacyPassword();
};

}  // namespace game
