#pragma once
// The microphone through SDL2 audio capture: a queued device (no callback
// thread), drained on every read from the frame loop.

#include <cstdint>

#include "engine/platform/VoiceCapture.h"

namespace engine {

class SdlVoiceCapture final : public VoiceCapture {
public:
    static constexpr int kSampleRate = 16000;

    SdlVoiceCapture() = default;
    ~SdlVoiceCapture() override;
    SdlVoiceCapture(const SdlVoiceCapture&) = delete;
    SdlVoiceCapture& operator=(const SdlVoiceCapture&) = delete;

    bool start() override;
    void read(std::vector<std::int16_t>& out) override;
    void stop() override;
    int sampleRate() const override { return rate_; }

private:
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    int rate_ = kSampleRate;
};

}  // namespace engine
