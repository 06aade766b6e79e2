#pragma once
// The chat panel of the battle screen. Its interface stands so that the
// battle screen builds, shows and leaves it, and the guild screens tell it
// the player's guild; it opens no connection of its own yet (the chat
// subsystem fills it in).

#include <memory>
#include <optional>
#include <string>

#include "src/ChatConnection.h"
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
    // The player joined, founded or left a guild (0): recorded, and the chat
    // server is told with a guild change packet (lost when not connected).
    void updateClub(long long cid);
    // Frames and writes a packet; dropped unless connected.
    void sendData(const ByteArray2& payload);

    bool connected() const { return false; }
    // 0 the world channel, 1 the guild channel.
    int channel = 0;
    // The player's guild as the chat knows it, 0 = none.
    long long myClubId = 0;
    // Device time in whole seconds of the last guild line received, 0 = none.
    long long clubRecentChatTS = 0;
    // The connection to the chat server, or none.
    std::unique_ptr<ChatConnection> sock;

private:
    Client& client_;
    UiDelegate panel_;
    UiDelegate* screen_ = nullptr;
};

}  // namespace game
