#pragma once
// The desktop channel "local": no SDK. Its sign-in goes through the account
// dialog, which fills login_id (account name) and login_session (password).

#include "src/Platform/PlatformAdapter.h"

namespace game {

class PlatformLocal : public PlatformAdapter {
public:
    explicit PlatformLocal(Client& client);

    void doLogin() override;
    void doLogout() override;
};

}  // namespace game
