#pragma once
// The main controller, as far as the start-up and the timers need it: whether
// the player is in the game, the sound settings mirror, and the foreground hooks.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Client;

class GameUI {
public:
    explicit GameUI(Client& client);

    // The sound settings mirror: 1 on, 0 off.
    struct Configure {
        int music = 1;
        int effect = 1;
    };

    // Whether the main controller has been loaded.
    bool exists = true;
    // 0 while the player is in the game, 1 after leaving it; none before the first entry.
    std::optional<int> num;
    Configure configure;

    bool hasMainUI() const { return false; }
    // The main page's "Reload" confirmation.
    void mainUIExitGame() {}
    // The app came back to the foreground: nothing while nobody is signed in.
    void onActive();
    void onDeactive();

    // User-info refresh and the local currency adders (GameUIUinfo.cpp).
    void loadUinfo();
    void onLoadUinfo(const nlohmann::json& record);
    void addUserCoin(const nlohmann::json& amount);
    void addUserUg(const nlohmann::json& amount);
    void addUserExp(const nlohmann::json& amount);
    void addUserSeniorExp(const nlohmann::json& amount);
    void addUserJinghua(const nlohmann::json& amount);
    // The tutorial topics a level change from before to after raises, in order.
    static std::vector<std::string> levelGuides(long long before, long long after);
    // Those of the last record copy, for the guide state to take.
    std::vector<std::string> pendingGuides;

private:
    Client& client_;
};

}  // namespace game
