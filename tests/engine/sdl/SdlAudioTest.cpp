/*
 * Plays and records through SDL's audio classes without needing a sound card. The fixture writes
 * one playable file and one broken one and collects the log; each test names SDL's audio driver in
 * the environment before it makes an audio object. The tests then check playback state, returned
 * ids and the number of log lines, also when no device can be opened.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlVoiceCapture.h"

namespace {

namespace fs = std::filesystem;

// A short mono 16-bit WAV of silence.
void writeWav(const fs::path& file) {
    // 2,205 samples at 22,050 a second last a tenth of a second and take 4,410 bytes.
    const std::uint32_t rate = 22050, samples = 2205, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Numbers go out in the processor's own byte order, which has to be little-endian for a valid
    // WAV file.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size counts what follows this field: 36 bytes of headers and 4,410 of sound, 4,446 in
    // all.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // A format block of 16 bytes: plain PCM (1), one channel, the rate, 44,100 bytes a second, 2
    // bytes a sample, 16 bits.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    std::vector<char> zeros(bytes, 0);
    out.write(zeros.data(), bytes);
}

struct AudioTest : ::testing::Test {
    fs::path dir = fs::path(::testing::TempDir()) / ("audio-" + std::to_string(::getpid()));
    std::vector<std::string> logs;
    engine::LogSink previous = engine::setLogSink([this](std::string_view l) { logs.emplace_back(l); });

    AudioTest() {
        fs::create_directories(dir);
        writeWav(dir / "click.wav");
        std::ofstream(dir / "broken.mp3") << "not audio";
    }
    ~AudioTest() override {
        // The sink points into this fixture, so it goes before the members do.
        engine::setLogSink(previous);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Looks in the temporary folder only and answers with an empty string for a file that is not
    // there.
    engine::SdlAudio::Resolver resolver() {
        return [this](const std::string& name) {
            std::error_code ec;
            return fs::is_regular_file(dir / name, ec) ? (dir / name).string() : std::string();
        };
    }
};

TEST_F(AudioTest, PlaysFilesAndStaysSilentWithOneLogLineForMissingOrBrokenOnes) {
    // Set before the audio object exists, because SDL chooses its driver when audio is started.
    // The setting lasts for the whole process, so each test makes its own.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudio audio(resolver());
    ASSERT_TRUE(audio.hasDevice());
    // Ids of started sounds are above 0; 0 means that nothing plays.
    EXPECT_GT(audio.playEffect("click.wav"), 0);
    audio.playBackgroundMusic("click.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // released: nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopAllEffects();

    // Drops earlier lines, so that the count below belongs to this loop.
    logs.clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect("res/sound/missing.mp3"), 0);
        EXPECT_EQ(audio.playEffect("broken.mp3"), 0);
        audio.playBackgroundMusic("res/sound/none.mp3", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    }
    EXPECT_EQ(logs.size(), 3u);  // one per file, not per play
}

TEST_F(AudioTest, AClipPlaysUntilItEndsOrIsStoppedAndABrokenOneDoesNotPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudio audio(resolver());
    ASSERT_TRUE(audio.hasDevice());
    // Clips are given by full path, not by a name for the resolver.
    const std::string clip = (dir / "click.wav").string();
    int id = audio.playClip(clip);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(audio.isClipPlaying(id));
    audio.stopClip(id);
    EXPECT_FALSE(audio.isClipPlaying(id));
    id = audio.playClip(clip);
    // Waits at most 100 * 10 ms, a second, for a tenth of a second of sound, and leaves as soon as
    // it ends.
    for (int i = 0; i < 100 && audio.isClipPlaying(id); ++i) SDL_Delay(10);
    EXPECT_FALSE(audio.isClipPlaying(id)) << "a tenth of a second of sound ends";
    EXPECT_EQ(audio.playClip((dir / "broken.mp3").string()), 0);
    EXPECT_EQ(audio.playClip((dir / "none.wav").string()), 0);
}

TEST_F(AudioTest, WithoutACaptureDeviceRecordingDoesNotStart) {
    // No driver has this name, so starting must fail; read() and stop() must still be harmless and
    // add no samples.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        engine::SdlVoiceCapture mic;
        EXPECT_FALSE(mic.start());
        std::vector<std::int16_t> samples;
        mic.read(samples);
        mic.stop();
        EXPECT_TRUE(samples.empty());
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlVoiceCapture mic;
    if (mic.start()) {  // a driver with a capture device: it opens and closes again
        EXPECT_GT(mic.sampleRate(), 0);
        std::vector<std::int16_t> samples;
        mic.read(samples);
        mic.stop();
        // Starting again works only if stop() has given the device back.
        EXPECT_TRUE(mic.start());
    }
}

TEST_F(AudioTest, WithoutAnAudioDeviceEverythingIsANoOp) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::SdlAudio audio(resolver());
    // A working driver is named again after construction, yet the object must stay without a
    // device for the rest of the test.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(audio.playEffect("click.wav"), 0);
    audio.playBackgroundMusic("click.wav", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    // One line for the missing device, and none for the calls made without it.
    EXPECT_EQ(logs.size(), 1u);
}

}  // namespace
