// The chat's frame reader: 1,000 chat-line frames (1022, JSON bodies) in one
// received chunk, read to line data. The counter "per_frame" is the time of
// one frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "src/ByteArray2.h"
#include "src/ChatFrameReader.h"

namespace {

// Times the reading of one prebuilt string of chat frames, handed to the reader whole on each
// pass. The string is built on the first call of chunk(), ahead of the timed loop. The reader
// decodes each frame and calls the sink, which adds up content sizes and uids so that the decoded
// data is used.
constexpr int kFrames = 1000;

const std::string& chunk() {
    static const std::string bytes = [] {
        std::string out;
        for (int i = 0; i < kFrames; ++i) {
            // The optional fields vary with i: i = 12 gets chid 2, cid 12 and ts 1767225588, while
            // i = 13 gets chid 3, cid 0 and no ts.
            nlohmann::json body = {
                {"content", {{{"msg", "Anyone up for the guild boss at eight? We need two more, line " +
                                          std::to_string(i)}}}},
                {"chid", i % 5},
                {"cid", i % 3 == 0 ? 12 : 0}};
            if (i % 4 == 0) body["ts"] = 1767225600 - i;
            game::ByteArray2 payload;
            payload.writeInt(1022).writeInt(100000 + i).writeStringUShort("Player " + std::to_string(i));
            payload.writeStringUShort(body.dump()).writeInt(1 + i % 2);
            out += game::chatFrame(payload);
        }
        return out;
    }();
    return bytes;
}

class Lines : public game::ChatPacketSink {
public:
    long long seen = 0;
    void onAuth(const game::ChatAuthReply&) override {}
    void onChat1022(const game::ChatLine& line) override {
        seen += static_cast<long long>(line.content.size()) + line.uid;
        benchmark::DoNotOptimize(line);
    }
    void onChat1023(const game::ChatColouredLine&) override {}
    void onChat1024(const game::ChatBroadcast&) override {}
    void onChat1025(const game::ChatVoiceLine&) override {}
};

void BM_ChatLineFramesInOneChunk(benchmark::State& state) {
    const std::string& bytes = chunk();
    Lines sink;
    // The client's guard: each frame's reading inside a try block.
    game::ChatFrameReader reader([](const std::function<void()>& readFrame) {
        try {
            readFrame();
        } catch (const std::exception&) {
        }
    });
    for (auto _ : state) {
        // Passes share one reader, so each starts by resetting what the last one left in it.
        reader.reset();
        benchmark::DoNotOptimize(reader.read(bytes, sink));
    }
    benchmark::DoNotOptimize(sink.seen);
    // The rate is kFrames times the iterations over the time, then inverted: a pass of 2 ms shows
    // as 2 µs.
    state.counters["per_frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ChatLineFramesInOneChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
