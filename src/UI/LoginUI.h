#pragma once
// The login screen. For now it takes the updater's hand-over: it shows its
// layout and keeps the server configuration it was given.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Node.h"
#include "src/Functions.h"

namespace game {

class Client;

class LoginUI {
public:
    using json = nlohmann::json;

    explicit LoginUI(Client& client);

    // Loads res/ui/login.json into ui and returns its root.
    engine::NodePtr create();
    // The updater's hand-over with the decoded server configuration.
    void doEnterLogin(const json& serverInfo);
    // Writes the channel account name into the name label (when the screen is up).
    void setLoginName(const std::string& name);

    json serverInfo;
    // Account id from the channel sign-in; "" when none.
    std::string loginUid;
    bool entered = false;
    // Device seconds minus server seconds, taken at sign-in.
    double timeDiff = 0;
    UiDelegate ui;

private:
    Client& client_;
};

}  // namespace game
