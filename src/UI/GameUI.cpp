#include "src/UI/GameUI.h"

#include <algorithm>

#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "src/Client.h"
#include "src/Gotye.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Main.h"
#include "src/Platform.h"
#include "src/ScriptError.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/ClubMember.h"
#include "src/UI/Dialog/ActivityList.h"
#include "src/UI/Dialog/ManorBuildUp.h"
#include "src/UI/Dialog/ManorMajor.h"
#include "src/UI/Dialog/Senior.h"
#include "src/UI/DialogManager.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameLoading.h"
#include "src/UI/LoginUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MainHeader.h"
#include "src/UI/MainUI.h"
#include "src/UI/Manor.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/Screen.h"
#include "src/UI/Views.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"

namespace game {

namespace {

constexpr const char* kBackground = "res/ipad_img_02.jpg";
constexpr double kAutoDelay = 0.5;
constexpr long long kSeniorLevel = 80;

// The screens of stage 1, in their order.
constexpr const char* kStage1[] = {"bagUI",  "equipUI",     "battleUI", "clubUI",  "clubMember",
                                   "mainUI", "InfluenceUI", "mapUI",    "AbyssUI", "Manor"};

// A hook of the battle screen, or a log line while there is none.
// The hook when one is set, else the battle screen's own operation.
void callBattle(const GameUI& game, const std::function<void()>& hook, void (BattleUI::*op)(), const char* what) {
    if (hook)
        hook();
    else if (auto* screen = game.findScreen<BattleUI>())
        (screen->*op)();
    else
        cclog("no battle screen: %s skipped", what);
}

}  // namespace

GameUI::GameUI(Client& client) : client_(client) {}

GameUI::~GameUI() {
    // Only the screens made here: the client's own ones (the bag, the map)
    // are dropped before the controller and detach their trees themselves.
    for (auto& [name, screen] : screens_) screen->releaseTree();
    // Whatever of the game area this client placed leaves the scene with it.
    if (mainBackUI_) mainBackUI_->removeFromParent(true);
}

engine::NodePtr GameUI::initMainUI() {
    if (mainBackUI_) mainBackUI_->removeFromParent(true);
    auto back = engine::ui::Widget::create();
    back->setAnchorPoint({0, 0});
    back->setName("mainBackUI");
    mainBackUI_ = back;

    auto& store = client_.engine().store();
    auto read = [&store](const char* key) {
        std::string v = store.getStringForKey(key);
        if (v.empty()) {
            store.setStringForKey(key, "1");
            return 1;
        }
        return static_cast<int>(jint(json(v)));
    };
    configure.music = read("music");
    configure.effect = read("effect");
    return mainBackUI_;
}

Screen& GameUI::initUI(std::string_view name) {
    if (auto it = mainUIs_.find(name); it != mainUIs_.end()) return *it->second;
    const ViewEntry& entry = requireView(name, ViewKind::MainScreen);
    return initUI(
        name, [&entry](Client& c) { return std::unique_ptr<Screen>(static_cast<Screen*>(entry.make(c).release())); });
}

Screen& GameUI::screenObject(std::string_view name, const Factory& make) {
    if (const ViewEntry* entry = findView(name); entry && entry->member)
        return static_cast<Screen&>(entry->member(client_));
    auto obj = screens_.find(name);
    if (obj == screens_.end()) obj = screens_.emplace(std::string(name), make(client_)).first;
    return *obj->second;
}

Screen& GameUI::initUI(std::string_view name, const Factory& make) {
    if (auto it = mainUIs_.find(name); it != mainUIs_.end()) return *it->second;
    Screen& screen = screenObject(name, make);
    screen.create();
    screen.root()->setVisible(false);
    if (!mainBackUI_) initMainUI();
    mainBackUI_->addChild(screen.root(), zorder::kScreenHidden);
    mainUIs_.emplace(std::string(name), &screen);
    if (auto* page = dynamic_cast<MainUI*>(&screen)) mainUI_ = page;
    return screen;
}

Screen& GameUI::show(std::string_view name) {
    auto it = mainUIs_.find(name);
    Screen& target = it != mainUIs_.end() ? *it->second : initUI(name);
    if (curUI_) {
        curUI_->root()->setLocalZOrder(zorder::kScreenHidden);
        curUI_->root()->setVisible(false);
    }
    target.root()->setLocalZOrder(zorder::kScreenShown);
    target.root()->setVisible(true);
    curUI_ = &target;
    curUIName_ = std::string(name);
    setMainHeaderVisible(false);
    return target;
}

Screen& GameUI::switchTo(std::string_view name) {
    Screen& target = show(name);
    requireView(name, ViewKind::MainScreen).showPlain(target);
    return target;
}

Screen* GameUI::knownScreen(std::string_view name) {
    if (const ViewEntry* entry = findView(name); entry && entry->member)
        return static_cast<Screen*>(&entry->member(client_));
    auto it = screens_.find(name);
    return it == screens_.end() ? nullptr : it->second.get();
}

Screen* GameUI::findScreen(std::string_view name) const {
    auto it = mainUIs_.find(name);
    return it == mainUIs_.end() ? nullptr : it->second;
}

void GameUI::releaseScreens() {
    for (auto& [name, screen] : mainUIs_) screen->releaseTree();
    mainUIs_.clear();
    curUI_ = nullptr;
    mainUI_ = nullptr;
}

void GameUI::setMainHeaderVisible(bool visible) {
    if (mainHeader_) mainHeader_->setVisible(visible);
}

// --- entry

void GameUI::doEnterGame() {
    ++entries;
    entered_ = true;
    const auto& user = client_.user();
    cclog("game entry: player %d on server %d", user.uid, user.server.index);
    // Plays only when the setting held from an earlier entry is on; showAutoUI settles it.
    playGameMusic(client_, "bg2");

    auto scene = engine::Scene::create();
    auto bg = engine::ui::ImageView::create(kBackground);
    engine::Size win = client_.engine().director().getWinSize();
    bg->setPosition(win.width / 2, win.height / 2);
    scene->addChild(bg, zorder::kBackground);

    auto root = engine::ui::Widget::create();
    root->setAnchorPoint({0, 0});
    root->setName("gameRoot");
    root->setPosition(client_.globalOrigin);
    scene->addChild(root);
    // The start-up scene's game area comes back when the player leaves.
    if (!startRoot_) startRoot_ = client_.gameRoot;
    client_.gameRoot = root;

    if (!loadingObj_) loadingObj_ = std::make_unique<GameLoading>(client_);
    loadingObj_->create();
    gameLoadingUI_ = loadingObj_.get();
    root->addChild(loadingObj_->root(), zorder::kLoadingView);
    root->addChild(initMainUI(), zorder::kMainBack);

    if (!mainBtnObj_) mainBtnObj_ = std::make_unique<MainBtn>(client_);
    mainBtnObj_->create();
    mainBtn_ = mainBtnObj_.get();
    root->addChild(mainBtn_->root(), zorder::kBottomBar);
    if (!mainHeaderObj_) mainHeaderObj_ = std::make_unique<MainHeader>(client_);
    mainHeaderObj_->create();
    mainHeader_ = mainHeaderObj_.get();
    root->addChild(mainHeader_->root(), zorder::kBottomBar);

    client_.messageManager().purgeMessages();
    client_.engine().director().pushScene(scene);
    // Broadcasts that came while there was no game area show in this one.
    client_.messageManager().resumeBroadcasts();
    setLoading("Initializing UI ...", 0);
    stageTimer_ = client_.scheduler().after(0, [this] { stage1(); });
}

void GameUI::stage1() {
    for (const char* name : kStage1) {
        // The shell runs without a battle screen in builds that have none.
        if (!findView(name)) {
            cclog("game entry: no screen %s in this build", name);
            continue;
        }
        initUI(name);
    }
    setLoading("", 10);
    client_.stay().enter();
    setLoading("Acquiring bag information ...", 30);
    stageTimer_ = client_.scheduler().after(0, [this] { stage2(); });
}

void GameUI::stage2() {
    client_.bagUI().getBag();
    // The one reply the entry waits for.
    client_.equipUI().getEquip([this] {
        setLoading("Launching game ...", 50);
        stageTimer_ = client_.scheduler().after(0, [this] { stage3(); });
    });
    client_.user().loadGuide();
    client_.user().refreshSaleInfo();
    if (client_.platform().useGotye()) {
        client_.gotye().init();
        client_.gotye().login();
    }
}

void GameUI::stage3() {
    initUI("partnerUI");
    initUI("gvgUI");
    client_.map().GetMapInfo();
    if (auto* heroes = dynamic_cast<PartnerUI*>(findScreen("partnerUI"))) heroes->onShow();
    switchTo("mainUI");
    callBattle(*this, battle.startNextBattle, &BattleUI::startNextBattle, "startNextBattle");
    setLoading("", 100);
    showAutoUI();
}

void GameUI::showAutoUI() {
    autoTimer_ = client_.scheduler().after(kAutoDelay, [this] {
        client_.dialogManager().showDialog<ActivityList>(std::string("ad"));
        client_.gotye().startMusic();
        if (mainUI_) mainUI_->showImg();
        const auto& user = client_.user();
        if (user.ulv >= kSeniorLevel && user.senior == 0) {
            client_.sendCommand("getUserSeniorTask1", [this](const json& payload) {
                switch (jint(at(payload, 1))) {
                    case 2:
                        client_.dialogManager().showDialog<Senior>();
                        break;
                    case 0:
                        client_.messageManager().show(jstr(at(payload, 2)));
                        break;
                    default:
                        break;
                }
            });
        }
        removeLoading();
    });
}

void GameUI::setLoading(const std::string& text, double percent) {
    if (!gameLoadingUI_) return;
    if (!text.empty()) gameLoadingUI_->setText(text);
    gameLoadingUI_->setPercent(percent);
}

void GameUI::removeLoading() {
    if (!gameLoadingUI_) return;
    gameLoadingUI_->releaseTree();
    gameLoadingUI_ = nullptr;
}

// --- exit

void GameUI::mainUIExitGame() {
    if (mainUI_) mainUI_->exitGame();
}

void GameUI::doExitGame() {
    client_.sendCommand(
        "logout", [this](const json&) { onLogout(); }, json::array());
}

void GameUI::leaveGame() {
    client_.stay().leave();
    stageTimer_.reset();
    autoTimer_.reset();
    removeLoading();
    releaseScreens();
    client_.dialogManager().doCleanup();
    client_.messageManager().endBroadcast();
}

void GameUI::onLogout() {
    // A second logout reply (a second "Reload") finds nothing left to leave.
    if (!entered_) return;
    entered_ = false;
    // The battle stops first, while its screen still has its tree to clear.
    callBattle(*this, battle.stopAndExit, &BattleUI::stopAndExit, "stopAndExit");
    // 1. Every screen's tree goes, the registry empties, the bar and the header with it.
    releaseScreens();
    if (mainBtn_) mainBtn_->releaseTree();
    if (mainHeader_) mainHeader_->releaseTree();
    mainBtn_ = nullptr;
    mainHeader_ = nullptr;
    // 2. The bag count (the stay itself ends with the dialogs, step 5).
    client_.bagUI().bagNum = 0;
    // Purchases of the game just left: their kinds and the pending refresh.
    client_.platform().onLeaveGame();
    // 3. Voice chat signs out and stops what plays (the chat log's own stop).
    if (client_.platform().useGotye()) {
        client_.gotye().logout();
        client_.gotye().stopPlay();
    }
    // 4. The manor's countdowns, so that the next entry can start them.
    if (auto* d = client_.dialogManager().findDialog<ManorBuildUp>()) d->scheduler2.reset();
    if (auto* d = client_.dialogManager().findDialog<ManorMajor>())
        for (Timer* t : {&d->scheduler1, &d->scheduler2, &d->scheduler3, &d->schedulerM}) t->reset();
    if (auto* manor = dynamic_cast<Manor*>(knownScreen("Manor"))) manor->schedulerM.reset();
    // The guild records, so that the next account starts without the old
    // guild's skill bonuses and role.
    if (auto* guild = dynamic_cast<ClubMember*>(knownScreen(ClubMember::kName))) guild->clearRecords();
    // 5. Every dialog; the timers of the entry; the stay.
    leaveGame();
    if (mainBackUI_) mainBackUI_->removeFromParent(true);
    mainBackUI_.reset();
    // 6. The player record.
    client_.user().init();
    // 7. Back to the updater.
    client_.gameRoot = std::move(startRoot_);
    // The start-up scene's game area (squat windows only) takes the waiting broadcasts.
    client_.messageManager().resumeBroadcasts();
    client_.loginUI().doExitGame();
}

// --- foreground

void GameUI::onActive() {
    if (client_.user().uid == 0) return;
    loadUinfo();
    if (battle.onDeviceActive || findScreen<BattleUI>())
        callBattle(*this, battle.onDeviceActive, &BattleUI::onDeviceActive, "onDeviceActive");
}

void GameUI::onDeactive() { cclog("applicationOnDeactive"); }

}  // namespace game
