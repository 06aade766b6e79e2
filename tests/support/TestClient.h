#pragma once
// Drives a whole client as a player would, headless and on a manual clock:
// time, taps by widget name, what labels show, a scripted server and what it
// received, the key-value store, sounds played and native calls made.

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Audio.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/VoiceService.h"
#include "engine/storage/KeyValueStore.h"
#include "src/Client.h"
#include "src/Settings.h"

namespace testing_support {

using json = nlohmann::json;

// One request the scripted server received.
struct ReceivedRequest {
    std::string method;
    std::string url;
    std::string path;  // url without the query
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> form;  // decoded form body
    std::vector<std::string> formOrder;       // field names as they came
    std::string body;
    std::string func;  // form func, or query func
    json param;        // the decoded `param` field, or null
};

// The scripted server behind the fake HTTP client. Replies are queued per
// function name (game commands) or per query function (configuration
// endpoint); the last queued reply of a function repeats.
class ScriptedServer {
public:
    explicit ScriptedServer(engine::FakeHttpClient& http);

    // Answers the game command `func` with this envelope text.
    void reply(const std::string& func, const json& envelope);
    // Drops the replies queued for `func` (a repeating last one too), then queues this one.
    void replyOnly(const std::string& func, const json& envelope);
    void replyText(const std::string& func, std::string body);
    // replyOnly with a body as it stands (a configuration query's answer).
    void replyOnlyText(const std::string& func, std::string body);
    // Drops what is queued for `func`: this envelope answers from now on.
    void replace(const std::string& func, const json& envelope);
    // Answers by the `func` of the query string (configuration endpoint).
    void replyQuery(const std::string& func, const json& body);
    void replyQueryText(const std::string& func, std::string body);
    // Answers a GET of this URL (downloads) with raw bytes.
    void replyGet(const std::string& url, std::string bytes);
    // Makes `func` fail at the transport level.
    void failFunc(const std::string& func);
    // Leaves replies of `func` pending until release(func).
    void hold(const std::string& func);
    void release(const std::string& func);

    std::vector<ReceivedRequest> received() const;
    std::vector<ReceivedRequest> received(const std::string& func) const;
    engine::FakeHttpClient& http() { return http_; }

private:
    struct Answer {
        bool fail = false;
        std::string body;
    };
    std::optional<engine::HttpResponse> answer(const engine::FakeHttpClient::Request& r);

    engine::FakeHttpClient& http_;
    std::map<std::string, std::vector<Answer>> byFunc_;
    std::map<std::string, std::string> gets_;
    std::map<std::string, bool> held_;
};

struct TestClientOptions {
    engine::Size winSize{640, 960};
    engine::TargetPlatform platform = engine::TargetPlatform::Linux;
    // Builds the client and runs its start-up.
    bool start = true;
    // Runs frames until the updater has asked for the configuration.
    game::Settings settings = defaultSettings();
    // The packaged files.
    std::filesystem::path resourceRoot = IDLE_RESOURCE_ROOT;
    // A system without a credential store: every put and get fails.
    bool noCredentialStore = false;
    // The client's TCP sockets (default: real ones, for loopback servers).
    engine::TcpSocketFactory sockets = {};
    static game::Settings defaultSettings();
};

class TestClient {
public:
    explicit TestClient(TestClientOptions options = {});
    ~TestClient();

    engine::Engine& engine() { return *engine_; }
    game::Client& client() { return *client_; }
    ScriptedServer& server() { return *server_; }
    engine::KeyValueStore& store() { return engine_->store(); }
    engine::RecordingAudio& audio() { return *audio_; }
    engine::ScriptedVoiceService& voice() { return *voice_; }
    engine::ScriptedNativeBridge& native() { return *native_; }
    engine::ManualClock& clock() { return *clock_; }
    const std::filesystem::path& writableDir() const { return writable_; }

    // Builds the client (and runs its start-up) when options.start was false.
    void startClient();
    // Runs frames of 1/60 s on the manual clock; a restart the client asked
    // for happens between frames, as in the desktop program.
    void advance(double seconds);
    void frame(float dt = 1.0f / 60);

    // The front-most visible widget with this name under the running scene, or null.
    engine::NodePtr find(const std::string& name) const;
    // A touch that begins and ends on the named widget. Fails the test when it is missing.
    void tap(const std::string& name);
    // A touch at a window point.
    void tapAt(engine::Vec2 windowPoint);
    // The text of a label, button title, text field or rich text; nullopt when missing.
    std::optional<std::string> text(const std::string& name) const;
    bool visible(const std::string& name) const;

    // Log lines written while the client ran.
    const std::vector<std::string>& log() const { return log_; }
    bool logged(const std::string& fragment) const;

    // The live test client whose running scene holds the node, or null.
    static TestClient* showing(const engine::Node& node);

private:
    TestClientOptions options_;
    std::filesystem::path writable_;
    engine::ManualClock* clock_ = nullptr;
    engine::FakeHttpClient* http_ = nullptr;
    engine::RecordingAudio* audio_ = nullptr;
    engine::ScriptedVoiceService* voice_ = nullptr;
    engine::ScriptedNativeBridge* native_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ScriptedServer> server_;
    std::unique_ptr<game::Client> client_;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
};

}  // namespace testing_support
