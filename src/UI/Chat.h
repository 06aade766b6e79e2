#pragma once
// The chat panel of the battle screen. Its interface stands so that the
// battle screen builds, shows and leaves it; it connects to no chat server
// and sends nothing yet (the chat subsystem fills it in).

#include <memory>
#include <optional>
#include <string>

#include "src/Functions.h"

namespace game {

class Client;

class Chat {
public:
    explicit Chat(Client& client) : client_(client) {}

    // The battle screen's chat panel `pnl_chat` and the screen's proxy (the
    // send button and the map label live on the screen).
    void init(UiDelegate panel, UiDelegate* screen);
    // Shows the panel and writes the channel's name into the screen's `lbl_map`.
    void enterChat();
    // Hides the panel.
    void exitChat();
    void chatSetup(int value);
    // Leaving the game: nothing is connected, so nothing to close.
    void onLoginOut();
    void doSendMsg3(const std::string& address, long long milliseconds);
    void returnPlay();

    bool connected() const { return false; }
    // 0 the world channel, 1 the guild channel.
    int channel = 0;

private:
    Client& client_;
    UiDelegate panel_;
    UiDelegate* screen_ = nullptr;
};

}  // namespace game
