#include "src/Gotye.h"

#include "src/Client.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Main.h"

namespace game {

Gotye::Gotye(Client& client) : client_(client) {}

void Gotye::startTalk() {
    calls_.push_back("startTalk");
    cclog("Gotye: start talk");
}

void Gotye::stopTalk() {
    calls_.push_back("stopTalk");
    cclog("Gotye: stop talk");
}

void Gotye::startMusic() {
    if (jnum(json(client_.engine().store().getStringForKey("music"))) == 1)
        playGameMusic(client_, "bg2");
    else
        stopAllGameMusic(client_);
}

}  // namespace game
