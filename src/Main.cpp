/*
 * Carries the client from launch to the updater, and holds the music helpers and native entry
 * points. start readies the download directory, then startRoutine fixes the geometry, checks the
 * version and puts up a scene; timers go on from there to the platform set-up, the splash and
 * doStartAutoUpdate. The splash and the updater need that running scene and quietly give up
 * without one. startRoutine, the updater start and the native events run inside client.guarded.
 */
#include "src/Main.h"

#include "engine/core/Action.h"
#include "engine/storage/FileUpdater.h"
#include "engine/ui/ImageView.h"
#include "src/AutoUpdate.h"
#include "src/Client.h"
#include "src/Config.h"
#include "src/Functions.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/Scheduler.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/Dialog/LoginAccount.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"

namespace game {

namespace {

constexpr const char* kInstalledVersionKey = "installedVersion";

// What the updater and the login screen show first, built while the splash
// stands still: when its second is over they come up without building.
constexpr std::string_view kShownAfterTheSplash[] = {AutoUpdate::kLayout, LoginUI::kLayout, LoginUI::kItemLayout,
                                                     InfoDialog::kLayout, LoginAccount::kLayout};

void startRoutine(Client& client) {
    auto& engine = client.engine();
    auto& director = engine.director();
    auto& store = engine.store();
    auto& config = client.config();

    client.targetPlatform = engine.native().targetPlatform();
    engine::Size win = director.getWinSize();
    // Below 1.5 the window counts as squat and the 640-wide content is centred: 768 by 1024 gives
    // 1.33 and an origin of (64, 0), while 640 by 960 gives exactly 1.5 and stays at (0, 0). The
    // width test avoids dividing by zero.
    bool squat = win.width > 0 && win.height / win.width < 1.5f;
    client.globalOrigin = squat ? engine::Vec2((win.width - 640) / 2, 0) : engine::Vec2(0, 0);

    // An app update discards what hot updates of the older build downloaded.
    std::string installed = store.getStringForKey(kInstalledVersionKey);
    // Runs for an empty stored version too. The recorded download version goes back to the app's
    // own because the files it described are deleted, and the directory is made again since start
    // already put it in the search path.
    if (installed.empty() || installed != config.gameVersion) {
        store.setStringForKey(kInstalledVersionKey, config.gameVersion);
        config.setDownloadedVersion(config.gameVersion);
        std::string dir = downloadDir(client);
        deleteDownloadDir2(client, dir);
        engine.files().createDirectory(dir);
    }

    auto scene = engine::Scene::create();
    // After a soft restart the engine still shows a scene, which is replaced; only a director
    // without one takes runWithScene.
    if (!director.getRunningScene()) {
        director.runWithScene(scene);
        if (squat) {
            auto bg = engine::ui::ImageView::create("res/ipad_img_02.jpg");
            bg->setPosition(360, 480);
            scene->addChild(bg, zorder::kBackground, zorder::kBackground);
            client.gameRoot = engine::ui::Widget::create();
            client.gameRoot->setPosition(client.globalOrigin);
            scene->addChild(client.gameRoot);
        }
    } else {
        director.replaceScene(scene);
    }

    // Start-up steps outlive any view: global timers, cancelled with the client.
    client.scheduler().performWithDelayGlobal(
        [&client] {
            auto& p = client.platform();
            // The Android and phone branches switch isTest off whatever the configuration says;
            // elsewhere it keeps its value.
            if (client.targetPlatform == engine::TargetPlatform::Android) {
                p.platformType = jstr(p.callNativeFunc("AppUtils", "getAnrdoidPlatform", {}, "()S"));
                client.config().isTest = false;
            } else if (client.isPhone()) {
                p.platformType = jstr(p.callNativeFuncTable("MyPlatform", "getPlatformName", json::object()));
                client.config().isTest = false;
            } else {
                p.platformType = "local";
            }
            p.getPlatform();
            if (p.useChartboost()) p.chartboostInit();
            p.initSDK();
            showIconThenStartAutoUpdate(client, 0.8);
        },
        0);
}

}  // namespace

void start(Client& client) {
    auto& files = client.engine().files();
    // Downloads shadow the packaged files of the same name.
    std::string dir = downloadDir(client);
    // Before anything reads the directory: an install the last run left
    // half done is finished or undone.
    auto recovered = engine::FileUpdater::recoverInterruptedInstall(client.engine().store(), dir);
    if (!recovered.log.empty()) cclog("%s", recovered.log);
    // Must come before startRoutine, whose version check may set the downloaded version back
    // again.
    if (!recovered.installed.empty()) client.config().setDownloadedVersion(recovered.installed);
    files.createDirectory(dir);
    files.addSearchPathFront(dir);
    cclog("realpath: %s", dir);
    client.guarded([&client] { startRoutine(client); });
}

void showIconThenStartAutoUpdate(Client& client, double delay) {
    auto scene = client.engine().director().getRunningScene();
    if (!scene) return;
    auto splash = engine::ui::ImageView::create("res/ui/images/img_02.png");
    engine::Size win = client.engine().director().getWinSize();
    splash->setPosition(win.width / 2, win.height / 2);
    scene->addChild(splash, zorder::kSplash, zorder::kSplash);
    // Weak, because the callback below is held by the splash's own action: a strong pointer would
    // keep the node alive through itself. It also shows whether the splash has gone.
    std::weak_ptr<engine::Node> weak = splash;
    client.scheduler().performWithDelayGlobal(
        [&client, weak, delay] {
            auto s = weak.lock();
            if (!s) return;
            s->runAction(engine::sequence(engine::delayTime(static_cast<float>(delay)), engine::fadeOut(0.2f),
                                          engine::callFunc([&client, weak] {
                                              if (auto node = weak.lock()) node->removeFromParent();
                                              client.guarded([&client] { doStartAutoUpdate(client); });
                                          })));
            // Comes after runAction, so the layouts load while the splash waits out its delay.
            // With 0.8 s and the 0.2 s fade the updater follows after about one second.
            for (std::string_view name : kShownAfterTheSplash) client.engine().layouts().preload(std::string(name));
        },
        0);
}

void doStartAutoUpdate(Client& client) {
    auto scene = client.engine().director().getRunningScene();
    if (!scene) return;
    auto& updater = client.autoUpdate();
    auto view = updater.init();
    view->setPosition(client.globalOrigin);
    scene->addChild(view, zorder::kUpdater, zorder::kUpdater);
    updater.doGetServerInfo();
}

void playGameMusic(Client& client, const std::string& name) {
    auto& gameUI = client.gameUI();
    // Leaves whatever is playing untouched when the interface does not exist or the setting is
    // off; silencing is up to stopAllGameMusic.
    if (!gameUI.exists || gameUI.configure.music != 1) return;
    client.engine().audio().playBackgroundMusic("res/sound/" + name + ".mp3", true);
}

void stopAllGameMusic(Client& client) { client.engine().audio().stopBackgroundMusic(true); }

void stopAllGameEffect(Client& client) { client.engine().audio().stopAllEffects(); }

void escapeKeyPressed(Client& client) {
    client.guarded([&client] {
        auto& gameUI = client.gameUI();
        // With a player signed in and the main interface up, the key goes to the game's own exit
        // handling; otherwise, as on the login screen, it goes to the platform's.
        if (client.user().uid != 0 && gameUI.hasMainUI())
            gameUI.mainUIExitGame();
        else
            client.platform().doExitGame();
    });
}

void applicationOnActive(Client& client) {
    client.guarded([&client] {
        // An event that comes while there is no game interface is dropped.
        if (client.gameUI().exists) client.gameUI().onActive();
    });
}

void applicationOnDeactive(Client& client) {
    client.guarded([&client] {
        if (client.gameUI().exists) client.gameUI().onDeactive();
    });
}

}  // namespace game
