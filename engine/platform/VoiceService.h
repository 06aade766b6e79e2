#pragma once
// A voice-chat service: records clips, stores them somewhere others can fetch
// them, downloads and plays them. Events are queued by the backend and
// delivered by poll(), from the frame loop, to one delegate per event kind.

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class VoiceEventKind { Login, Logout, StartTalk, StopTalk, PlayStart, PlayStop, SendMessage, DownloadMedia };
inline constexpr int kVoiceEventKinds = 8;

// Codes of StopTalk besides 0 (a clip was recorded).
inline constexpr int kVoiceTooShort = 809;
inline constexpr int kVoiceNoMicrophone = 1000;

struct VoiceEvent {
    VoiceEventKind kind = VoiceEventKind::Login;
    int code = 0;                // Login, Logout, StartTalk, StopTalk
    std::string url;             // SendMessage: where the clip is stored; DownloadMedia: what was fetched
    std::string text;            // SendMessage: text sent with the clip (none here)
    long long milliseconds = 0;  // SendMessage: the clip's length
    std::string path;            // DownloadMedia: the local file

    static VoiceEvent of(VoiceEventKind kind, int code = 0) {
        VoiceEvent e;
        e.kind = kind;
        e.code = code;
        return e;
    }
};

class VoiceService {
public:
    using Delegate = std::function<void(const VoiceEvent&)>;

    virtual ~VoiceService() = default;

    // False when the service cannot be used (its key is missing, say).
    virtual bool init(const std::string& appKey, const std::string& package) = 0;
    virtual void login(const std::string& userId) = 0;
    virtual void logout() = 0;
    // Drops every clip recorded or downloaded so far.
    virtual void clearAudios() = 0;
    virtual void startTalk() = 0;
    // cancel: the recording is dropped, nothing is stored.
    virtual void stopTalk(bool cancel) = 0;
    virtual void downloadMedia(const std::string& url) = 0;
    virtual void playMessage(const std::string& path) = 0;
    virtual void stopPlayMessage() = 0;

    // One delegate per kind; registering again replaces it.
    void registerDelegate(VoiceEventKind kind, Delegate fn) { delegates_[static_cast<int>(kind)] = std::move(fn); }
    void clearDelegates() { delegates_ = {}; }
    // Advances the backend, then delivers the queued events in order. A
    // delegate may call the service; what that queues waits for the next poll.
    void poll();

protected:
    virtual void advance() {}
    void emit(VoiceEvent e) { queue_.push_back(std::move(e)); }

private:
    std::array<Delegate, kVoiceEventKinds> delegates_{};
    std::vector<VoiceEvent> queue_;
};

// No voice service on this system: every call is ignored and init fails.
class NullVoiceService final : public VoiceService {
public:
    bool init(const std::string&, const std::string&) override { return false; }
    void login(const std::string&) override {}
    void logout() override {}
    void clearAudios() override {}
    void startTalk() override {}
    void stopTalk(bool) override {}
    void downloadMedia(const std::string&) override {}
    void playMessage(const std::string&) override {}
    void stopPlayMessage() override {}
};

// For tests: records every call ("login 42", "stopTalk false", ...) and
// delivers only the events the test emits.
class ScriptedVoiceService final : public VoiceService {
public:
    bool init(const std::string& appKey, const std::string& package) override;
    void login(const std::string& userId) override { calls_.push_back("login " + userId); }
    void logout() override { calls_.push_back("logout"); }
    void clearAudios() override { calls_.push_back("clearAudios"); }
    void startTalk() override { calls_.push_back("startTalk"); }
    void stopTalk(bool cancel) override { calls_.push_back(cancel ? "stopTalk true" : "stopTalk false"); }
    void downloadMedia(const std::string& url) override { calls_.push_back("downloadMedia " + url); }
    void playMessage(const std::string& path) override { calls_.push_back("playMessage " + path); }
    void stopPlayMessage() override { calls_.push_back("stopPlayMessage"); }

    // Queued for the next poll, as a backend would.
    void send(VoiceEvent e) { emit(std::move(e)); }
    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

}  // namespace engine
