#pragma once
// Where a voice clip's samples come from: a microphone, or a recorded file
// standing in for one. Samples are 16-bit mono; reads are made from the frame
// loop, so a source hands over what arrived since the last read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

class VoiceCapture {
public:
    virtual ~VoiceCapture() = default;
    // False when there is nothing to record from (no device, no permission).
    virtual bool start() = 0;
    // Appends the samples that arrived since the last read.
    virtual void read(std::vector<std::int16_t>& out) = 0;
    virtual void stop() = 0;
    virtual int sampleRate() const = 0;
};

// 16-bit mono PCM in a RIFF/WAVE file.
struct WavClip {
    int sampleRate = 16000;
    std::vector<std::int16_t> samples;
};
std::string encodeWav(const WavClip& clip);
// nullopt unless the bytes are 16-bit PCM WAV; several channels are mixed down to one.
std::optional<WavClip> decodeWav(const std::string& bytes);

// Plays a recorded file into the recorder at the pace of a clock, as a
// microphone would deliver it; after its end it delivers silence.
class WavFileCapture final : public VoiceCapture {
public:
    WavFileCapture(std::filesystem::path file, const Clock& clock);

    bool start() override;
    void read(std::vector<std::int16_t>& out) override;
    void stop() override { running_ = false; }
    int sampleRate() const override { return clip_.sampleRate; }

private:
    std::filesystem::path file_;
    const Clock& clock_;
    WavClip clip_;
    bool loaded_ = false;
    bool running_ = false;
    double startedAt_ = 0;
    std::size_t delivered_ = 0;
};

}  // namespace engine
