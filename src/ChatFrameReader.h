#pragma once
// Frames of the chat connection: a 32-bit big-endian payload length N, then
// the N bytes of the payload (the packet code and its fields). The reader
// takes the chunks a socket returns, cuts them into frames and hands each
// packet it knows to the sink; frames of other codes are skipped whole.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/ByteArray2.h"
#include "src/Model/ChatPacket.h"

namespace game {

// The readers of the received packets (the chat client).
class ChatPacketSink {
public:
    virtual ~ChatPacketSink() = default;
    virtual void onAuth(const ChatAuthReply& reply) = 0;
    virtual void onChat1022(const ChatLine& line) = 0;
    virtual void onChat1023(const ChatColouredLine& line) = 0;
    virtual void onChat1024(const ChatBroadcast& broadcast) = 0;
    virtual void onChat1025(const ChatVoiceLine& line) = 0;
};

// The length field and the payload in one buffer, ready for one socket write.
std::string chatFrame(const ByteArray2& payload);

class ChatFrameReader {
public:
    // No packet is as long as this; a length outside 4 to kMaxPayload leaves
    // no way to find the next frame.
    static constexpr std::int32_t kMinPayload = 4;
    static constexpr std::int32_t kMaxPayload = 256 * 1024;

    // Runs one frame's reading and handling; an error it raises must end
    // there (the error trap), so that the reader goes on with the next frame.
    using Guard = std::function<void(const std::function<void()>& readFrame)>;

    explicit ChatFrameReader(Guard guard) : guard_(std::move(guard)) {}

    // Appends a chunk and reads every whole frame in it, in order. Returns the
    // out-of-range length that broke the stream, if one did; the buffer is
    // then emptied and the reader must not be fed again before reset().
    std::optional<std::int32_t> read(std::string_view chunk, ChatPacketSink& sink);
    // A new, empty receive buffer (every new connection).
    void reset() { buffer_.init(); }
    const ByteArray2& buffer() const { return buffer_; }

private:
    void dispatch(std::int32_t code, std::size_t frameEnd, ChatPacketSink& sink);

    Guard guard_;
    ByteArray2 buffer_;
};

}  // namespace game
