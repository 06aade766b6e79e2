// A voice clip's whole road against the stand-in server as a process: recorded
// (from a WAV file in place of the microphone), uploaded, fetched back by its
// address and played.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Audio.h"
#include "engine/platform/HttpVoiceService.h"
#include "engine/platform/VoiceCapture.h"
#include "tests/e2e/Process.h"

namespace {

using namespace e2e;
using namespace engine;

// Each step starts an action on the voice service, pumps frames until the matching event arrives,
// and feeds that event's url or path into the next step. The manual clock sets the recorded
// length, while the HTTP traffic runs in real time.
TEST(VoiceEndToEnd, AClipIsRecordedUploadedDownloadedAndPlayed) {
#if !defined(LOCALSERVER_EXE)
    GTEST_SKIP() << "built without the local server";
#else
    const fs::path dir = freshDir("e2e-voice");
    std::optional<Process> server;
    const std::string port = startLocalServer(server, dir, LOCALSERVER_EXE);
    ASSERT_FALSE(port.empty()) << readFile(dir / "server.log");

    WavClip mic;
    mic.sampleRate = 8000;
    // The step 37 shares no factor with 20000, so values repeat only after 20000 samples. A clip
    // of 12000 samples that was shifted or cut at the wrong place would therefore not compare
    // equal.
    for (int i = 0; i < 8000 * 3; ++i) mic.samples.push_back(static_cast<std::int16_t>((i * 37) % 20000 - 10000));
    { std::ofstream(dir / "mic.wav", std::ios::binary) << encodeWav(mic); }

    ManualClock clock;
    CurlHttpClient http;
    RecordingAudio audio;
    const std::string base = "http://127.0.0.1:" + port;
    HttpVoiceService voice(http, audio, clock, dir / "clips", std::make_unique<WavFileCapture>(dir / "mic.wav", clock),
                           base + "/voice");
    std::vector<VoiceEvent> got;
    for (int k = 0; k < kVoiceEventKinds; ++k)
        voice.registerDelegate(static_cast<VoiceEventKind>(k), [&](const VoiceEvent& e) { got.push_back(e); });
    ASSERT_TRUE(voice.init("key", "pkg"));

    auto frame = [&] {
        http.wait(std::chrono::milliseconds(20));
        http.poll();
        voice.poll();
    };
    // Scans from the first event ever received, so it suits only the first event of a kind; an
    // earlier one would satisfy it at once. After 250 frames it gives up with nullopt instead of
    // hanging.
    auto until = [&](VoiceEventKind kind) -> std::optional<VoiceEvent> {
        for (int i = 0; i < 250; ++i) {
            for (const auto& e : got)
                if (e.kind == kind) return e;
            frame();
        }
        return std::nullopt;
    };

    voice.login("42");
    voice.startTalk();
    // Fifteen steps of 0.1 s make 1.5 s: 1500 ms in the event and, at 8000 Hz, the first 12000 of
    // the 24000 samples in the file.
    for (int i = 0; i < 15; ++i) {
        clock.advance(0.1);
        frame();
    }
    voice.stopTalk(false);
    const auto sent = until(VoiceEventKind::SendMessage);
    ASSERT_TRUE(sent) << readFile(dir / "server.log");
    EXPECT_EQ(sent->url, base + "/voice/1");
    EXPECT_EQ(sent->milliseconds, 1500);

    voice.downloadMedia(sent->url);
    const auto fetched = until(VoiceEventKind::DownloadMedia);
    ASSERT_TRUE(fetched);
    auto clip = decodeWav(readFile(fetched->path));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples, std::vector<std::int16_t>(mic.samples.begin(), mic.samples.begin() + 12000))
        << "the clip comes back as it was recorded";

    voice.playMessage(fetched->path);
    ASSERT_TRUE(until(VoiceEventKind::PlayStart));
    EXPECT_EQ(audio.calls().back().op, "playClip");
    // Playback ends here only when the test says so, which is what brings PlayStop.
    audio.endClips();
    ASSERT_TRUE(until(VoiceEventKind::PlayStop));

    voice.downloadMedia(base + "/voice/99");
    // Absence can't be awaited, so a fixed number of frames gives the failed fetch time to report;
    // the count must stay at the one earlier download.
    for (int i = 0; i < 20; ++i) frame();
    int downloads = 0;
    for (const auto& e : got) downloads += e.kind == VoiceEventKind::DownloadMedia;
    EXPECT_EQ(downloads, 1) << "an unknown clip plays nothing";

    server->terminate();
    server->wait(std::chrono::seconds(5));
    fs::remove_all(dir);
#endif
}

}  // namespace
