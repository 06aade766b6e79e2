/*
 * Sends a channel's account and session to the game server and copies the accepted reply into the
 * login screen and the player, so every adapter calling these shares one request and reply layout.
 */
#include "src/Platform/PlatformAdapter.h"

#include "src/Client.h"
#include "src/Json.h"
#include "src/Platform.h"
#include "src/UI/LoginUI.h"
#include "src/User.h"

namespace game {

void PlatformAdapter::sendLoginAccount(const std::string& account, const std::string& session,
                                       std::function<void(const json& payload)> onReply) {
    client_.sendCommandG("loginAccount", std::move(onReply),
                         json::array({client_.platform().platformType, account, session}));
}

void PlatformAdapter::takeAccount(const json& payload) {
    client_.loginUI().loginUid = jstr(at(payload, 2));
    client_.user().uidkey = UidKey::from(at(payload, 3));
}

}  // namespace game
