/*
 * Records from the default microphone into SDL's queue, which read empties into the caller's
 * vector. start closes a device still open, so calling it again restarts the recording. stop
 * leaves the audio subsystem up for the next start; the destructor releases it.
 */
#include "engine/sdl/SdlVoiceCapture.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

SdlVoiceCapture::~SdlVoiceCapture() {
    stop();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlVoiceCapture::start() {
    stop();
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine(fmt::format("voice: no audio system ({})", SDL_GetError()));
            return false;
        }
        subsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so samples stay 16-bit
    // mono and rate_ takes the real rate.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        logLine(fmt::format("voice: no capture device ({})", SDL_GetError()));
        return false;
    }
    rate_ = have.freq;
    // SDL opens devices paused, so nothing is recorded before this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlVoiceCapture::read(std::vector<std::int16_t>& out) {
    if (device_ == 0) return;
    std::int16_t buffer[2048];
    // The count is in bytes: a full buffer of 4096 bytes is 2048 samples. The loop ends when the
    // queue is empty.
    while (Uint32 got = SDL_DequeueAudio(device_, buffer, sizeof buffer))
        out.insert(out.end(), buffer, buffer + got / sizeof(std::int16_t));
}

void SdlVoiceCapture::stop() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace engine
