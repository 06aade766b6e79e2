/*
 * Logs calls and imitates just enough playback state to answer queries, without making a sound.
 * Music state is a track plus a playing flag; effects and clips draw their ids from one counter,
 * so an id is not shared between them.
 */
#include "engine/platform/Audio.h"

#include <filesystem>
#include <system_error>

namespace engine {

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    calls_.push_back({"playBackgroundMusic", path, loop});
    track_ = path;
    playing_ = true;
}

void RecordingAudio::stopBackgroundMusic(bool release) {
    calls_.push_back({"stopBackgroundMusic", {}, release});
    playing_ = false;
    if (release) track_.clear();
}

void RecordingAudio::pauseBackgroundMusic() {
    calls_.push_back({"pauseBackgroundMusic", {}, false});
    playing_ = false;
}

void RecordingAudio::resumeBackgroundMusic() {
    calls_.push_back({"resumeBackgroundMusic", {}, false});
    // Resuming works after a pause or a stop without release, since both keep the track; a
    // released one stays silent.
    if (!track_.empty()) playing_ = true;
}

int RecordingAudio::playEffect(const std::string& path) {
    calls_.push_back({"playEffect", path, false});
    return nextEffect_++;
}

void RecordingAudio::stopAllEffects() { calls_.push_back({"stopAllEffects", {}, false}); }

int RecordingAudio::playClip(const std::string& file) {
    calls_.push_back({"playClip", file, false});
    std::error_code ec;
    // The error_code form returns false instead of throwing. A missing file leaves the current
    // clip playing, while a good one replaces it.
    if (!std::filesystem::is_regular_file(file, ec)) return 0;
    clip_ = nextEffect_++;
    return clip_;
}

void RecordingAudio::stopClip(int id) {
    calls_.push_back({"stopClip", {}, false});
    if (id == clip_) clip_ = 0;
}

std::vector<std::string> RecordingAudio::effects() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.op == "playEffect") out.push_back(c.path);
    return out;
}

}  // namespace engine
