#pragma once
// The login screen. For now it takes the updater's hand-over: it shows its
// layout and keeps the server configuration it was given. A start-up screen:
// the updater places its tree on the start-up scene (z-order kLogin).

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class LoginUI : public Screen {
public:
    using json = nlohmann::json;
    static constexpr std::string_view kName = "loginUI";
    static constexpr std::string_view kLayout = "res/ui/login.json";

    explicit LoginUI(Client& c) : Screen(c, kName, kLayout) {}

    // The updater's hand-over with the decoded server configuration.
    void doEnterLogin(const json& serverInfo);
    // Writes the channel account name into the name label (when the screen is up).
    void setLoginName(const std::string& name);

    json serverInfo;
    // Account id from the channel sign-in; "" when none.
    std::string loginUid;
    bool entered = false;

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::Text> loginName_;
};

}  // namespace game
