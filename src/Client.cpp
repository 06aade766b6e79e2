#include "src/Client.h"

#include "engine/core/Action.h"
#include "engine/ui/ImageView.h"
#include "src/AutoUpdate.h"
#include "src/Command.h"
#include "src/Config.h"
#include "src/ConfigData.h"
#include "src/ErrorTrap.h"
#include "src/Functions.h"
#include "src/Gotye.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "src/TalkingData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/DialogManager.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"

namespace game {

namespace {
constexpr const char* kInstalledVersionKey = "installedVersion";
}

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
      dialogManager_(std::make_unique<DialogManager>(*this)),
      autoUpdate_(std::make_unique<AutoUpdate>(*this)),
      gameUI_(std::make_unique<GameUI>(*this)),
      bagUI_(std::make_unique<BagUI>(*this)),
      equipUI_(std::make_unique<EquipUI>(*this)),
      gotye_(std::make_unique<Gotye>(*this)),
      talkingData_(std::make_unique<TalkingData>(*this)),
      uMeng_(std::make_unique<UMeng>()),
      map_(std::make_unique<Map>()),
      loginUI_(std::make_unique<LoginUI>(*this)) {}

Client::~Client() = default;

bool Client::isPhone() const {
    return targetPlatform == engine::TargetPlatform::IPhone || targetPlatform == engine::TargetPlatform::IPad;
}

void Client::guarded(const std::function<void()>& fn, std::optional<bool> crashScreen) {
    try {
        fn();
    } catch (const ScriptError& e) {
        errorTrap_->trackback(e.what(), e.trace(), crashScreen);
    } catch (const std::exception& e) {
        errorTrap_->trackback(e.what(), currentStackTrace(), crashScreen);
    } catch (...) {
        errorTrap_->trackback("unknown error", currentStackTrace(), crashScreen);
    }
}

void Client::start() {
    auto& files = engine_.files();
    // Downloads shadow the packaged files of the same name.
    std::string dir = downloadDir(*this);
    files.createDirectory(dir);
    files.addSearchPathFront(dir);
    cclog("realpath: %s", dir);
    guarded([this] { startRoutine(); });
}

void Client::startRoutine() {
    auto& director = engine_.director();
    auto& store = engine_.store();

    targetPlatform = engine_.native().targetPlatform();
    engine::Size win = director.getWinSize();
    bool squat = win.width > 0 && win.height / win.width < 1.5f;
    globalOrigin = squat ? engine::Vec2((win.width - 640) / 2, 0) : engine::Vec2(0, 0);

    // An app update discards what hot updates of the older build downloaded.
    std::string installed = store.getStringForKey(kInstalledVersionKey);
    if (installed.empty() || installed != config_->gameVersion) {
        store.setStringForKey(kInstalledVersionKey, config_->gameVersion);
        config_->setDownloadedVersion(config_->gameVersion);
        std::string dir = downloadDir(*this);
        deleteDownloadDir2(*this, dir);
        engine_.files().createDirectory(dir);
    }

    auto scene = engine::Scene::create();
    if (!director.getRunningScene()) {
        director.runWithScene(scene);
        if (squat) {
            auto bg = engine::ui::ImageView::create("res/ipad_img_02.jpg");
            bg->setPosition(360, 480);
            scene->addChild(bg, zorder::kBackground, zorder::kBackground);
            gameRoot = engine::ui::Widget::create();
            gameRoot->setPosition(globalOrigin);
            scene->addChild(gameRoot);
        }
    } else {
        director.replaceScene(scene);
    }

    scheduler_->performWithDelayGlobal(
        [this] {
            auto& p = *platform_;
            if (targetPlatform == engine::TargetPlatform::Android) {
                p.platformType = jstr(p.callNativeFunc("AppUtils", "getAnrdoidPlatform", {}, "()S"));
                config_->isTest = false;
            } else if (isPhone()) {
                p.platformType = jstr(p.callNativeFuncTable("MyPlatform", "getPlatformName", json::object()));
                config_->isTest = false;
            } else {
                p.platformType = "local";
            }
            p.getPlatform();
            if (p.useChartboost()) p.chartboostInit();
            p.initSDK();
            showIconThenStartAutoUpdate(0.8);
        },
        0);
}

void Client::showIconThenStartAutoUpdate(double delay) {
    auto scene = engine_.director().getRunningScene();
    if (!scene) return;
    auto splash = engine::ui::ImageView::create("res/ui/images/img_02.png");
    engine::Size win = engine_.director().getWinSize();
    splash->setPosition(win.width / 2, win.height / 2);
    scene->addChild(splash, zorder::kSplash, zorder::kSplash);
    std::weak_ptr<engine::Node> weak = splash;
    scheduler_->performWithDelayGlobal(
        [this, weak, delay] {
            auto s = weak.lock();
            if (!s) return;
            s->runAction(engine::sequence(engine::delayTime(static_cast<float>(delay)), engine::fadeOut(0.2f),
                                          engine::callFunc([this, weak] {
                                              if (auto node = weak.lock()) node->removeFromParent();
                                              guarded([this] { doStartAutoUpdate(); });
                                          })));
        },
        0);
}

void Client::doStartAutoUpdate() {
    auto scene = engine_.director().getRunningScene();
    if (!scene) return;
    auto view = autoUpdate_->init();
    view->setPosition(globalOrigin);
    scene->addChild(view, zorder::kUpdater, zorder::kUpdater);
    autoUpdate_->doGetServerInfo();
}

void Client::playGameMusic(const std::string& name) {
    if (!gameUI_->exists || gameUI_->configure.music != 1) return;
    engine_.audio().playBackgroundMusic("res/sound/" + name + ".mp3", true);
}

void Client::stopAllGameMusic() { engine_.audio().stopBackgroundMusic(true); }

void Client::stopAllGameEffect() { engine_.audio().stopAllEffects(); }

void Client::escapeKeyPressed() {
    guarded([this] {
        if (user_->uid != 0 && gameUI_->hasMainUI())
            gameUI_->mainUIExitGame();
        else
            platform_->doExitGame();
    });
}

void Client::applicationOnActive() {
    guarded([this] {
        if (gameUI_->exists) gameUI_->onActive();
    });
}

void Client::applicationOnDeactive() {
    guarded([this] {
        if (gameUI_->exists) gameUI_->onDeactive();
    });
}

std::shared_ptr<Command> Client::sendCommand(const std::string& func, ReplyCallback callback, json params,
                                             ErrorCallback onError, bool silent) {
    return Command::sendCommand(*this, func, std::move(callback), std::move(params), std::move(onError), silent);
}

std::shared_ptr<Command> Client::sendCommandG(const std::string& func, ReplyCallback callback, json params,
                                              ErrorCallback onError) {
    return Command::sendCommandG(*this, func, std::move(callback), std::move(params), std::move(onError));
}

}  // namespace game
