/*
 * Takes the recording audio double through one music session, checking its playing state after
 * each change and, at the end, the ordered log of calls it kept.
 */
#include <gtest/gtest.h>

#include "engine/platform/Audio.h"

using engine::RecordingAudio;
using Call = engine::RecordingAudio::Call;

namespace {

TEST(RecordingAudio, RecordsCallsAndTracksTheMusicState) {
    RecordingAudio audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // nothing loaded: stays silent
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("res/sound/bg2.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    const int a = audio.playEffect("res/sound/main.mp3");
    const int b = audio.playEffect("res/sound/coin.mp3");
    EXPECT_NE(a, b);
    audio.stopBackgroundMusic(true);
    audio.resumeBackgroundMusic();  // released: nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopAllEffects();

    EXPECT_EQ(audio.effects(), (std::vector<std::string>{"res/sound/main.mp3", "res/sound/coin.mp3"}));
    // Resumes that had no effect are logged too, at index 0 and 7, while the
    // isBackgroundMusicPlaying queries are not. That gives nine entries, with play at index 1 and
    // stop at index 6.
    EXPECT_EQ(audio.calls().size(), 9u);
    EXPECT_EQ(audio.calls()[1], (Call{"playBackgroundMusic", "res/sound/bg2.mp3", true}));
    EXPECT_EQ(audio.calls()[6], (Call{"stopBackgroundMusic", "", true}));
}

}  // namespace
