#pragma once
// A voice service of our own: clips are recorded from a VoiceCapture into WAV
// files in the writable directory, stored by a raw-body POST to an upload
// address (whose reply names the clip's address), fetched back with a bounded
// download and played through the engine's audio.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Audio.h"
#include "engine/platform/VoiceCapture.h"
#include "engine/platform/VoiceService.h"

namespace engine {

class HttpVoiceService final : public VoiceService {
public:
    static constexpr double kMinClipSeconds = 1.0;
    static constexpr std::uint64_t kMaxDownloadBytes = 1024 * 1024;

    // uploadUrl: the address clips are POSTed to (audio/wav); its reply is the
    // stored clip's address, as text or as {"url": "..."}.
    HttpVoiceService(HttpClient& http, Audio& audio, const Clock& clock, std::filesystem::path clipDir,
                     std::unique_ptr<VoiceCapture> capture, std::string uploadUrl);
    ~HttpVoiceService() override;
    HttpVoiceService(const HttpVoiceService&) = delete;
    HttpVoiceService& operator=(const HttpVoiceService&) = delete;

    bool init(const std::string& appKey, const std::string& package) override;
    void login(const std::string& userId) override;
    void logout() override;
    void clearAudios() override;
    void startTalk() override;
    void stopTalk(bool cancel) override;
    void downloadMedia(const std::string& url) override;
    void playMessage(const std::string& path) override;
    void stopPlayMessage() override;

    bool recording() const { return recording_; }

protected:
    void advance() override;

private:
    std::filesystem::path newClipPath(const char* stem);
    void upload(std::string wav, long long milliseconds);
    void endPlay();

    HttpClient& http_;
    Audio& audio_;
    const Clock& clock_;
    std::filesystem::path clipDir_;
    std::unique_ptr<VoiceCapture> capture_;
    std::string uploadUrl_;
    std::string userId_;

    bool recording_ = false;
    bool noDevice_ = false;
    double startedAt_ = 0;
    std::vector<std::int16_t> samples_;
    int clipCounter_ = 0;
    int playing_ = 0;  // the audio's clip id, 0 when none plays
    std::vector<HttpClient::RequestId> inFlight_;
};

}  // namespace engine
