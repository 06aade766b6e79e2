/*
 * Plays one music track, any number of cached effects and one clip at a time through SDL_mixer.
 * open_ is set only at the end of a successful constructor, and the playback methods do nothing
 * without it. Music and effect names go through resolve, while a clip is given as a file path.
 * Effects stay loaded until destruction; a new clip frees the one before. Ids handed out are the
 * mixer channel plus one, so that 0 can mean nothing was started.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

SdlAudio::SdlAudio(Resolver resolver) : resolver_(std::move(resolver)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(fmt::format("audio: no audio system ({}), sound is off", SDL_GetError()));
        return;
    }
    // The result is not checked: a missing decoder shows up later, when a file of that kind fails
    // to load.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        logLine(fmt::format("audio: no audio device ({}), sound is off", Mix_GetError()));
        // What has been started is undone here, because the destructor does nothing while open_ is
        // false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops first and the device closes last, so no sound is freed while it plays or
    // after the mixer is gone.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (clip_) Mix_FreeChunk(clip_);
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::logOnce(const std::string& name, const std::string& why) {
    // insert reports true only for a new name. The name alone is the key, so a second, different
    // problem with the same file is not logged.
    if (reported_.insert(name).second) logLine(fmt::format("audio: {}: {}", name, why));
}

std::string SdlAudio::resolve(const std::string& name, const char* what) {
    std::string full = resolver_ ? resolver_(name) : name;
    if (full.empty()) logOnce(name, fmt::format("{} not found, silent", what));
    return full;
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // A track that is already loaded is just started again. musicName_ is set only after a
    // successful load, so a failed track is tried afresh on the next call.
    if (!music_ || musicName_ != path) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicName_.clear();
        std::string full = resolve(path, "music");
        if (full.empty()) return;
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) {
            logOnce(path, fmt::format("cannot play music ({})", Mix_GetError()));
            return;
        }
        musicName_ = path;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) logOnce(path, fmt::format("cannot play music ({})", Mix_GetError()));
}

void SdlAudio::stopBackgroundMusic(bool release) {
    if (!open_) return;
    Mix_HaltMusic();
    if (release && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicName_.clear();
    }
}

void SdlAudio::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (open_ && music_) Mix_ResumeMusic();
}

bool SdlAudio::isBackgroundMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

int SdlAudio::playEffect(const std::string& path) {
    if (!open_) return 0;
    auto it = effects_.find(path);
    if (it == effects_.end()) {
        Mix_Chunk* chunk = nullptr;
        std::string full = resolve(path, "effect");
        if (!full.empty()) {
            // The stream stays ours: SDL_mixer leaks it when it cannot decode the file.
            if (SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb")) {
                chunk = Mix_LoadWAV_RW(rw, 0);
                SDL_RWclose(rw);
            }
            if (!chunk) logOnce(path, fmt::format("cannot play effect ({})", Mix_GetError()));
        }
        // A failure is remembered too, so a broken click sound is not reloaded every tap.
        it = effects_.emplace(path, chunk).first;
    }
    if (!it->second) return 0;
    // With -1 the mixer picks a free channel. When all 16 are busy it returns -1 and the caller
    // gets 0; channel 0 becomes id 1.
    int channel = Mix_PlayChannel(-1, it->second, 0);
    return channel < 0 ? 0 : channel + 1;
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

int SdlAudio::playClip(const std::string& file) {
    if (!open_) return 0;
    dropClip();
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        clip_ = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!clip_) {
        logLine(fmt::format("audio: cannot play clip {} ({})", file, Mix_GetError()));
        return 0;
    }
    clipChannel_ = Mix_PlayChannel(-1, clip_, 0);
    if (clipChannel_ < 0) {
        dropClip();
        return 0;
    }
    return clipChannel_ + 1;
}

bool SdlAudio::isClipPlaying(int id) const {
    // Once the clip has ended, an effect may take over its channel. Comparing the chunk keeps that
    // effect from passing for the clip.
    return open_ && clip_ && id == clipChannel_ + 1 && Mix_Playing(clipChannel_) && Mix_GetChunk(clipChannel_) == clip_;
}

void SdlAudio::stopClip(int id) {
    if (open_ && clip_ && id == clipChannel_ + 1) dropClip();
}

// Halts the channel only while it still holds this clip, so an effect that has taken the channel
// over plays on.
void SdlAudio::dropClip() {
    if (!clip_) return;
    // A chunk is freed only once its channel no longer plays it.
    if (clipChannel_ >= 0 && Mix_GetChunk(clipChannel_) == clip_) Mix_HaltChannel(clipChannel_);
    Mix_FreeChunk(clip_);
    clip_ = nullptr;
    clipChannel_ = -1;
}

}  // namespace engine
