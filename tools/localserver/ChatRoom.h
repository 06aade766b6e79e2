#pragma once
// The stand-in chat server's conversation: who is signed in on which
// connection, the lines they say fanned out to everyone (guild lines to the
// guild only), a few recent lines for a connection that signs in, and the
// announcements (broadcasts and coloured lines) sent in turn. Runs on the
// chat server's thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/localserver/ChatCodec.h"

namespace localserver {

class ChatConnection;

struct ChatPlayer {
    std::string name;
    std::int32_t sex = 0;
    std::int32_t guild = 0;  // 0 = none
};

// A broadcast (1024: a rich-text run list) or a coloured line (1023).
struct ChatAnnouncement {
    std::int32_t code = 1024;
    std::string text;
    std::int32_t uid = 0;  // the coloured line's sender, colour and name
    std::int32_t colour = 0;
    std::string name;
};

// One line said, kept for the connections that sign in later.
struct ChatHistoryLine {
    std::int32_t uid = 0;
    std::int32_t cid = 0;  // the guild it was said in, 0 = world
    nlohmann::json body;   // without `ts`
    long long ts = 0;      // when it was said
};

// What data/chat/ holds. A missing file leaves its settings at the defaults; a
// broken one is an error naming the file.
struct ChatRoomData {
    // The auth packets' constant; unset (no server.json): any is accepted.
    std::optional<std::int32_t> protocolConstant;
    double announceSeconds = 0;  // 0: announcements only on demand
    std::size_t historyLines = 6;
    std::size_t queueLimitBytes = 1 << 20;  // per connection
    std::map<std::int32_t, ChatPlayer> players;
    std::vector<ChatAnnouncement> announcements;
    std::vector<ChatHistoryLine> history;  // oldest first

    static ChatRoomData load(const std::filesystem::path& chatDir);
};

class ChatRoom {
public:
    explicit ChatRoom(ChatRoomData data);

    void join(ChatConnection& connection);
    void receive(ChatConnection& connection, const ChatPacket& packet);
    void leave(ChatConnection& connection);
    // The next announcement in turn, to every signed-in connection.
    void announce();

    const ChatRoomData& data() const { return data_; }

private:
    struct Member {
        ChatConnection* connection = nullptr;
        bool signedIn = false;
        std::int32_t uid = 0;
        std::int32_t guild = 0;
        ChatPlayer player;
    };

    void auth(Member& m, PacketFields& f);
    void say(Member& m, std::int32_t code, PacketFields& f);
    void changeGuild(Member& m, PacketFields& f);
    // The player's line as it goes out, or nullopt when it must be dropped.
    std::optional<nlohmann::json> outgoingBody(Member& m, std::int32_t code, const std::string& text);
    std::vector<std::uint8_t> linePayload(const ChatHistoryLine& line, bool withTs) const;
    void fanOut(std::int32_t cid, const std::vector<std::uint8_t>& payload);
    ChatPlayer playerOf(std::int32_t uid) const;

    ChatRoomData data_;
    std::map<int, Member> members_;           // by connection id
    std::map<std::int32_t, std::int32_t> guilds_;  // each player's guild now
    std::deque<ChatHistoryLine> history_;
    std::size_t nextAnnouncement_ = 0;
};

}  // namespace localserver
