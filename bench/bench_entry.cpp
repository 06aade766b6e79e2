// Game entry's client time: from the login button to the first fight request,
// the whole client on the real backends against the local server in this
// process. Only the frames count (the time around each tick); the waits for
// the server's answers between frames do not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "src/Client.h"
#include "src/Main.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "tests/e2e/Scene.h"
#include "tools/localserver/LocalServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs a real client and engine against the local server and drives them from outside, by frames
// and simulated touches. The constructor seeds a remembered account and starts the game;
// runUntil() then ticks until a condition holds, and tap() uses it to wait for a node before
// pressing it. The benchmark first brings up the login screen untimed, then passes one `busy`
// total through the login tap and the wait for the fight request, and reports that total as the
// iteration's time.
class Session {
public:
    Session(const std::string& port, const fs::path& writable) {
        engine::EngineServices services;
        services.clock = std::make_unique<engine::RealClock>();
        services.store = engine::SqliteKeyValueStore::open(writable / "store.sqlite");
        services.http = std::make_unique<engine::CurlHttpClient>();
        services.audio = std::make_unique<engine::NullAudio>();
        services.native = std::make_unique<engine::ScriptedNativeBridge>(engine::TargetPlatform::Linux);
        services.credentials = std::make_unique<engine::MemoryCredentialStore>();
        // The account must be in place before the services move into the engine and the client
        // starts, since the login screen is expected to come up with it.
        services.store->setStringForKey("login_name", "solo");
        services.credentials->put("local", "password", "any-password");
        engine::EngineOptions eo = bench::engineOptions();
        eo.writableDir = writable;
        engine_ = std::make_unique<engine::Engine>(std::move(eo), std::move(services));
        game::Settings s;
        s.serverUrl_dev_dn = s.serverUrl_rel_dn = s.serverUrl_dev_en = s.serverUrl_rel_en = s.serverUrl_rel =
            "http://127.0.0.1:" + port + "/config";
        client_ = std::make_unique<game::Client>(*engine_, s);
        game::start(*client_);
    }
    ~Session() {
        // The client was built on a reference to the engine, so it has to go first.
        client_.reset();
        engine_.reset();
    }

    // Runs frames until done() holds; the frames' time is added to `busy`.
    bool runUntil(const std::function<bool()>& done, Clock::duration* busy = nullptr) {
        // The limit is 20 seconds of wall time for each call. done() is tested before the limit
        // and before any tick, so a condition that already holds returns true and adds nothing to
        // `busy`.
        const auto end = Clock::now() + std::chrono::seconds(20);
        auto last = Clock::now();
        while (!done()) {
            if (Clock::now() > end) return false;
            // The pause gives the server time to answer, and lies outside the span that `busy`
            // takes.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto before = Clock::now();
            engine_->tick(std::chrono::duration<float>(before - last).count());
            last = Clock::now();
            if (busy) *busy += last - before;
        }
        return true;
    }

    engine::NodePtr find(const std::string& name) { return e2e::findShown(*engine_, name); }

    // Fails only if the node does not show within the limit of runUntil(); the frames spent
    // waiting for it count as busy too.
    bool tap(const std::string& name, Clock::duration* busy = nullptr) {
        if (!runUntil([&] { return find(name) != nullptr; }, busy)) return false;
        auto n = find(name);
        engine::Size s = n->getContentSize();
        // The touch goes to the node's centre: for a size of 120 by 50 that is (60, 25) in its own
        // space, then turned into world coordinates.
        engine::Vec2 p = n->convertToWorldSpace({s.width / 2, s.height / 2});
        const auto before = Clock::now();
        // Press and release each get a frame of their own, so the engine sees them as two separate
        // steps.
        engine_->touches().touchBegan(1, p);
        engine_->tick(1.0f / 60);
        engine_->touches().touchEnded(1, p);
        engine_->tick(1.0f / 60);
        if (busy) *busy += Clock::now() - before;
        return true;
    }

    game::Client& client() { return *client_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<game::Client> client_;
};

// Polled before every frame through runUntil(), so it may be asked many times before the request
// is in the server's log.
bool fightAsked(const localserver::LocalServer& server) {
    for (const auto& c : server.receivedCommands())
        if (c.func == "pve") return true;
    return false;
}

void BM_GameEntryClientTime(benchmark::State& state) {
    auto previous = engine::setLogSink([](std::string_view) {});
    // The process id keeps two runs of the program at the same time out of each other's files.
    const fs::path root = fs::temp_directory_path() / ("bench-entry-" + std::to_string(::getpid()));
    int run = 0;
    for (auto _ : state) {
        // A fresh server per run: its request log tells this run's first fight.
        localserver::Options so;
        so.dataDir = localserver::defaultDataDir();
        localserver::LocalServer server(so);
        server.start();
        // Each run gets its own directory, so no run opens the store that an earlier one wrote.
        const fs::path writable = root / std::to_string(run++);
        fs::create_directories(writable);
        // Declared after the server, so it is destroyed first: the client and engine are gone
        // before the server they talk to.
        Session session(std::to_string(server.httpPort()), writable);
        // Up to the login screen with the remembered account accepted and the notice closed.
        bool ready =
            session.runUntil([&] { return !session.client().loginUI().loginUid.empty(); }) && session.tap("btn_close");
        if (!ready) {
            state.SkipWithError("the login screen did not come up");
            break;
        }
        Clock::duration busy{};
        if (!session.tap("login_button", &busy) || !session.runUntil([&] { return fightAsked(server); }, &busy)) {
            state.SkipWithError("no fight was asked for");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(busy).count());
        if (session.client().gameUI().getCurUIName() != "mainUI") state.SkipWithError("not on the main page");
    }
    // The failures above leave the loop with break rather than return, so the directory is still
    // removed and the log sink put back.
    fs::remove_all(root);
    engine::setLogSink(std::move(previous));
}

BENCHMARK(BM_GameEntryClientTime)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
