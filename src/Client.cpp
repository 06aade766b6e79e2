/*
 * Builds the game's modules and gives them a common way to send requests and to contain errors.
 * Each module receives this client and reaches the others through its accessors. Requests are
 * passed on to Command, and guarded() turns whatever a callback throws into a report to the error
 * trap, so its caller carries on.
 */
#include "src/Client.h"

#include "src/AutoUpdate.h"
#include "src/Command.h"
#include "src/Config.h"
#include "src/ConfigData.h"
#include "src/ErrorTrap.h"
#include "src/Gotye.h"
#include "src/Platform.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "src/TalkingData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/DialogManager.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

// Members are built in the order the header declares them, whatever the order here. A constructor
// that receives `*this` may use only the modules declared before its own: the pointers of later
// ones are not set yet.
Client::Client(engine::Engine& engine, Settings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      errorTrap_(std::make_unique<ErrorTrap>(*this)),
      scheduler_(std::make_unique<Scheduler>(*this)),
      commands_(std::make_unique<CommandRegistry>()),
      config_(std::make_unique<Config>(*this)),
      user_(std::make_unique<User>(*this)),
      configData_(std::make_unique<ConfigData>(*this)),
      platform_(std::make_unique<Platform>(*this)),
      alertManager_(std::make_unique<AlertManager>(*this)),
      messageManager_(std::make_unique<MessageManager>(*this)),
      uiCommon_(std::make_unique<UICommon>(*this)),
      dialogManager_(std::make_unique<DialogManager>(*this)),
      autoUpdate_(std::make_unique<AutoUpdate>(*this)),
      gameUI_(std::make_unique<GameUI>(*this)),
      bagUI_(std::make_unique<BagUI>(*this)),
      equipUI_(std::make_unique<EquipUI>(*this)),
      gotye_(std::make_unique<Gotye>(*this)),
      talkingData_(std::make_unique<TalkingData>(*this)),
      uMeng_(std::make_unique<UMeng>()),
      map_(std::make_unique<Map>(*this)),
      loginUI_(std::make_unique<LoginUI>(*this)) {}

// Defined here because the unique_ptr members need the complete module types, which the header
// only declares.
Client::~Client() = default;

bool Client::isPhone() const {
    return targetPlatform == engine::TargetPlatform::IPhone || targetPlatform == engine::TargetPlatform::IPad;
}

void Client::guarded(const std::function<void()>& fn, std::optional<bool> crashScreen) {
    try {
        fn();
    } catch (const ScriptError& e) {
        // A ScriptError brings its own trace; for the other errors the trace is asked for here,
        // after fn has already unwound.
        errorTrap_->trackback(e.what(), e.trace(), crashScreen);
    } catch (const std::exception& e) {
        errorTrap_->trackback(e.what(), currentStackTrace(), crashScreen);
    } catch (...) {
        errorTrap_->trackback("unknown error", currentStackTrace(), crashScreen);
    }
}

// The command registry keeps the request alive until it completes or is cancelled, so the caller
// may ignore the returned pointer. `silent` leaves out the loading indicator.
std::shared_ptr<Command> Client::sendCommand(const std::string& func, ReplyCallback callback, json params,
                                             ErrorCallback onError, bool silent) {
    return Command::sendCommand(*this, func, std::move(callback), std::move(params), std::move(onError), silent);
}

// The body carries no uid or session key, and the request is never silent.
std::shared_ptr<Command> Client::sendCommandG(const std::string& func, ReplyCallback callback, json params,
                                              ErrorCallback onError) {
    return Command::sendCommandG(*this, func, std::move(callback), std::move(params), std::move(onError));
}

// No member holds this screen; each call goes through gameUI_, which must be built first.
BattleUI& Client::battleUI() { return gameUI().initUI<BattleUI>(); }

}  // namespace game
