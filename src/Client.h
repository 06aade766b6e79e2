#pragma once
// The client: owns every global module of the game, one object each. It is
// built when the client starts and dropped when the updater restarts it (the
// host then builds a new one, which runs start-up again) or when a test ends.
// Nothing else in the client is global. A plain owner: its members are
// declared in the order they are built, so they are dropped in the reverse
// order with no hand-kept list; behaviour lives in the modules (start-up and
// the native entry points in src/Main.h). The command link's and the error
// trap's entry points below only forward, as every module calls them.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "src/GameStay.h"
#include "src/Session.h"
#include "src/Settings.h"

namespace game {

class AlertManager;
class AutoUpdate;
class BagUI;
class BattleUI;
class Command;
class CommandRegistry;
class Config;
class ConfigData;
class DialogManager;
class EquipUI;
class ErrorTrap;
class GameUI;
class Gotye;
class TalkingData;
class UICommon;
class UMeng;
class LoginUI;
class Map;
class MessageManager;
class Platform;
class Scheduler;
class User;

using json = nlohmann::json;
using ReplyCallback = std::function<void(const json& payload)>;
// kind "onNetError" (no message) or "onDataError" with the message.
using ErrorCallback = std::function<void(const std::string& kind, const std::string& message)>;

class Client {
public:
    Client(engine::Engine& engine, Settings settings);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    engine::Engine& engine() { return engine_; }
    const engine::Engine& engine() const { return engine_; }
    const Settings& settings() const { return settings_; }

    AlertManager& alertManager() { return *alertManager_; }
    AutoUpdate& autoUpdate() { return *autoUpdate_; }
    BagUI& bagUI() { return *bagUI_; }
    // The battle screen, registered (and built) on first use.
    BattleUI& battleUI();
    Config& config() { return *config_; }
    ConfigData& configData() { return *configData_; }
    DialogManager& dialogManager() { return *dialogManager_; }
    EquipUI& equipUI() { return *equipUI_; }
    ErrorTrap& errorTrap() { return *errorTrap_; }
    GameUI& gameUI() { return *gameUI_; }
    Gotye& gotye() { return *gotye_; }
    TalkingData& talkingData() { return *talkingData_; }
    UICommon& uiCommon() { return *uiCommon_; }
    UMeng& uMeng() { return *uMeng_; }
    LoginUI& loginUI() { return *loginUI_; }
    Map& map() { return *map_; }
    MessageManager& messageManager() { return *messageManager_; }
    Platform& platform() { return *platform_; }
    Scheduler& scheduler() { return *scheduler_; }
    User& user() { return *user_; }
    // Whether the player is in the game, and which stay it is.
    GameStay& stay() { return stay_; }
    const GameStay& stay() const { return stay_; }
    // What the sign-in took from the server: its clock.
    Session& session() { return session_; }
    const Session& session() const { return session_; }
    // The requests in flight (src/Command.cpp).
    CommandRegistry& commands() { return *commands_; }

    // --- the globals start-up sets (src/Main.cpp)
    engine::Vec2 globalOrigin;
    engine::NodePtr gameRoot;
    engine::TargetPlatform targetPlatform = engine::TargetPlatform::Other;
    bool isPhone() const;  // iPhone or iPad

    // --- the command link
    std::shared_ptr<Command> sendCommand(const std::string& func, ReplyCallback callback, json params = json::array(),
                                         ErrorCallback onError = {}, bool silent = false);
    std::shared_ptr<Command> sendCommandG(const std::string& func, ReplyCallback callback, json params = json::array(),
                                          ErrorCallback onError = {});

    // --- the error trap and guards
    // Runs fn; an error it raises goes to the error trap (crash screen per
    // `crashScreen`, default the test flag) and ends only this call.
    void guarded(const std::function<void()>& fn, std::optional<bool> crashScreen = std::nullopt);

    // --- soft restart: the host drops this client on the next frame and builds a new one
    void requestRestart() { restartRequested_ = true; }
    bool restartRequested() const { return restartRequested_; }

private:
    // Built in this order, dropped in the reverse: each module may use the
    // ones above it while it is built and while it is dropped.
    engine::Engine& engine_;
    Settings settings_;
    bool restartRequested_ = false;
    GameStay stay_;
    Session session_;
    std::unique_ptr<ErrorTrap> errorTrap_;
    std::unique_ptr<Scheduler> scheduler_;
    // After the scheduler: dropping it cancels every request in flight.
    std::unique_ptr<CommandRegistry> commands_;
    std::unique_ptr<Config> config_;
    std::unique_ptr<User> user_;
    std::unique_ptr<ConfigData> configData_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<AlertManager> alertManager_;
    std::unique_ptr<MessageManager> messageManager_;
    std::unique_ptr<UICommon> uiCommon_;
    std::unique_ptr<DialogManager> dialogManager_;
    std::unique_ptr<AutoUpdate> autoUpdate_;
    std::unique_ptr<GameUI> gameUI_;
    std::unique_ptr<BagUI> bagUI_;
    std::unique_ptr<EquipUI> equipUI_;
    std::unique_ptr<Gotye> gotye_;
    std::unique_ptr<TalkingData> talkingData_;
    std::unique_ptr<UMeng> uMeng_;
    std::unique_ptr<Map> map_;
    std::unique_ptr<LoginUI> loginUI_;
};

}  // namespace game
