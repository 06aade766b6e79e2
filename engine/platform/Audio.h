#pragma once

#include <string>
#include <vector>

namespace engine {

// Background music (one track at a time) and sound effects. A file that is
// missing or cannot be played stays silent; nothing fails.
class Audio {
public:
    virtual ~Audio() = default;

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // release: also drop the loaded track.
    virtual void stopBackgroundMusic(bool release = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Returns an effect id (0 when nothing plays).
    virtual int playEffect(const std::string& path) = 0;
    virtual void stopAllEffects() = 0;
    // A sound file outside the resources (a voice clip), played once. Returns
    // its id, 0 when it cannot play; the id reads as playing until it ends.
    virtual int playClip(const std::string& file) = 0;
    virtual bool isClipPlaying(int id) const = 0;
    virtual void stopClip(int id) = 0;
};

class NullAudio final : public Audio {
public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool = false) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    int playEffect(const std::string&) override { return 0; }
    void stopAllEffects() override {}
    int playClip(const std::string&) override { return 0; }
    bool isClipPlaying(int) const override { return false; }
    void stopClip(int) override {}
};

// Records every call, in order, for tests; keeps the music state a real
// backend would report.
class RecordingAudio final : public Audio {
public:
    struct Call {
        std::string op;     // the method name, e.g. "playEffect"
        std::string path;   // empty for calls without one
        bool flag = false;  // loop for playBackgroundMusic, release for stopBackgroundMusic

        bool operator==(const Call&) const = default;
    };

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool release = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_; }
    int playEffect(const std::string& path) override;
    void stopAllEffects() override;
    // A clip plays until endClips() or stopClip.
    int playClip(const std::string& file) override;
    bool isClipPlaying(int id) const override { return id != 0 && id == clip_; }
    void stopClip(int id) override;
    void endClips() { clip_ = 0; }

    const std::vector<Call>& calls() const { return calls_; }
    // The paths of every playEffect, in order.
    std::vector<std::string> effects() const;
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::string track_;
    bool playing_ = false;
    int nextEffect_ = 1;
    int clip_ = 0;
};

}  // namespace engine
