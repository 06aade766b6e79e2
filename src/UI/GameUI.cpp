#include "src/UI/GameUI.h"

#include "engine/ui/Widget.h"
#include "src/Client.h"
#include "src/Log.h"
#include "src/ScriptError.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Screen.h"
#include "src/UI/BagUI.h"
#include "src/UI/EquipUI.h"
#include "src/UI/Views.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"

namespace game {

GameUI::GameUI(Client& client) : client_(client) {}

GameUI::~GameUI() { releaseScreens(); }

engine::NodePtr GameUI::initMainUI() {
    if (!mainBackUI_) {
        auto back = engine::ui::Widget::create();
        back->setAnchorPoint({0, 0});
        back->setName("mainBackUI");
        mainBackUI_ = back;
    }
    return mainBackUI_;
}

Screen& GameUI::initUI(std::string_view name) {
    if (auto it = mainUIs_.find(name); it != mainUIs_.end()) return *it->second;
    const ViewEntry& entry = requireView(name, ViewKind::MainScreen);
    return initUI(
        name, [&entry](Client& c) { return std::unique_ptr<Screen>(static_cast<Screen*>(entry.make(c).release())); });
}

Screen& GameUI::initUI(std::string_view name, const Factory& make) {
    if (auto it = mainUIs_.find(name); it != mainUIs_.end()) return *it->second;
    auto obj = screens_.find(name);
    if (obj == screens_.end()) obj = screens_.emplace(std::string(name), make(client_)).first;
    Screen& screen = *obj->second;
    screen.create();
    screen.root()->setVisible(false);
    initMainUI()->addChild(screen.root(), zorder::kScreenHidden);
    mainUIs_.emplace(std::string(name), &screen);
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
    return target;
}

Screen& GameUI::switchTo(std::string_view name) {
    Screen& target = show(name);
    requireView(name, ViewKind::MainScreen).showPlain(target);
    return target;
}

Screen* GameUI::findScreen(std::string_view name) const {
    auto it = mainUIs_.find(name);
    return it == mainUIs_.end() ? nullptr : it->second;
}

void GameUI::releaseScreens() {
    for (auto& [name, screen] : mainUIs_) screen->releaseTree();
    mainUIs_.clear();
    curUI_ = nullptr;
}

void GameUI::leaveGame() {
    client_.stay().leave();
    releaseScreens();
    client_.dialogManager().doCleanup();
    client_.messageManager().endBroadcast();
}

void GameUI::doEnterGame() {
    ++entries;
    const auto& user = client_.user();
    cclog("game entry: player %d on server %d", user.uid, user.server.index);
    client_.bagUI().getBag();
    client_.equipUI().getEquip([] { cclog("game entry: bag and gear loaded"); });
}

void GameUI::onActive() {
    if (client_.user().uid == 0) return;
}

void GameUI::onDeactive() { cclog("applicationOnDeactive"); }

}  // namespace game
