#include "src/UI/Chat.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Log.h"
#include "src/Model/ChatPacket.h"
#include "src/User.h"

namespace game {

void Chat::init(UiDelegate panel, UiDelegate* screen) {
    panel_ = std::move(panel);
    screen_ = screen;
    auto& store = client_.engine().store();
    if (store.getStringForKey("disableChat").empty()) store.setStringForKey("disableChat", "1");
}

void Chat::enterChat() {
    if (panel_) panel_.nativeUI->setVisible(true);
    if (screen_ && *screen_)
        if (auto map = std::dynamic_pointer_cast<engine::ui::Text>(screen_->find("lbl_map")))
            map->setString(channel == 1 ? "Guild Chat" : "World Chat");
}

void Chat::exitChat() {
    if (panel_) panel_.nativeUI->setVisible(false);
}

void Chat::chatSetup(int) {}

void Chat::onLoginOut() {
    panel_ = UiDelegate();
    screen_ = nullptr;
}

void Chat::doSendMsg3(const std::string& address, long long milliseconds) {
    // A clip goes out only with its address and length over a live connection.
    if (address.empty() || milliseconds <= 0 || !connected()) {
        cclog("voice clip %s (%d ms) not sent: %s", engine::loggable(address), milliseconds,
              connected() ? "no address or length" : "the chat is not connected");
        return;
    }
}

void Chat::returnPlay() {}

void Chat::updateClub(long long cid) {
    myClubId = cid;
    clubRecentChatTS = 0;
    sendData(ChatClubPacket{static_cast<std::int32_t>(client_.user().uid), static_cast<std::int32_t>(cid)}.payload());
}

void Chat::sendData(const ByteArray2& payload) {
    if (sock) sock->sendData(payload);
}

}  // namespace game
