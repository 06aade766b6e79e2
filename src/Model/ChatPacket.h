#pragma once
// The packets of the chat connection. A payload is a 32-bit packet code and
// the packet's fields in order; JSON bodies travel as strings. The client
// sends 4, 16, 19 and 25 and receives 1005, 1022 to 1025.
//
// Every sender field of a received packet is the chat server's claim: names
// and texts are plain text, ids are numbers, and a voice `url` is an address
// for the voice service only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ByteArray2.h"

namespace game {

namespace chatcode {
inline constexpr std::int32_t kAuth = 4;
inline constexpr std::int32_t kText = 16;
inline constexpr std::int32_t kClub = 19;
inline constexpr std::int32_t kVoice = 25;
inline constexpr std::int32_t kAuthReply = 1005;
inline constexpr std::int32_t kChatLine = 1022;
inline constexpr std::int32_t kColouredLine = 1023;
inline constexpr std::int32_t kBroadcast = 1024;
inline constexpr std::int32_t kVoiceLine = 1025;
}  // namespace chatcode

// --- sent by the client; payload() is the code and the fields

// The first packet of every connection. It carries the protocol constant,
// which is never logged: do not log this payload.
struct ChatAuthPacket {
    std::int32_t uid = 0;
    std::int32_t protocolConstant = 0;
    std::int32_t clubRecentChatTS = 0;  // device time of the last guild line received, 0 = none
    ByteArray2 payload() const;
};

// A text line; chid and cid go into the body only when not 0.
struct ChatTextPacket {
    std::int32_t uid = 0;
    std::string msg;
    long long chid = 0;  // the title worn
    long long cid = 0;   // the guild, when said on the guild channel
    ByteArray2 payload() const;
};

struct ChatClubPacket {
    std::int32_t uid = 0;
    std::int32_t cid = 0;  // 0 = no guild
    ByteArray2 payload() const;
};

// A voice clip stored by the voice service; chid and cid as for text.
struct ChatVoicePacket {
    std::int32_t uid = 0;
    std::string url;
    long long time = 0;  // milliseconds
    long long chid = 0;
    long long cid = 0;
    ByteArray2 payload() const;
};

// --- received by the client. Each reader takes the fields from the buffer's
// position up to frameEnd (the position just after the frame) and raises an
// error for a packet that does not fit its frame or whose body is not a JSON
// object.

struct ChatAuthReply {
    std::int32_t status = 0;  // for the log only
    std::int32_t cid = 0;     // the player's guild, 0 = none
    static ChatAuthReply from(ByteArray2& buf, std::size_t frameEnd);
};

struct ChatLine {
    std::int32_t uid = 0;  // 0 = the system
    std::string name;
    std::vector<std::string> content;  // the `msg` of each run, in order
    long long chid = 0;                // the sender's title, 0 = none
    long long ts = 0;                  // when said (Unix seconds), 0 = a live line
    long long cid = 0;                 // the guild channel's guild, 0 = world
    std::optional<std::int32_t> sex;   // only when the frame carries it
    static ChatLine from(ByteArray2& buf, std::size_t frameEnd);
};

struct ChatColouredLine {
    std::int32_t uid = 0;
    std::int32_t colour = 0;  // 0 red, 1 black, 2 green, other blue
    std::string name;
    std::string text;
    static ChatColouredLine from(ByteArray2& buf, std::size_t frameEnd);
};

struct ChatBroadcast {
    std::string text;  // a rich-text run list, read as data
    static ChatBroadcast from(ByteArray2& buf, std::size_t frameEnd);
};

struct ChatVoiceLine {
    std::int32_t uid = 0;  // 0 = the system
    std::int32_t sex = 0;
    std::string name;
    std::string url;
    long long time = 0;  // milliseconds
    long long chid = 0;
    long long cid = 0;
    // nullopt for a body with neither `url` nor `time`, which is dropped.
    static std::optional<ChatVoiceLine> from(ByteArray2& buf, std::size_t frameEnd);
};

}  // namespace game
