#include "engine/platform/Audio.h"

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
    if (!track_.empty()) playing_ = true;
}

int RecordingAudio::playEffect(const std::string& path) {
    calls_.push_back({"playEffect", path, false});
    return nextEffect_++;
}

void RecordingAudio::stopAllEffects() { calls_.push_back({"stopAllEffects", {}, false}); }

std::vector<std::string> RecordingAudio::effects() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.op == "playEffect") out.push_back(c.path);
    return out;
}

}  // namespace engine
