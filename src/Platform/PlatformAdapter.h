#pragma once
// A channel adapter: the login, logout, payment, player-info and user-centre
// calls of one distribution channel, and the flags that tell the channel
// layer which of them the channel needs. The base does nothing; a channel's
// adapter overrides what its SDK offers.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class Client;

class PlatformAdapter {
public:
    using json = nlohmann::json;

    explicit PlatformAdapter(Client& client) : client_(client) {}
    virtual ~PlatformAdapter() = default;
    PlatformAdapter(const PlatformAdapter&) = delete;
    PlatformAdapter& operator=(const PlatformAdapter&) = delete;

    // The channel login; both empty until it succeeds. The session is never logged.
    std::string login_id;
    std::string login_session;
    // The configuration's pay address, kept for the adapters that need it.
    std::string payurl;
    std::string platformClassName;
    std::string platformPrefix;

    bool isNeedSubmitUserInfo = false;
    bool isNeedGameLogin = false;
    bool isNeedShowPlatform = false;
    bool isNeedGetChannel = false;
    bool isNeedCallExit = false;
    bool isNeedNotShowLargeCharge = false;

    virtual void initSDK() {}
    virtual void doLogin() {}
    // With a channel login held: signs the account in to the game server and
    // calls next; without one: starts the channel login.
    virtual void doGameLogin(std::function<void()> next) {
        (void)next;
        if (!hasChannelLogin()) doLogin();
    }
    virtual void doLogout() {}
    virtual void pay(const std::string& orderId, double price, double gems, const std::string& productName) {
        (void)orderId;
        (void)price;
        (void)gems;
        (void)productName;
    }
    virtual void doSubmitUserInfo() {}
    virtual void showPlatform() {}
    virtual std::string getChannel() { return "0"; }
    virtual void doExitGame() {}
    virtual void showHelp() {}
    virtual void doShowUpdate(std::function<void()> callback, const std::string& url) {
        (void)callback;
        (void)url;
    }

    bool hasChannelLogin() const { return !login_id.empty() && !login_session.empty(); }

    // `loginAccount` with [channel name, account, session], sent before login.
    void sendLoginAccount(const std::string& account, const std::string& session,
                          std::function<void(const json& payload)> onReply);
    // Takes an accepted `loginAccount` payload: `loginUid` of the login
    // screen = [2], `uidkey` of the player = [3] (a key or a character list).
    void takeAccount(const json& payload);

protected:
    Client& client_;
};

}  // namespace game
