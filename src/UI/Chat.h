#pragma once
// The chat panel of the battle screen: the world and the guild channel, each
// with its log; an edit box and the send button for text lines; a voice mode
// with a push-to-talk button for clips; the connection to the chat server
// with its status lines; every line the server fans out; the 10-second send
// gap; the ignore list; and per channel the recent senders that a tap on the
// log opens.
//
// One object per stay in the game: the battle screen makes it with its tree
// and drops it when the player leaves. Every sender field of a received
// packet is the server's claim: names and texts are shown as plain runs (never
// read as run lists), titles and icons come only from the client's own
// tables, and a clip's address goes only to the voice service.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TouchDispatcher.h"
#include "src/ChatConnection.h"
#include "src/Functions.h"
#include "src/UI/RichTextScroll.h"

namespace engine::ui {
class Button;
class EditBox;
class ImageView;
}  // namespace engine::ui

namespace game {

class BattleUI;
class Client;

class Chat : public ChatListener {
public:
    // Within this many seconds of the last text or clip sent, nothing goes out.
    static constexpr double kSendGap = 10;
    static constexpr std::size_t kRecentSenders = 12;

    Chat(Client& client, BattleUI& battle);
    // Removes the log listeners; the connection closes without an event.
    ~Chat() override;
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    // The battle screen's chat panel `pnl_chat`: builds both logs and binds
    // the controls, then connects unless the chat is switched off.
    void init(UiDelegate panel);
    // Shows or hides the panel (the battle screen's chat mode).
    void enterChat();
    void exitChat();
    // Shows the current channel's log, its name in the screen's title.
    void switchToChannel();
    // 0 closes the connection, 1 opens one; otherwise nothing.
    void chatSetup(int value);
    void connect();
    void close();
    // Sends a text line.
    void doSendMsg(const ChatTextPacket& packet);
    // A clip the voice service stored.
    void doSendMsg3(const std::string& url, long long durationMs);
    void doAuth();
    // The player joined, founded (cid) or left (0) a guild.
    void updateClub(long long cid);
    // A clip stopped playing: the tap waiting on the current log is handled.
    void returnPlay();
    void addToIgnoreList(long long uid);
    bool isIgnored(long long uid) const;
    static void addToRecentUids(std::vector<std::string>& list, long long uid);
    // Leaving the game: the log listeners go and the connection closes.
    void onLoginOut();
    // Frames and writes a packet, or drops it when not connected.
    bool sendData(const ByteArray2& payload);

    // --- the connection's events and packets
    void onConnected() override;
    void onClosed() override;
    void onDropped() override;
    void onConnectFailure() override;
    void onAuth(const ChatAuthReply& reply) override;
    void onChat1022(const ChatLine& line) override;
    void onChat1023(const ChatColouredLine& line) override;
    void onChat1024(const ChatBroadcast& broadcast) override;
    void onChat1025(const ChatVoiceLine& line) override;

    UiDelegate pnlChat;
    std::unique_ptr<RichTextScroll> worldChatRTS, clubChatRTS;
    std::unique_ptr<ChatConnection> sock;
    bool connected = false;
    std::shared_ptr<engine::ui::EditBox> editBox;
    double lastSendTime = 0;
    std::string curChannel = "world";
    std::vector<std::string> recentUids, recentUidsClub;
    long long myClubId = 0;
    long long clubRecentChatTS = 0;
    std::vector<long long> ignorelist;
    engine::ui::ListenerId touchListenerOfChatLog = 0, touchListenerOfClubChatLog = 0;

private:
    // The send button.
    void sendText();
    // The text and voice toggle.
    void changeMode();
    void switchChannel();
    // What a log's listener reports while a touch that began on the
    // push-to-talk button moves (0 above it, 1 off it another way), or a tap.
    void onLogTouch(RichTextScroll& log, const SlideResult& result);
    RichTextScroll& currentLog();
    // A status line of the connection in the world log.
    void status(const std::string& text, engine::Color3B colour = {0, 0, 0});
    // The connection's loss: not connected, and clips are no longer sent.
    void lost(const std::string& text);
    // The title and sex runs that begin a sender's line.
    void senderRuns(RichElements& runs, long long chid, long long uid, std::optional<std::int32_t> sex) const;
    // A guild line goes to both logs; every line to the world log.
    void addLine(const ChatLineData& data, RichElements runs, long long cid, long long uid, bool recent);
    void setVoiceMode(bool voice);

    Client& client_;
    BattleUI& battle_;
    std::shared_ptr<engine::ui::Button> btnSay_, btnChange_, btnChannel_, btnSetup_;
    std::shared_ptr<engine::ui::ImageView> imgSpeak_;
    std::shared_ptr<engine::ui::Widget> pnlInput_;
};

}  // namespace game
