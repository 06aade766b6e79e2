// The chat connection's bytes: the big-endian codec, the frames cut out of
// received chunks, each packet's fields and bodies, and malformed packets.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/ByteArray2.h"
#include "src/ChatFrameReader.h"
#include "src/Model/ChatPacket.h"

namespace {

using game::ByteArray2;
using game::ChatFrameReader;
using nlohmann::json;

// Taking ints lets callers write 0xFF without a narrowing error; the cast keeps the low eight
// bits. Appending one char at a time also keeps zero bytes, at which a C string would end.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// One frame: its length, then the code and the fields already written.
std::string frame(std::int32_t code, const std::function<void(ByteArray2&)>& fields = {}) {
    // The payload opens with the code, and chatFrame then puts a four-byte length in front that
    // counts the code and fields but not itself. A code with three ints is a 16-byte payload and
    // 20 bytes on the wire.
    ByteArray2 payload;
    payload.writeInt(code);
    // Calling an empty std::function throws, so a frame without fields, such as frame(1024), has
    // to skip this step.
    if (fields) fields(payload);
    return game::chatFrame(payload);
}

// Builds a 1022 frame. The tail goes in raw, without a count, but before the frame is measured, so
// the length covers it and a test can place any number of bytes after the body.
std::string chatLine(std::int32_t uid, const std::string& name, const std::string& body, const std::string& tail = "") {
    return frame(1022, [&](ByteArray2& b) {
        b.writeInt(uid).writeStringUShort(name).writeStringUShort(body);
        b.appendData(tail);
    });
}

// An empty list gives an empty string, so a chat line without usable content is recorded as
// "content=".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "|") + p;
    return out;
}

// Each packet handed over, written out as one line.
class Recorder : public game::ChatPacketSink {
public:
    // All handlers append to this one list, so it keeps the order across packet kinds. It grows
    // until a test clears it.
    std::vector<std::string> events;

    void onAuth(const game::ChatAuthReply& r) override {
        events.push_back(line("1005 status={} cid={}", r.status, r.cid));
    }
    void onChat1022(const game::ChatLine& l) override {
        // An absent sex is written as "none", which keeps it apart from a number that was really
        // sent, zero included.
        events.push_back(line("1022 uid={} name={} content={} chid={} ts={} cid={} sex={}", l.uid, l.name,
                             joined(l.content), l.chid, l.ts, l.cid, l.sex ? std::to_string(*l.sex) : "none"));
    }
    void onChat1023(const game::ChatColouredLine& l) override {
        events.push_back(line("1023 uid={} colour={} name={} text={}", l.uid, l.colour, l.name, l.text));
    }
    void onChat1024(const game::ChatBroadcast& b) override { events.push_back("1024 " + b.text); }
    void onChat1025(const game::ChatVoiceLine& l) override {
        events.push_back(line("1025 uid={} sex={} name={} url={} time={} chid={} cid={}", l.uid, l.sex, l.name, l.url,
                             l.time, l.chid, l.cid));
    }

private:
    template <class... A>
    static std::string line(const char* f, const A&... a) {
        // The format arrives as a parameter, so fmt cannot check it at compile time and needs the
        // runtime wrapper. A format that does not match its arguments throws when the packet is
        // recorded.
        return fmt::format(fmt::runtime(f), a...);
    }
};

// A reader whose guard keeps each failing frame's error, as the error trap would.
struct Harness {
    // The guard below writes here through the captured this, so a Harness has to stay at the
    // address where it was built.
    std::vector<std::string> errors;
    Recorder sink;
    ChatFrameReader reader{[this](const std::function<void()>& readFrame) {
        try {
            // What is thrown while one frame is read ends that frame alone; because the guard
            // returns normally, the reader can go on to the next frame in the same chunk.
            readFrame();
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    }};
    // Empty while the stream is usable; otherwise the length that broke it. The sink is passed on
    // each read, so a test may also call the reader with a sink of its own.
    std::optional<std::int32_t> feed(const std::string& chunk) { return reader.read(chunk, sink); }
};

// Writing is checked first, byte for byte, and then one buffer holding several values is read
// back, with the read position checked along the way.
TEST(ChatCodec, IntegersAndStringsAreBigEndianWithByteCounts) {
    struct Case {
        const char* what;
        std::function<void(ByteArray2&)> write;
        std::string wire;
    };
    const Case cases[] = {
        {"-1", [](ByteArray2& b) { b.writeInt(-1); }, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"-2", [](ByteArray2& b) { b.writeInt(-2); }, bytes({0xFF, 0xFF, 0xFF, 0xFE})},
        {"largest", [](ByteArray2& b) { b.writeInt(INT32_MAX); }, bytes({0x7F, 0xFF, 0xFF, 0xFF})},
        {"smallest", [](ByteArray2& b) { b.writeInt(INT32_MIN); }, bytes({0x80, 0, 0, 0})},
        {"empty string", [](ByteArray2& b) { b.writeStringUShort(""); }, bytes({0, 0})},
        // Three characters, one of two bytes: the count is of bytes.
        {"multibyte", [](ByteArray2& b) { b.writeStringUShort("h\xC3\xA9y"); },
         bytes({0, 4, 'h', 0xC3, 0xA9, 'y'})},
        {"chained", [](ByteArray2& b) { b.writeInt(258).writeStringUShort("ok"); },
         bytes({0, 0, 1, 2, 0, 2, 'o', 'k'})},
    };
    // Each case writes into a fresh array, so the comparison covers exactly the bytes of that
    // case.
    for (const auto& c : cases) {
        ByteArray2 b;
        c.write(b);
        EXPECT_EQ(b.getBuf(), c.wire) << c.what;
    }

    ByteArray2 r;
    // Sixteen bytes: -2 in four, an empty string in two, a string of four bytes with its two-byte
    // count in six, and the smallest int in four. Appending leaves the read position at the front.
    r.appendData(bytes({0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 4, 'h', 0xC3, 0xA9, 'y', 0x80, 0, 0, 0}));
    EXPECT_EQ(r.readInt(), -2);
    EXPECT_EQ(r.readStringUShort(), "");
    EXPECT_EQ(r.readStringUShort(), "h\xC3\xA9y");
    // Positions count from one: 4 + 2 + 6 = 12 bytes are read, so the next one is number 13.
    EXPECT_EQ(r.getPos(), 13u);
    EXPECT_EQ(r.getAvailable(), 4u);
    // Six bytes back is the string's two-byte count plus its four bytes, so the same string is
    // read again and the position returns to 13 for the last int.
    r.offset(-6);
    EXPECT_EQ(r.readStringUShort(), "h\xC3\xA9y");
    EXPECT_EQ(r.readInt(), INT32_MIN);
    EXPECT_EQ(r.getAvailable(), 0u);
}

TEST(ChatCodec, ReadsPastTheEndAndOverlongStringsAreRefused) {
    ByteArray2 b;
    // The count promises five bytes and two follow. The refused read must leave the count unread
    // as well, hence position 1 below.
    b.appendData(bytes({0, 5, 'a', 'b'}));
    EXPECT_THROW(b.readStringUShort(), std::out_of_range);
    EXPECT_EQ(b.getPos(), 1u);  // nothing consumed
    // Three bytes remain after this step, one too few for an int.
    b.offset(1);
    EXPECT_THROW(b.readInt(), std::out_of_range);
    // A two-byte count reaches 65535. One byte more has to be refused, since 65536 cut to 16 bits
    // would be written as a count of 0. The longest string takes 2 + 65535 = 65537 bytes.
    EXPECT_THROW(ByteArray2().writeStringUShort(std::string(65536, 'x')), std::length_error);
    EXPECT_EQ(ByteArray2().writeStringUShort(std::string(65535, 'x')).getBuf().size(), 65537u);
}

// The padding is a space, not a zero, and one more space separates the bytes: 0x00 and 0x0A become
// " 0" and " a", joined as " 0  a". Digits are lower case.
TEST(ChatCodec, HexDumpPadsEachByteToTwoPlaces) {
    ByteArray2 b;
    b.appendData(bytes({0x00, 0x0A, 0xFF, 0x10}));
    EXPECT_EQ(b.tostring(), " 0  a ff 10");
    EXPECT_EQ(ByteArray2().tostring(), "");
}

TEST(ChatPackets, SentPacketsCarryTheirFieldsInOrder) {
    // The auth packet: 16 bytes of payload, 20 on the wire.
    const std::string auth = game::chatFrame(game::ChatAuthPacket{100001, 0x01020304, 1767225600}.payload());
    // After the length 16 comes code 4, then the three fields in the order given: 100001 is
    // 0x000186A1 and 1767225600 is 0x6955B900.
    EXPECT_EQ(auth, bytes({0, 0, 0, 16, 0, 0, 0, 4, 0, 1, 0x86, 0xA1, 1, 2, 3, 4, 0x69, 0x55, 0xB9, 0x00}));
    // payload() is the part without the length prefix, so these bytes start directly with code 19.
    EXPECT_EQ((game::ChatClubPacket{7, 12}.payload().getBuf()), bytes({0, 0, 0, 19, 0, 0, 0, 7, 0, 0, 0, 12}));

    // Strips the code and the leading 7 that each packet below is built with, then returns the
    // parsed body. Comparing parsed JSON makes key order and spacing irrelevant. The checks are
    // EXPECT_ because ASSERT_ returns void, which a lambda returning a value cannot do.
    auto body = [](const ByteArray2& payload, std::int32_t code) {
        ByteArray2 b;
        b.appendData(payload.getBuf());
        EXPECT_EQ(b.readInt(), code);
        EXPECT_EQ(b.readInt(), 7);
        json j = json::parse(b.readStringUShort());
        // The JSON string must be the last field: any byte left over here would be an extra one on
        // the wire.
        EXPECT_EQ(b.getAvailable(), 0u);
        return j;
    };
    // Typed text reaches the server as it was typed.
    const std::string typed = "a&b=c \"q\" \xE6\x97\xA5\xE6\x9C\xAC \\n";
    // The nested braces make "content" an array of one object with the key "msg". The chid and cid
    // keys are missing altogether when they are not given, not sent as zero.
    EXPECT_EQ(body(game::ChatTextPacket{7, typed}.payload(), 16), json({{"content", {{{"msg", typed}}}}}));
    EXPECT_EQ(body(game::ChatTextPacket{7, "hi", 3, 12}.payload(), 16),
              json({{"content", {{{"msg", "hi"}}}}, {"chid", 3}, {"cid", 12}}));
    // "say" is 1 in the body although the caller passes no such value.
    EXPECT_EQ(body(game::ChatVoicePacket{7, "http://v/1", 2300}.payload(), 25),
              json({{"url", "http://v/1"}, {"time", 2300}, {"say", 1}}));
    EXPECT_EQ(body(game::ChatVoicePacket{7, "http://v/1", 2300, 5, 12}.payload(), 25),
              json({{"url", "http://v/1"}, {"time", 2300}, {"say", 1}, {"chid", 5}, {"cid", 12}}));
    // Bytes that are not UTF-8 are replaced, not a failed send.
    EXPECT_EQ(body(game::ChatTextPacket{7, "a\xFF"}.payload(), 16)["content"][0]["msg"], "a\xEF\xBF\xBD");
}

TEST(ChatFrames, ChunksAreCutIntoFramesWhateverTheirBoundaries) {
    // The four-byte tail is read as sex 2, so this line also shows that the optional field
    // survives being split across chunks.
    const std::string line = chatLine(5, "Ann", R"({"content": [{"msg": "hi"}]})", bytes({0, 0, 0, 2}));
    // The second of the three numbers does not show up in the recorded event; status is the first
    // and cid the third.
    const std::string auth = frame(1005, [](ByteArray2& b) { b.writeInt(1).writeInt(0).writeInt(12); });
    const std::string coloured = frame(1023, [](ByteArray2& b) {
        b.writeInt(9).writeInt(7).writeInt(0).writeStringUShort("Sys").writeStringUShort("x");
    });
    const std::string lineEvent = "1022 uid=5 name=Ann content=hi chid=0 ts=0 cid=0 sex=2";
    const std::string authEvent = "1005 status=1 cid=12";
    const std::string colouredEvent = "1023 uid=9 colour=7 name=Sys text=x";

    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        // What each chunk hands over, in order.
        std::vector<std::vector<std::string>> events;
    };
    const std::string three = auth + line + coloured;
    // The second case splits one frame after its length and again one byte into the uid, so
    // neither part may hand anything over. The unknown code 1030 must produce neither an event nor
    // an error.
    const Case cases[] = {
        {"two whole frames and 3 bytes of a third",
         {auth + line + coloured.substr(0, 3), coloured.substr(3)},
         {{authEvent, lineEvent}, {colouredEvent}}},
        {"only a length", {line.substr(0, 4), line.substr(4, 5), line.substr(9)}, {{}, {}, {lineEvent}}},
        {"a frame of an unknown code is skipped",
         {frame(1030, [](ByteArray2& b) { b.writeInt(1).writeInt(2); }) + auth},
         {{authEvent}}},
        {"an empty chunk", {"", auth}, {{}, {authEvent}}},
    };
    for (const auto& c : cases) {
        Harness h;
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            // Clearing before each chunk shows which chunk completed a packet; a list kept over
            // the whole run would hide one handed over too early or too late.
            h.sink.events.clear();
            EXPECT_EQ(h.feed(c.chunks[i]), std::nullopt) << c.what;
            EXPECT_EQ(h.sink.events, c.events[i]) << c.what << ", chunk " << i;
        }
        EXPECT_EQ(h.errors, std::vector<std::string>{}) << c.what;
        // Each case ends on a frame boundary, so nothing may be left waiting.
        EXPECT_EQ(h.reader.buffer().getBuf(), "") << c.what;
    }

    // One byte at a time gives the same packets; the buffer never holds more
    // than the frame not yet whole.
    Harness h;
    for (std::size_t i = 0; i < three.size(); ++i) {
        h.feed(three.substr(i, 1));
        // The chat line is the longest of the three frames, 51 bytes against 20 and 28, so the
        // bound would be broken if frames already handed over stayed in the buffer.
        EXPECT_LE(h.reader.buffer().getBuf().size(), line.size());
    }
    EXPECT_EQ(h.sink.events, (std::vector<std::string>{authEvent, lineEvent, colouredEvent}));
}

TEST(ChatFrames, TheOptionalSexOfAChatLineNeedsFourBytesAfterTheBody) {
    const std::string body = R"({"content": [{"msg": "a"}, {"msg": "b"}]})";
    // This frame follows directly, so a tail read past its own frame, or left behind in the
    // buffer, would spoil the second event.
    const std::string next = frame(1024, [](ByteArray2& b) { b.writeStringUShort("{}"); });
    struct Case {
        std::string tail;
        const char* sex;
    };
    // Three bytes are too few for an int and count as no sex rather than an error. With six, the
    // first four give 2 and the other two are ignored.
    const Case cases[] = {
        {"", "none"},
        {bytes({0, 0, 1}), "none"},
        {bytes({0, 0, 0, 1}), "1"},
        {bytes({0, 0, 0, 2, 0xAB, 0xCD}), "2"},
    };
    for (const auto& c : cases) {
        Harness h;
        h.feed(chatLine(5, "Ann", body, c.tail) + next);
        EXPECT_EQ(h.sink.events,
                  (std::vector<std::string>{
                      std::string("1022 uid=5 name=Ann content=a|b chid=0 ts=0 cid=0 sex=") + c.sex, "1024 {}"}))
            << c.tail.size() << " bytes after the body";
    }
}

TEST(ChatFrames, BodiesTakeNumbersAndNumericTextAndTreatTheRestAsAbsent) {
    struct Case {
        std::string frame;
        std::string event;
    };
    // Text "12" is taken as 12 and 7.9 is cut to 7, while "title" and null give 0. Content may be
    // an object too: its entries are taken in turn, the bare 5 is passed over and the number 42
    // becomes text. Content that is a plain string yields no messages, yet the line is still
    // handed over.
    const Case cases[] = {
        {chatLine(0, "", R"({"content": [{"msg": "up"}], "chid": "12", "ts": 1767225300, "cid": 7.9})"),
         "1022 uid=0 name= content=up chid=12 ts=1767225300 cid=7 sex=none"},
        {chatLine(3, "B", R"({"content": {"1": {"msg": "x"}, "2": 5, "3": {"msg": 42}}, "chid": "title", "ts": null})"),
         "1022 uid=3 name=B content=x|42 chid=0 ts=0 cid=0 sex=none"},
        {chatLine(3, "B", R"({"content": "not a list"})"), "1022 uid=3 name=B content= chid=0 ts=0 cid=0 sex=none"},
        {frame(1025,
               [](ByteArray2& b) {
                   b.writeInt(4).writeInt(1).writeStringUShort("Cy").writeStringUShort(
                       R"({"url": "http://v/9", "time": "2300", "chid": 2, "cid": 12, "say": 1})");
               }),
         "1025 uid=4 sex=1 name=Cy url=http://v/9 time=2300 chid=2 cid=12"},
        {frame(1025,
               [](ByteArray2& b) {
                   // A time without a url is enough for a voice line to be handed over; the
                   // missing url is recorded as empty.
                   b.writeInt(4).writeInt(9).writeStringUShort("Cy").writeStringUShort(R"({"time": 800})");
               }),
         "1025 uid=4 sex=9 name=Cy url= time=800 chid=0 cid=0"},
        {frame(1024, [](ByteArray2& b) { b.writeStringUShort(R"({RTE("Hello", 25, {255, 0, 0})})"); }),
         R"(1024 {RTE("Hello", 25, {255, 0, 0})})"},
    };
    for (const auto& c : cases) {
        Harness h;
        h.feed(c.frame);
        // Fields of the wrong type are not errors, so the guard must have caught nothing.
        EXPECT_EQ(h.errors, std::vector<std::string>{});
        EXPECT_EQ(h.sink.events, std::vector<std::string>{c.event});
    }
}

TEST(ChatFrames, AMalformedPacketIsSkippedAndTheNextFrameIsRead) {
    const std::string next = frame(1005, [](ByteArray2& b) { b.writeInt(1).writeInt(0).writeInt(0); });
    struct Case {
        const char* what;
        std::string frame;
        const char* error;  // "" when the packet is dropped without one
    };
    // Each error names the packet's code and whether a number, a string or the body failed. The
    // nested body is 20000 bytes, which fits a string's two-byte count, so it is the JSON reading
    // that refuses it.
    const Case cases[] = {
        // The count reaches into the next frame, which must still be read.
        {"name past the frame end",
         frame(1022, [](ByteArray2& b) { b.writeInt(5).appendData(bytes({0, 9, 'A'})); }),
         "chat packet 1022: a string runs past the frame end"},
        {"body not JSON", chatLine(5, "Ann", "{content"), "chat packet 1022: the body is not JSON"},
        {"body not an object", chatLine(5, "Ann", "[1, 2]"), "chat packet 1022: the body is not a JSON object"},
        {"body nested too deeply", chatLine(5, "Ann", std::string(10000, '[') + std::string(10000, ']')),
         "chat packet 1022: the body is not JSON"},
        {"body not UTF-8", chatLine(5, "Ann", "{\"content\": [{\"msg\": \"\xFF\"}]}"),
         "chat packet 1022: the body is not JSON"},
        {"no body", frame(1022, [](ByteArray2& b) { b.writeInt(5).writeStringUShort("Ann"); }),
         "chat packet 1022: a string runs past the frame end"},
        {"auth reply of two numbers", frame(1005, [](ByteArray2& b) { b.writeInt(1).writeInt(0); }),
         "chat packet 1005: a number runs past the frame end"},
        {"coloured line without its text",
         frame(1023, [](ByteArray2& b) { b.writeInt(1).writeInt(2).writeInt(0).writeStringUShort("Sys"); }),
         "chat packet 1023: a string runs past the frame end"},
        {"broadcast without its text", frame(1024), "chat packet 1024: a string runs past the frame end"},
        {"voice line with a broken body",
         frame(1025,
               [](ByteArray2& b) { b.writeInt(4).writeInt(1).writeStringUShort("Cy").writeStringUShort("\"url"); }),
         "chat packet 1025: the body is not JSON"},
        {"voice line with neither url nor time",
         frame(1025,
               [](ByteArray2& b) {
                   // A valid object, but with neither of the two fields a voice line needs one of,
                   // so it is dropped silently.
                   b.writeInt(4).writeInt(1).writeStringUShort("Cy").writeStringUShort(R"({"say": 1})");
               }),
         ""},
    };
    for (const auto& c : cases) {
        Harness h;
        // An empty result matters here: a bad packet inside a well-measured frame does not break
        // the stream.
        EXPECT_EQ(h.feed(c.frame + next), std::nullopt) << c.what;
        // The first character of "" is the terminating zero, so such a case expects an empty error
        // list.
        EXPECT_EQ(h.errors, *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(h.sink.events, std::vector<std::string>{"1005 status=1 cid=0"}) << c.what;
    }

    // A reader that fails is skipped the same way.
    Harness h;
    // Only the 1024 handler throws; the others still record, which lets the auth packet after it
    // be seen.
    struct Failing : Recorder {
        void onChat1024(const game::ChatBroadcast&) override { throw std::runtime_error("reader failed"); }
    } failing;
    // feed would pass the harness's own sink, so the reader is called directly. Its guard still
    // writes to h.errors.
    h.reader.read(frame(1024, [](ByteArray2& b) { b.writeStringUShort("{}"); }) + next, failing);
    EXPECT_EQ(h.errors, std::vector<std::string>{"reader failed"});
    EXPECT_EQ(failing.events, std::vector<std::string>{"1005 status=1 cid=0"});
}

TEST(ChatFrames, ALengthOutsideFourTo256KiBBreaksTheStream) {
    struct Case {
        std::string length;
        // The refused length as a signed number, or empty when the stream is still usable.
        std::optional<std::int32_t> broken;
    };
    // Four is the least because a payload holds at least its code. The upper limit, 256 KiB, is
    // 262144 or bytes 0, 4, 0, 0, so 0, 4, 0, 1 is one too many. Lengths are signed: FF FF FF FE
    // is refused as -2.
    const Case cases[] = {
        {bytes({0, 0, 0, 3}), 3},
        {bytes({0, 0, 0, 0}), 0},
        {bytes({0xFF, 0xFF, 0xFF, 0xFE}), -2},
        {bytes({0, 4, 0, 1}), 256 * 1024 + 1},
        {bytes({0x7F, 0xFF, 0xFF, 0xFF}), INT32_MAX},
        {bytes({0, 4, 0, 0}), std::nullopt},  // 256 KiB exactly: waits for the rest
    };
    for (const auto& c : cases) {
        Harness h;
        // A whole frame before it is read first; bytes after it are not.
        EXPECT_EQ(h.feed(frame(1024, [](ByteArray2& b) { b.writeStringUShort("{}"); }) + c.length +
                         bytes({0, 0, 4, 0x0D, 0, 0})),
                  c.broken);
        EXPECT_EQ(h.sink.events, std::vector<std::string>{"1024 {}"});
        // A broken stream drops its buffered bytes. The accepted length is left out because its
        // frame is still waiting for the rest.
        if (c.broken) {
            EXPECT_EQ(h.reader.buffer().getBuf(), "");
        }
    }
}

}  // namespace
