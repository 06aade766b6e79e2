#include "src/ChatFrameReader.h"

namespace game {

std::string chatFrame(const ByteArray2& payload) {
    ByteArray2 frame;
    frame.writeInt(static_cast<std::int32_t>(payload.getBuf().size()));
    frame.appendData(payload.getBuf());
    return frame.getBuf();
}

std::optional<std::int32_t> ChatFrameReader::read(std::string_view chunk, ChatPacketSink& sink) {
    buffer_.appendData(chunk);
    // Exactly 4 unread bytes are a length without a code: they wait for more.
    while (buffer_.getAvailable() > 4) {
        const std::int32_t n = buffer_.readInt();
        if (n < kMinPayload || n > kMaxPayload) {
            buffer_.init();
            return n;
        }
        if (buffer_.getAvailable() < static_cast<std::size_t>(n)) {
            buffer_.offset(-4);
            break;
        }
        const std::size_t frameEnd = buffer_.getPos() + static_cast<std::size_t>(n);
        dispatch(buffer_.readInt(), frameEnd, sink);
        // Whatever the reader left of the frame is skipped.
        buffer_.setPos(frameEnd);
        if (buffer_.getAvailable() == 0) buffer_.init();
    }
    // Keep only the frame not yet whole, so the buffer never holds more than
    // one frame and one chunk.
    buffer_.discardRead();
    return std::nullopt;
}

void ChatFrameReader::dispatch(std::int32_t code, std::size_t frameEnd, ChatPacketSink& sink) {
    ByteArray2& b = buffer_;
    switch (code) {
        case chatcode::kAuthReply:
            guard_([&] { sink.onAuth(ChatAuthReply::from(b, frameEnd)); });
            break;
        case chatcode::kChatLine:
            guard_([&] { sink.onChat1022(ChatLine::from(b, frameEnd)); });
            break;
        case chatcode::kColouredLine:
            guard_([&] { sink.onChat1023(ChatColouredLine::from(b, frameEnd)); });
            break;
        case chatcode::kBroadcast:
            guard_([&] { sink.onChat1024(ChatBroadcast::from(b, frameEnd)); });
            break;
        case chatcode::kVoiceLine:
            guard_([&] {
                if (auto line = ChatVoiceLine::from(b, frameEnd)) sink.onChat1025(*line);
            });
            break;
        default:
            break;  // no reader: the frame is skipped
    }
}

}  // namespace game
