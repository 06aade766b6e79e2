#pragma once
// The chat connection's bytes, as the stand-in sees them: frames of a 32-bit
// big-endian payload length N and N bytes of payload (a 32-bit packet code,
// then the fields); integers are 32-bit signed big-endian, strings a 16-bit
// unsigned big-endian byte count and the bytes. The stand-in keeps a codec of
// its own, apart from the client's, so that each checks the other.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

// One packet of the chat connection: its code and the bytes after the code.
struct ChatPacket {
    std::int32_t code = 0;
    std::vector<std::uint8_t> body;
};

// Cuts a byte stream into packets.
class FrameReader {
public:
    // The client's limits: a length outside them leaves no way to find the
    // next frame.
    static constexpr std::int32_t kMinPayload = 4;
    static constexpr std::int32_t kMaxPayload = 256 * 1024;

    void append(std::span<const std::uint8_t> bytes);

    // The next whole packet; nullopt when more bytes are needed or the stream
    // is broken (badLength() then holds the length that broke it).
    std::optional<ChatPacket> next();
    std::optional<std::int32_t> badLength() const { return badLength_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    std::optional<std::int32_t> badLength_;
};

// A packet's payload, written field by field.
class PacketWriter {
public:
    explicit PacketWriter(std::int32_t code) { writeInt(code); }
    PacketWriter& writeInt(std::int32_t value);
    // At most 65,535 bytes (std::length_error).
    PacketWriter& writeString(std::string_view text);
    const std::vector<std::uint8_t>& payload() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// A field that runs past the end of its packet.
struct MalformedPacket : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fields of a received packet, in order.
class PacketFields {
public:
    explicit PacketFields(const ChatPacket& packet) : bytes_(packet.body) {}
    std::int32_t readInt();
    std::string readString();

private:
    void need(std::size_t n) const;

    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

// The length field and the payload, ready for the wire.
std::vector<std::uint8_t> frame(std::span<const std::uint8_t> payload);

}  // namespace localserver
