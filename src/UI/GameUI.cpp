#include "src/UI/GameUI.h"

#include "src/Client.h"
#include "src/Log.h"
#include "src/User.h"

namespace game {

GameUI::GameUI(Client& client) : client_(client) {}

void GameUI::onActive() {
    if (client_.user().uid == 0) return;
}

void GameUI::onDeactive() { cclog("applicationOnDeactive"); }

}  // namespace game
