#pragma once
// SDL_mixer audio: one background track, effects on mixer channels. Without
// an audio device it behaves like NullAudio; a missing or unplayable file is
// silent with one log line (once per file).

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/Audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudio final : public Audio {
public:
    // Maps a resource name ("res/sound/x.mp3") to a full path, "" when missing.
    using Resolver = std::function<std::string(const std::string& name)>;

    explicit SdlAudio(Resolver resolver);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when no device could be opened (everything is then a no-op).
    bool hasDevice() const { return open_; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool release = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    int playEffect(const std::string& path) override;
    void stopAllEffects() override;
    int playClip(const std::string& file) override;
    bool isClipPlaying(int id) const override;
    void stopClip(int id) override;

private:
    void dropClip();

    std::string resolve(const std::string& name, const char* what);
    void logOnce(const std::string& name, const std::string& why);

    Resolver resolver_;
    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicName_;
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> reported_;
    Mix_Chunk* clip_ = nullptr;  // the one voice clip, kept until the next or a stop
    int clipChannel_ = -1;
};

}  // namespace engine
