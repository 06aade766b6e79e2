/*
 * Converts between the chat connection's bytes and packets. Incoming bytes go through
 * FrameReader::append, then next is called until it gives nothing, and PacketFields reads each
 * body in the order it was written. Outgoing fields are gathered by PacketWriter, and frame puts
 * the length in front of its payload.
 */
#include "tools/localserver/ChatCodec.h"

namespace localserver {

namespace {

std::uint32_t readBigEndian32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, since a byte of 0x80 or more moved up 24
    // bits would not fit a signed int. The bytes 00 00 01 02 give 258.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace

void FrameReader::append(std::span<const std::uint8_t> bytes) {
    if (badLength_) return;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<ChatPacket> FrameReader::next() {
    if (badLength_) return std::nullopt;
    // Keeps only the frame not yet whole.
    auto wait = [this] {
        // Packets already handed out only move pos_; their bytes are erased here in one go, when
        // the reader runs short, and not once per packet.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
        return std::nullopt;
    };
    if (buffer_.size() - pos_ < 4) return wait();
    const auto length = static_cast<std::int32_t>(readBigEndian32(buffer_.data() + pos_));
    // The length is tested before its bytes are awaited, so an oversized one cannot make the
    // buffer grow. Being signed, FF FF FF FF reads as -1 and fails the lower bound, which also
    // guarantees the four bytes of the code.
    if (length < kMinPayload || length > kMaxPayload) {
        badLength_ = length;
        buffer_.clear();
        pos_ = 0;
        return std::nullopt;
    }
    const auto n = static_cast<std::size_t>(length);
    if (buffer_.size() - pos_ - 4 < n) return wait();
    const std::uint8_t* payload = buffer_.data() + pos_ + 4;
    ChatPacket packet;
    packet.code = static_cast<std::int32_t>(readBigEndian32(payload));
    packet.body.assign(payload + 4, payload + n);
    pos_ += 4 + n;
    if (pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    }
    return packet;
}

PacketWriter& PacketWriter::writeInt(std::int32_t value) {
    appendBigEndian32(bytes_, static_cast<std::uint32_t>(value));
    return *this;
}

PacketWriter& PacketWriter::writeString(std::string_view text) {
    // Tested before anything is written, as the count has just two bytes: a text of 300 bytes is
    // prefixed with 01 2C.
    if (text.size() > 0xFFFF) throw std::length_error("chat string longer than 65535 bytes");
    bytes_.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

void PacketFields::need(std::size_t n) const {
    // The subtraction cannot wrap, because pos_ moves only after a check has passed and so stays
    // within the body.
    if (bytes_.size() - pos_ < n) throw MalformedPacket("a field runs past the end of the packet");
}

std::int32_t PacketFields::readInt() {
    need(4);
    const auto value = static_cast<std::int32_t>(readBigEndian32(bytes_.data() + pos_));
    pos_ += 4;
    return value;
}

std::string PacketFields::readString() {
    need(2);
    const std::size_t count = (std::size_t{bytes_[pos_]} << 8) | bytes_[pos_ + 1];
    // pos_ still stands at the count, so its two bytes are included again. A text cut short throws
    // with pos_ unmoved.
    need(2 + count);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_ + 2), count);
    pos_ += 2 + count;
    return text;
}

std::vector<std::uint8_t> frame(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out;
    out.reserve(payload.size() + 4);
    // The length leaves out its own four bytes: a payload of 12 makes a frame of 16.
    appendBigEndian32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

}  // namespace localserver
