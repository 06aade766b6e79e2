// The voice backend of our own, on a scripted HTTP client, a manual clock and
// a recorded file in place of the microphone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Audio.h"
#include "engine/platform/HttpVoiceService.h"
#include "engine/platform/VoiceCapture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a sawtooth that climbs in steps of 100 from 0 to 19900 and restarts every 200 samples,
// which stays inside the 16-bit range. At 8000 samples a second, 3 seconds give 24000 samples.
WavClip tone(int rate, double seconds) {
    WavClip c;
    c.sampleRate = rate;
    for (int i = 0; i < static_cast<int>(rate * seconds); ++i)
        c.samples.push_back(static_cast<std::int16_t>(i % 200 * 100));
    return c;
}

// Wires the service to a fake HTTP client, a recording audio and a manual clock, so time passes
// when a test advances the clock and polling happens in frame(). The delegates append every event
// to got in order of arrival. The directory name carries the process id and the test name, so
// tests running in parallel do not share files.
struct Voice : ::testing::Test {
    Voice() {
        dir = fs::temp_directory_path() / fs::path("voice-test-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        wav = dir / "mic.wav";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the capture gets its path.
        std::ofstream(wav, std::ios::binary) << encodeWav(tone(8000, 3));
        make(std::make_unique<WavFileCapture>(wav, clock));
    }
    ~Voice() override {
        // The service goes first, while the directory and the client, audio and clock it was given
        // still exist.
        service.reset();
        fs::remove_all(dir);
    }
    // Can also replace a running service: the new one is constructed before the old one is
    // destroyed. Delegates belong to the service object, so they are registered anew each time.
    void make(std::unique_ptr<VoiceCapture> capture) {
        service = std::make_unique<HttpVoiceService>(http, audio, clock, dir / "clips", std::move(capture),
                                                     "http://voice.test/voice");
        for (int k = 0; k < kVoiceEventKinds; ++k)
            service->registerDelegate(static_cast<VoiceEventKind>(k),
                                      [this](const VoiceEvent& e) { got.push_back(e); });
        service->init("key", "pkg");
    }
    // Records for `seconds` of the clock, a frame every 0.1 s.
    void record(double seconds) {
        service->startTalk();
        // The 1e-9 absorbs the rounding error of adding 0.1 again and again, which could otherwise
        // cause one frame too many. For 2.0 seconds the clock advances 20 times.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            clock.advance(0.1);
            frame();
        }
        service->stopTalk(false);
        frame();
    }
    void frame() {
        // HTTP comes first, so a response delivered in this step can reach the service before its
        // own poll.
        http.poll();
        service->poll();
    }
    std::vector<VoiceEventKind> kinds() const {
        std::vector<VoiceEventKind> k;
        for (const auto& e : got) k.push_back(e.kind);
        return k;
    }

    fs::path dir, wav;
    ManualClock clock;
    FakeHttpClient http;
    RecordingAudio audio;
    std::unique_ptr<HttpVoiceService> service;
    std::vector<VoiceEvent> got;
};

TEST(Wav, EncodesAndDecodesMonoMixesDownStereoAndRefusesOtherBytes) {
    WavClip clip = tone(16000, 0.01);
    auto back = decodeWav(encodeWav(clip));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, 16000);
    EXPECT_EQ(back->samples, clip.samples);

    // A stereo file: one frame of (100, 300) reads as 200.
    std::string stereo = encodeWav(WavClip{22050, {100, 300}});
    // These two patches relabel the same four data bytes: two channels of two bytes make one frame
    // of four, and (100 + 300) / 2 = 200.
    stereo[22] = 2;  // channels
    stereo[32] = 4;  // block align
    auto mixed = decodeWav(stereo);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->samples, std::vector<std::int16_t>{200});

    // The clip has 160 samples, 320 bytes of sound alone, so a cut at 50 bytes ends inside the
    // data.
    std::string truncated = encodeWav(clip).substr(0, 50);
    for (const std::string& bad :
         {std::string(), std::string("RIFF1234WAVE"), std::string("not a wav file at all"), truncated})
        EXPECT_FALSE(decodeWav(bad)) << bad.size();
}

TEST_F(Voice, AClipIsRecordedUploadedAsWavAndItsAddressAndLengthReported) {
    service->login("42");
    record(2.0);
    ASSERT_EQ(http.requests().size(), 1u);
    const auto& up = http.requests()[0];
    EXPECT_EQ(up.method, "POST");
    EXPECT_EQ(up.url, "http://voice.test/voice");
    EXPECT_EQ(up.contentType, "audio/wav");
    auto sent = decodeWav(up.body);
    ASSERT_TRUE(sent);
    // The clip holds what the clock covered, not the whole 3 second file: 2 seconds at 8000
    // samples a second are 16000 samples.
    EXPECT_EQ(sent->sampleRate, 8000);
    EXPECT_EQ(sent->samples.size(), 16000u) << "two seconds of the file";
    EXPECT_EQ(kinds(), (std::vector{VoiceEventKind::Login, VoiceEventKind::StartTalk, VoiceEventKind::StopTalk}));
    EXPECT_EQ(got[2].code, 0);

    // SendMessage waits for the server's answer, since the address comes from its JSON body. The
    // length is that of the recording, 2 seconds or 2000 ms.
    http.respond(up.id, 200, R"({"url": "http://voice.test/voice/7"})");
    frame();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3].kind, VoiceEventKind::SendMessage);
    EXPECT_EQ(got[3].url, "http://voice.test/voice/7");
    EXPECT_EQ(got[3].milliseconds, 2000);
}

TEST_F(Voice, ShortClipsMissingMicrophonesFailedUploadsAndCancelsSendNothing) {
    // Half a second is below the minimum length, while the 1.5 second clips further down are long
    // enough to be uploaded.
    record(0.5);
    EXPECT_EQ(got.back().kind, VoiceEventKind::StopTalk);
    EXPECT_EQ(got.back().code, kVoiceTooShort);

    // Two seconds would be long enough to send, so it is the cancel flag that keeps the request
    // list empty.
    service->startTalk();
    clock.advance(2);
    service->stopTalk(true);
    frame();
    EXPECT_EQ(got.back().code, 0) << "a cancelled clip still ends its recording";
    EXPECT_TRUE(http.requests().empty());

    record(1.5);
    ASSERT_EQ(http.requests().size(), 1u);
    http.respond(http.requests()[0].id, 500, "oops");
    frame();
    record(1.5);
    // Status 200 alone is not enough: a body that yields no web address produces no SendMessage
    // either.
    http.respond(http.requests()[1].id, 200, "ftp://elsewhere/clip");
    frame();
    for (const auto& e : got) EXPECT_NE(e.kind, VoiceEventKind::SendMessage);

    got.clear();
    make(std::make_unique<WavFileCapture>(dir / "missing.wav", clock));
    record(2);
    // One start and one stop give two events, and both carry the error code, so a listener for
    // either learns of the failure.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, kVoiceNoMicrophone);
    EXPECT_EQ(got[1].code, kVoiceNoMicrophone);
}

TEST_F(Voice, DownloadsTakeOnlyWebAddressesAndABoundedSizeThenPlayWithStartAndEnd) {
    service->downloadMedia("file:///etc/passwd");
    service->downloadMedia("/tmp/x.wav");
    EXPECT_TRUE(http.requests().empty());

    service->downloadMedia("http://voice.test/voice/3");
    ASSERT_EQ(http.requests().size(), 1u);
    // Copied from the request: the service has already chosen the target inside its clips
    // directory when it asks for the download.
    const auto file = http.requests()[0].file;
    EXPECT_EQ(file.parent_path(), dir / "clips");
    const std::string clip = encodeWav(tone(8000, 0.2));
    http.respond(http.requests()[0].id, 200, clip);
    frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, VoiceEventKind::DownloadMedia);
    EXPECT_EQ(got[0].url, "http://voice.test/voice/3");
    EXPECT_EQ(readAll(got[0].path), clip);

    service->playMessage(got[0].path);
    frame();
    EXPECT_EQ(got.back().kind, VoiceEventKind::PlayStart);
    // The recording audio plays nothing, so the test ends the clip by hand and the next frame
    // reports PlayStop.
    audio.endClips();
    frame();
    EXPECT_EQ(got.back().kind, VoiceEventKind::PlayStop);
    service->playMessage(got[0].path);
    service->stopPlayMessage();
    frame();
    EXPECT_EQ(got.back().kind, VoiceEventKind::PlayStop);

    got.clear();
    service->downloadMedia("https://voice.test/voice/4");
    // One byte over the limit is the smallest body that must be refused.
    http.respond(http.requests()[1].id, 200, std::string(HttpVoiceService::kMaxDownloadBytes + 1, 'x'));
    service->downloadMedia("https://voice.test/voice/5");
    http.respond(http.requests()[2].id, 404, "no");
    frame();
    EXPECT_TRUE(got.empty()) << "too large or missing: nothing to play";
    EXPECT_FALSE(fs::exists(http.requests()[1].file));
    EXPECT_FALSE(fs::exists(http.requests()[2].file));

    service->clearAudios();
    // is_empty throws for a path that does not exist, so this also requires the directory itself
    // to survive the clearing.
    EXPECT_TRUE(fs::is_empty(dir / "clips"));
}

TEST_F(Voice, PendingTransfersAreCancelledWhenTheServiceGoes) {
    // Leaves one upload and one download unanswered. If they outlived the service, a later
    // response could call into a destroyed object.
    record(1.5);
    service->downloadMedia("http://voice.test/voice/1");
    service.reset();
    EXPECT_EQ(http.pending(), 0u);
}

}  // namespace
