// The chat's frame reader and packet readers. The first byte sets the chunk
// size (1 to 256) that the rest is fed in, as a socket might return it; a
// broken stream starts over on a fresh buffer, as a new connection does.
// Each packet reader then also takes the rest as one frame's fields. Only the
// readers' own errors (std::exception) may come out, and the buffer never
// holds more than one frame and one chunk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/ByteArray2.h"
#include "src/ChatFrameReader.h"
#include "src/Model/ChatPacket.h"

namespace {

class Sink : public game::ChatPacketSink {
public:
    std::size_t seen = 0;
    void onAuth(const game::ChatAuthReply& r) override { seen += static_cast<std::size_t>(r.cid & 1); }
    void onChat1022(const game::ChatLine& l) override {
        for (const auto& run : l.content) seen += run.size();
        seen += l.name.size() + static_cast<std::size_t>(l.sex.value_or(0) & 1);
    }
    void onChat1023(const game::ChatColouredLine& l) override { seen += l.name.size() + l.text.size(); }
    void onChat1024(const game::ChatBroadcast& b) override { seen += b.text.size(); }
    void onChat1025(const game::ChatVoiceLine& l) override { seen += l.url.size() + l.name.size(); }
};

template <class Read>
void readAsOneFrame(std::string_view bytes, Read read) {
    game::ByteArray2 b;
    b.appendData(bytes);
    try {
        read(b, b.getBuf().size() + 1);
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = std::size_t{data[0]} + 1;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    Sink sink;
    game::ChatFrameReader reader([](const std::function<void()>& readFrame) {
        try {
            readFrame();
        } catch (const std::exception&) {
        }
    });
    for (std::size_t i = 0; i < rest.size(); i += step) {
        if (reader.read(rest.substr(i, step), sink)) reader.reset();
        if (reader.buffer().getBuf().size() > game::ChatFrameReader::kMaxPayload + 4) std::abort();
    }

    readAsOneFrame(rest, [](game::ByteArray2& b, std::size_t end) { (void)game::ChatAuthReply::from(b, end); });
    readAsOneFrame(rest, [](game::ByteArray2& b, std::size_t end) { (void)game::ChatLine::from(b, end); });
    readAsOneFrame(rest, [](game::ByteArray2& b, std::size_t end) { (void)game::ChatColouredLine::from(b, end); });
    readAsOneFrame(rest, [](game::ByteArray2& b, std::size_t end) { (void)game::ChatBroadcast::from(b, end); });
    readAsOneFrame(rest, [](game::ByteArray2& b, std::size_t end) { (void)game::ChatVoiceLine::from(b, end); });
    return 0;
}
