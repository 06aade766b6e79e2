// The committed sounds are what the table makes, and the game's audio library
// plays each one as it is: loud enough, never clipped, as long as its row.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tools/soundgen/Sound.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = IDLE_RESOURCE_ROOT;

// Reads in binary mode so no byte is translated. A file that can't be opened gives an empty
// vector, not an error.
std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundTable, EveryRowIsCommittedAsTheTableMakesIt) {
    std::set<std::string> paths;
    for (const soundgen::SoundRow& row : soundgen::soundTable()) {
        SCOPED_TRACE(row.path);
        // insert reports false for a path already in the set. EXPECT lets the loop go on, while a
        // failed ASSERT ends the test and leaves later rows unchecked.
        EXPECT_TRUE(paths.insert(row.path).second) << "two rows make one file";
        ASSERT_TRUE(row.path.ends_with(".mp3"));
        ASSERT_FALSE(row.notes.empty());
        const std::vector<float> samples = soundgen::synthesize(row);
        // Rounded to the nearest sample: at a rate of 44100, a row of 0.25 s needs 11025.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::lround(row.seconds * soundgen::kSampleRate)));
        float peak = 0;
        for (float s : samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_NEAR(peak, soundgen::kPeak, 1e-4);
        std::string error;
        const std::vector<std::uint8_t> made = soundgen::encodeMp3(samples, error);
        ASSERT_EQ(error, "");
        const fs::path file = kRoot / row.path;
        ASSERT_TRUE(fs::is_regular_file(file)) << "run scripts/make-sound";
        // Compared inside EXPECT_TRUE, so a mismatch prints the message and not the bytes of both
        // vectors.
        EXPECT_TRUE(readBytes(file) == made) << "the file differs from what the table makes; run scripts/make-sound";
    }
}

// Decoded by SDL_mixer into the format the game opens its device with.
class Mixer : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;
    void SetUp() override {
        // Must come before SDL_InitSubSystem, which picks the driver. The dummy one needs no sound
        // card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
    }
    // Undoes SetUp in reverse order. Googletest runs it even when an ASSERT in SetUp fails.
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(Mixer, EverySoundPlaysLoudUnclippedAndAsLongAsItsRow) {
    for (const soundgen::SoundRow& row : soundgen::soundTable()) {
        SCOPED_TRACE(row.path);
        const std::string file = (kRoot / row.path).string();
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        ASSERT_TRUE(chunk) << Mix_GetError();
        const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen counts bytes and n counts values of both channels, hence the division by 2 below:
        // 176400 bytes are 88200 values, 44100 frames, 1 second.
        const std::size_t n = chunk->alen / sizeof(Sint16);
        int peak = 0;
        // Widened to int because -32768 has no positive counterpart in Sint16.
        for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        const double seconds = static_cast<double>(n) / 2 / kRate;
        // s points into the chunk, so it must not be read after this.
        Mix_FreeChunk(chunk);
        // The bounds are 16384 and 29491.2, so a peak of 29491 passes and 29492 fails.
        EXPECT_GE(peak, 32768 * 0.5) << "too quiet";
        EXPECT_LE(peak, 32768 * 0.9) << "too close to clipping";
        EXPECT_NEAR(seconds, row.seconds, 0.03) << "the decoder does not trim the encoder's delay";
        // A looping row must also open through the music loader, which is separate from the chunk
        // loader; it is loaded here but not played.
        if (row.loop) {
            Mix_Music* music = Mix_LoadMUS(file.c_str());
            EXPECT_TRUE(music) << Mix_GetError();
            if (music) Mix_FreeMusic(music);
        }
    }
}

}  // namespace
