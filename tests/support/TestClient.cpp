/*
 * Runs a game client headless against fake engine services, so that a test can move time, tap
 * widgets and inspect what was sent. The TestClient constructor builds the fakes, hands them to
 * the engine, hooks a ScriptedServer onto the fake HTTP client and, if asked, starts the game
 * client. Each request passes through decode, which finds its function name, and answer then picks
 * the queued reply. Time moves only through frame, which advances the clock, ticks the engine and
 * carries out a restart. The log sink and the list of live clients are shared by the whole
 * process.
 */
#include "tests/support/TestClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "engine/core/Log.h"
#include "engine/net/UrlEncode.h"
#include "engine/platform/CredentialStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "src/Main.h"
#include "tests/support/Fixtures.h"

namespace testing_support {

namespace {

// emplace keeps the first value of a repeated key: "a=1&a=2" gives a = "1". formOrder in decode
// still lists both.
std::map<std::string, std::string> toMap(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::map<std::string, std::string> m;
    for (const auto& [k, v] : pairs) m.emplace(k, v);
    return m;
}

ReceivedRequest decode(const engine::FakeHttpClient::Request& r) {
    ReceivedRequest out;
    out.method = r.method;
    out.url = r.url;
    out.body = r.body;
    auto q = r.url.find('?');
    // Without a '?' q is npos, and substr(0, npos) takes the whole URL.
    out.path = r.url.substr(0, q);
    if (q != std::string::npos) out.query = toMap(engine::parseFormBody(r.url.substr(q + 1)));
    if (r.method == "POST" && !r.body.empty()) {
        auto fields = engine::parseFormBody(r.body);
        out.form = toMap(fields);
        for (const auto& [k, v] : fields) out.formOrder.push_back(k);
    }
    // The form's func wins over the query's; with neither, func stays empty.
    if (auto it = out.form.find("func"); it != out.form.end())
        out.func = it->second;
    else if (auto qt = out.query.find("func"); qt != out.query.end())
        out.func = qt->second;
    if (auto it = out.form.find("param"); it != out.form.end()) {
        // Parsing with exceptions off returns a discarded value for malformed text, which becomes
        // null here, so a bad param never throws.
        out.param = json::parse(it->second, nullptr, false);
        if (out.param.is_discarded()) out.param = nullptr;
    }
    return out;
}

// The process id keeps parallel test processes apart and the counter keeps clients within one
// process apart. A directory left behind under the same name is emptied first.
std::filesystem::path makeTempDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("idle-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

// --- ScriptedServer

ScriptedServer::ScriptedServer(engine::FakeHttpClient& http) : http_(http) {
    // The handler holds a bare this, so requests may reach it only while this server is alive and
    // at the same address.
    http_.setHandler([this](const engine::FakeHttpClient::Request& r) { return answer(r); });
}

void ScriptedServer::reply(const std::string& func, const json& envelope) { replyText(func, envelope.dump()); }
void ScriptedServer::replyOnly(const std::string& func, const json& envelope) { replyOnlyText(func, envelope.dump()); }
void ScriptedServer::replyOnlyText(const std::string& func, std::string body) {
    byFunc_[func].clear();
    replyText(func, std::move(body));
}
void ScriptedServer::replyText(const std::string& func, std::string body) {
    byFunc_[func].push_back({false, std::move(body)});
}
void ScriptedServer::replace(const std::string& func, const json& envelope) {
    byFunc_[func].clear();
    reply(func, envelope);
}
void ScriptedServer::replyQuery(const std::string& func, const json& body) { replyText(func, body.dump()); }
void ScriptedServer::replyQueryText(const std::string& func, std::string body) { replyText(func, std::move(body)); }
void ScriptedServer::replyGet(const std::string& url, std::string bytes) { gets_[url] = std::move(bytes); }
// A failure takes its turn in the same queue as replies: failFunc then reply gives one refused
// request, then answers. Queued last, it repeats.
void ScriptedServer::failFunc(const std::string& func) { byFunc_[func].push_back({true, {}}); }
void ScriptedServer::hold(const std::string& func) { held_[func] = true; }
void ScriptedServer::release(const std::string& func) { held_[func] = false; }

// A GET is matched by its full URL, query included, and ignores queues and holds; an unknown URL
// fails at once instead of waiting.
std::optional<engine::HttpResponse> ScriptedServer::answer(const engine::FakeHttpClient::Request& r) {
    if (r.method == "GET") {
        auto it = gets_.find(r.url);
        if (it == gets_.end()) return engine::HttpResponse{false, 0, {}, "not found"};
        return engine::HttpResponse{true, 200, it->second, {}};
    }
    ReceivedRequest d = decode(r);
    // Checked before the queue is touched, so a held request uses up no reply.
    if (held_[d.func]) return std::nullopt;
    auto it = byFunc_.find(d.func);
    if (it == byFunc_.end() || it->second.empty()) return std::nullopt;  // stays pending
    // Copied because the erase below destroys the front element. With A and B queued, three
    // requests get A, B and B, as the last one is never erased.
    Answer a = it->second.front();
    if (it->second.size() > 1) it->second.erase(it->second.begin());
    if (a.fail) return engine::HttpResponse{false, 0, {}, "connection refused"};
    return engine::HttpResponse{true, 200, a.body, {}};
}

std::vector<ReceivedRequest> ScriptedServer::received() const {
    std::vector<ReceivedRequest> out;
    for (const auto& r : http_.requests()) out.push_back(decode(r));
    return out;
}

std::vector<ReceivedRequest> ScriptedServer::received(const std::string& func) const {
    std::vector<ReceivedRequest> out;
    // received() builds a fresh vector that lives until the loop ends, so its elements can be
    // moved out.
    for (auto& r : received())
        if (r.func == func) out.push_back(std::move(r));
    return out;
}

// --- TestClient

game::Settings TestClientOptions::defaultSettings() {
    // Every address is different, so a recorded URL shows which setting the client used.
    game::Settings s;
    s.serverUrl_dev_dn = "http://config.test/dev_dn";
    s.serverUrl_rel_dn = "http://config.test/rel_dn";
    s.serverUrl_dev_en = "http://config.test/dev_en";
    s.serverUrl_rel_en = "http://config.test/rel_en";
    s.serverUrl_rel = "http://config.test/rel";
    s.customerServiceUrl = "http://support.test/ticket";
    s.forumUrl = "http://forum.test/";
    return s;
}

namespace {

class RefusingCredentialStore final : public engine::CredentialStore {
public:
    bool put(const std::string&, const std::string&, const std::string&) override { return false; }
    std::optional<std::string> get(const std::string&, const std::string&) override { return std::nullopt; }
    bool remove(const std::string&, const std::string&) override { return true; }
};

// Every TestClient alive, so that a reader given only a node finds the engine that draws it.
std::vector<TestClient*>& liveClients() {
    static std::vector<TestClient*> all;
    return all;
}

}  // namespace

// Climbs to the root and compares it with each running scene, so a detached node gives null.
// engine_ is tested because a client joins the list before its engine exists.
TestClient* TestClient::showing(const engine::Node& node) {
    const engine::Node* top = &node;
    while (top->getParent()) top = top->getParent();
    for (TestClient* tc : liveClients())
        if (tc->engine_ && tc->engine_->director().getRunningScene().get() == top) return tc;
    return nullptr;
}

TestClient::TestClient(TestClientOptions options) : options_(std::move(options)), writable_(makeTempDir()) {
    liveClients().push_back(this);
    // Installed before the engine is built, to catch its construction lines too. Since the earlier
    // sink is put back on destruction, overlapping clients must be destroyed in reverse order of
    // creation.
    previousSink_ = engine::setLogSink([this](std::string_view line) { log_.emplace_back(line); });

    engine::EngineServices services;
    auto clock = std::make_unique<engine::ManualClock>();
    auto http = std::make_unique<engine::FakeHttpClient>();
    auto audio = std::make_unique<engine::RecordingAudio>();
    auto native = std::make_unique<engine::ScriptedNativeBridge>(options_.platform);
    auto voice = std::make_unique<engine::ScriptedVoiceService>();
    // Raw pointers are taken before the moves below, which empty the unique_ptrs but leave the
    // objects where they are.
    voice_ = voice.get();
    clock_ = clock.get();
    http_ = http.get();
    audio_ = audio.get();
    native_ = native.get();
    services.clock = std::move(clock);
    services.store = std::make_unique<engine::MemoryKeyValueStore>();
    services.http = std::move(http);
    services.audio = std::move(audio);
    services.native = std::move(native);
    services.voice = std::move(voice);
    services.sockets = options_.sockets;
    if (options_.noCredentialStore)
        services.credentials = std::make_unique<RefusingCredentialStore>();
    else
        services.credentials = std::make_unique<engine::MemoryCredentialStore>();

    engine::EngineOptions eo;
    eo.resourceRoot = options_.resourceRoot;
    eo.writableDir = writable_;
    eo.winSize = options_.winSize;
    engine_ = std::make_unique<engine::Engine>(std::move(eo), std::move(services));
    server_ = std::make_unique<ScriptedServer>(*http_);
    // With start false, a test can queue replies before calling startClient, ahead of the client's
    // first request.
    if (options_.start) startClient();
}

// The client refers to the engine and the server to its HTTP fake, so both go before the engine.
// The sink is restored after them, so teardown lines still reach log_. The error_code overload
// keeps a failed directory removal from throwing out of the destructor.
TestClient::~TestClient() {
    std::erase(liveClients(), this);
    client_.reset();
    server_.reset();
    engine_.reset();
    engine::setLogSink(std::move(previousSink_));
    std::error_code ec;
    std::filesystem::remove_all(writable_, ec);
}

void TestClient::startClient() {
    client_ = std::make_unique<game::Client>(*engine_, options_.settings);
    game::start(*client_);
}

void TestClient::frame(float dt) {
    clock_->advance(dt);
    engine_->tick(dt);
    // Checked after the tick, so the client is not destroyed while its own code may be running.
    if (client_ && client_->restartRequested()) {
        engine_->resetForNewClient();
        // Ends the old client first; assigning the new one in startClient would otherwise
        // construct it while the old one still lived.
        client_.reset();
        startClient();
    }
}

void TestClient::advance(double seconds) {
    constexpr double kFrame = 1.0 / 60;
    // Whole frames, so that a test of n seconds sees exactly n * 60 frames.
    long frames = std::lround(seconds / kFrame);
    // Even advance(0) runs one frame; advance(0.5) runs 30.
    if (frames < 1) frames = 1;
    for (long i = 0; i < frames; ++i) frame(static_cast<float>(kFrame));
}

namespace {
// A node that is itself visible still counts as hidden under a hidden ancestor.
bool chainVisible(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Lists a parent before its children and goes on below a match; the starting node itself is not
// tested.
void collect(const engine::NodePtr& n, const std::string& name, std::vector<engine::NodePtr>& out) {
    for (const auto& c : n->getChildren()) {
        if (c->getName() == name) out.push_back(c);
        collect(c, name, out);
    }
}
}  // namespace

engine::NodePtr TestClient::find(const std::string& name) const {
    auto scene = engine_->director().getRunningScene();
    if (!scene) return nullptr;
    std::vector<engine::NodePtr> all;
    collect(scene, name, all);
    // Front-most: the last one drawn.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (chainVisible(it->get())) return *it;
    return nullptr;
}

// Begin and end fall in separate frames, so the engine ticks while the finger is down; a tap costs
// 1/30 s of clock time.
void TestClient::tapAt(engine::Vec2 p) {
    engine_->touches().touchBegan(1, p);
    frame();
    engine_->touches().touchEnded(1, p);
    frame();
}

void TestClient::tap(const std::string& name) {
    auto n = find(name);
    // A failed ASSERT returns from this function only; the caller's test goes on, marked as
    // failed.
    ASSERT_TRUE(n) << "no visible widget named " << name;
    engine::Size s = n->getContentSize();
    tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
}

std::optional<std::string> TestClient::text(const std::string& name) const {
    auto n = find(name);
    if (!n) {
        auto scene = engine_->director().getRunningScene();
        // This fallback skips the visibility check, so text can return a hidden label's content
        // while visible is false for the same name.
        n = scene ? scene->getChildByName(name) : nullptr;
    }
    if (!n) return std::nullopt;
    if (std::dynamic_pointer_cast<engine::ui::Text>(n) || std::dynamic_pointer_cast<engine::ui::Button>(n) ||
        std::dynamic_pointer_cast<engine::ui::TextField>(n) || std::dynamic_pointer_cast<engine::ui::RichText>(n))
        return plainText(n);
    return std::nullopt;
}

bool TestClient::visible(const std::string& name) const { return find(name) != nullptr; }

// The fragment must lie within a single log line, and case matters.
bool TestClient::logged(const std::string& fragment) const {
    for (const auto& l : log_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace testing_support
