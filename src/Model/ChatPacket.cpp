/*
 * Builds the bytes of outgoing chat packets and decodes received ones into plain structs. Each
 * payload() starts with packet(), which writes the code and uid, then appends plain integers or
 * one JSON string. Each from() wraps the caller's buffer in a Fields, whose reads advance that
 * buffer and are checked against the frame end. The packet code is not read here, so the buffer
 * must already stand past it, and the reads must follow the wire order.
 */
#include "src/Model/ChatPacket.h"

#include <fmt/format.h>

#include <stdexcept>

#include "src/Json.h"

namespace game {

namespace {

ByteArray2 packet(std::int32_t code, std::int32_t uid) {
    ByteArray2 b;
    b.writeInt(code).writeInt(uid);
    return b;
}

// The body as the JSON writer makes it; text that is not UTF-8 is written
// with replacement characters rather than failing the send.
std::string bodyText(const json& body) { return body.dump(-1, ' ', false, json::error_handler_t::replace); }

// Zero means not set, so the key is left out of the body altogether; the readers below turn a
// missing key back into 0.
void putWhenSet(json& body, const char* key, long long v) {
    if (v != 0) body[key] = v;
}

// The fields of one received frame: no read may pass its end. The error names
// the packet only, never what it carries.
class Fields {
public:
    // Keeps a reference, so buf must outlive this object. The code goes into error texts and is
    // not compared with the buffer.
    Fields(ByteArray2& buf, std::size_t frameEnd, std::int32_t code) : buf_(buf), end_(frameEnd), code_(code) {}

    // Both values are unsigned: without the comparison, a position already past the end would wrap
    // to a huge remainder and every check would pass.
    std::size_t left() const { return buf_.getPos() < end_ ? end_ - buf_.getPos() : 0; }

    std::int32_t readInt() {
        need(4, "a number");
        return buf_.readInt();
    }
    // Peeks at the big-endian length before consuming anything, so that prefix and text are
    // checked together. Positions count from 1 and the byte vector from 0, hence the - 1. Prefix
    // bytes 01 02 give 258, so 260 bytes must be left.
    std::string readString() {
        need(2, "a string");
        const auto& bytes = buf_.getBuf();
        const std::size_t at = buf_.getPos() - 1;
        const std::size_t count = (std::size_t{static_cast<unsigned char>(bytes[at])} << 8) |
                                  std::size_t{static_cast<unsigned char>(bytes[at + 1])};
        need(2 + count, "a string");
        return buf_.readStringUShort();
    }
    json readBody() {
        std::string text = readString();
        json body;
        try {
            body = parseBounded(text);
        } catch (const std::exception&) {
            // The parser's own message is dropped because it could quote the received text.
            fail("the body is not JSON");
        }
        if (!body.is_object()) fail("the body is not a JSON object");
        return body;
    }

    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(fmt::format("chat packet {}: {}", code_, what));
    }

private:
    void need(std::size_t n, const char* what) const {
        if (left() < n)
            throw std::runtime_error(fmt::format("chat packet {}: {} runs past the frame end", code_, what));
    }

    ByteArray2& buf_;
    std::size_t end_;
    std::int32_t code_;
};

}  // namespace

ByteArray2 ChatAuthPacket::payload() const {
    ByteArray2 b = packet(chatcode::kAuth, uid);
    b.writeInt(protocolConstant).writeInt(clubRecentChatTS);
    return b;
}

ByteArray2 ChatTextPacket::payload() const {
    // Makes {"content":[{"msg":"hi"}]}, the list-of-runs shape that ChatLine::from reads back.
    json body = {{"content", json::array({{{"msg", msg}}})}};
    putWhenSet(body, "chid", chid);
    putWhenSet(body, "cid", cid);
    ByteArray2 b = packet(chatcode::kText, uid);
    b.writeStringUShort(bodyText(body));
    return b;
}

ByteArray2 ChatClubPacket::payload() const {
    ByteArray2 b = packet(chatcode::kClub, uid);
    // Written even when 0: fields here go by position, so none can be left out as in the JSON
    // bodies.
    b.writeInt(cid);
    return b;
}

ByteArray2 ChatVoicePacket::payload() const {
    json body = {{"url", url}, {"time", time}, {"say", 1}};
    putWhenSet(body, "chid", chid);
    putWhenSet(body, "cid", cid);
    ByteArray2 b = packet(chatcode::kVoice, uid);
    b.writeStringUShort(bodyText(body));
    return b;
}

ChatAuthReply ChatAuthReply::from(ByteArray2& buf, std::size_t frameEnd) {
    Fields f(buf, frameEnd, chatcode::kAuthReply);
    ChatAuthReply r;
    r.status = f.readInt();
    // Read and discarded to bring the position to cid.
    f.readInt();
    r.cid = f.readInt();
    return r;
}

ChatLine ChatLine::from(ByteArray2& buf, std::size_t frameEnd) {
    Fields f(buf, frameEnd, chatcode::kChatLine);
    ChatLine r;
    r.uid = f.readInt();
    r.name = f.readString();
    const json body = f.readBody();
    // Optional trailing field: a frame that ends after the body leaves sex unset instead of
    // raising an error.
    if (f.left() >= 4) r.sex = f.readInt();
    const json& content = field(body, "content");
    if (content.is_array() || content.is_object()) {
        // Elements count from 1. Runs that are not objects are skipped, so content can be shorter
        // than the list.
        for (std::size_t i = 1, n = count(content); i <= n; ++i)
            if (const json& run = at(content, i); run.is_object()) r.content.push_back(jstr(field(run, "msg")));
    }
    r.chid = jint(field(body, "chid"));
    r.ts = jint(field(body, "ts"));
    r.cid = jint(field(body, "cid"));
    return r;
}

ChatColouredLine ChatColouredLine::from(ByteArray2& buf, std::size_t frameEnd) {
    Fields f(buf, frameEnd, chatcode::kColouredLine);
    ChatColouredLine r;
    r.uid = f.readInt();
    r.colour = f.readInt();
    // Skips an integer that lies between the colour and the name.
    f.readInt();
    r.name = f.readString();
    r.text = f.readString();
    return r;
}

ChatBroadcast ChatBroadcast::from(ByteArray2& buf, std::size_t frameEnd) {
    Fields f(buf, frameEnd, chatcode::kBroadcast);
    return ChatBroadcast{f.readString()};
}

// Here sex comes before the name and is required, unlike in ChatLine.
std::optional<ChatVoiceLine> ChatVoiceLine::from(ByteArray2& buf, std::size_t frameEnd) {
    Fields f(buf, frameEnd, chatcode::kVoiceLine);
    ChatVoiceLine r;
    r.uid = f.readInt();
    r.sex = f.readInt();
    r.name = f.readString();
    const json body = f.readBody();
    const json& url = field(body, "url");
    const json& time = field(body, "time");
    // One of the two is enough to keep the line. The fields have been consumed by now, so the
    // buffer has moved on even when nothing is returned.
    if (url.is_null() && time.is_null()) return std::nullopt;
    r.url = jstr(url);
    r.time = jint(time);
    r.chid = jint(field(body, "chid"));
    r.cid = jint(field(body, "cid"));
    return r;
}

}  // namespace game
