#pragma once
// The channel "gangtaien": the publisher's SDK, reached through the native
// bridge (class MyPlatform). Its login is offered again until the player
// signs in; level changes are reported to it.

#include <string>

#include "src/Platform/PlatformAdapter.h"

namespace game {

class PlatformGangtaien : public PlatformAdapter {
public:
    explicit PlatformGangtaien(Client& client);

    void doLogin() override;
    void doGameLogin(std::function<void()> next) override;
    void doLogout() override;
    void pay(const std::string& orderId, double price, double gems, const std::string& productName) override;
    void doSubmitUserInfo() override;
    void showPlatform() override;

private:
    void onLogin(const std::string& text);
    std::string serverId() const;
};

}  // namespace game
