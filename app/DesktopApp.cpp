#include "app/DesktopApp.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HttpVoiceService.h"
#include "engine/render/Screenshot.h"
#include "engine/sdl/DesktopNativeBridge.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlVoiceCapture.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/TextField.h"
#include "src/Main.h"
#include "src/UI/LoginUI.h"

namespace app {
namespace {

constexpr double kFrame = 1.0 / 60;
// Nothing animates: wake this often anyway (timers wake on time, input and sockets at once).
constexpr double kIdleWait = 0.1;
// Frames keep the full rate this long after the last input.
constexpr double kInputGrace = 0.5;
// A frame longer than this (a stall, a debugger) counts as this long.
constexpr double kMaxFrame = 0.5;
// Frames run back to back for zero-delay work at most this many times in a row.
constexpr int kMaxImmediateFrames = 4;

volatile std::sig_atomic_t stopRequested = 0;

}  // namespace

void requestStop() { stopRequested = 1; }

std::filesystem::path resourceRoot() {
    std::filesystem::path root = IDLE_RESOURCE_ROOT;
    std::error_code ec;
    if (!std::filesystem::is_directory(root / "res", ec)) root = std::filesystem::current_path(ec);
    return root;
}

game::Settings loadSettings(const Options& options, const std::filesystem::path& resourceRoot) {
    std::filesystem::path file =
        options.settings.empty() ? game::Settings::defaultFile(resourceRoot) : options.settings;
    game::Settings s = game::Settings::load(file);
    if (!options.serverConfig.empty()) {
        // Every channel's endpoint, so the choice of test or release endpoint cannot miss it.
        s.serverUrl_dev_dn = s.serverUrl_rel_dn = options.serverConfig;
        s.serverUrl_dev_en = s.serverUrl_rel_en = options.serverConfig;
        s.serverUrl_rel = options.serverConfig;
    }
    return s;
}

DesktopApp::DesktopApp(Options options, game::Settings settings, StartupTrace& trace)
    : options_(std::move(options)), settings_(std::move(settings)), trace_(trace) {
    std::filesystem::path root = resourceRoot();
    std::error_code ec;
    std::filesystem::path writable = options_.writable.empty() ? defaultWritableDir() : options_.writable;
    std::filesystem::create_directories(writable, ec);
    if (ec) engine::logLine(fmt::format("writable directory {}: {}", writable.string(), ec.message()));
    engine::logLine(fmt::format("resources: {}  writable: {}", root.string(), writable.string()));

    engine::EngineOptions eo;
    eo.resourceRoot = root;
    eo.writableDir = writable;
    eo.winSize = {static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)};

    engine::EngineServices services;
    services.clock = std::make_unique<engine::RealClock>();
    services.store = engine::SqliteKeyValueStore::open(writable / "store.sqlite");
    services.http = std::make_unique<engine::CurlHttpClient>();
    services.native = std::make_unique<engine::DesktopNativeBridge>();
    auto secrets = std::make_unique<engine::SecretServiceCredentialStore>("idleclient.Account");
    if (secrets->available())
        services.credentials = std::move(secrets);
    else
        services.credentials = std::make_unique<engine::MemoryCredentialStore>();
    services.sockets = [] { return std::make_unique<engine::PosixTcpSocket>(); };
    // Audio needs the files, which the engine owns: it resolves through a late-bound pointer.
    auto files = std::make_shared<engine::FileUtils*>(nullptr);
    auto resolve = [files](const std::string& name) {
        return *files ? (*files)->fullPathForFilename(name) : std::string();
    };
    if (options_.headless)
        services.audio = std::make_unique<engine::NullAudio>();
    else
        services.audio = std::make_unique<engine::SdlAudio>(resolve);

    // Voice clips go through the same HTTP client and audio; the clock is the engine's.
    std::unique_ptr<engine::VoiceCapture> capture;
    if (!options_.voiceWav.empty())
        capture = std::make_unique<engine::WavFileCapture>(options_.voiceWav, *services.clock);
    else if (!options_.headless)
        capture = std::make_unique<engine::SdlVoiceCapture>();
    services.voice =
        std::make_unique<engine::HttpVoiceService>(*services.http, *services.audio, *services.clock, writable / "voice",
                                                   std::move(capture), settings_.voiceUploadUrl);

    engine_ = std::make_unique<engine::Engine>(std::move(eo), std::move(services));
    *files = &engine_->files();
    trace_.mark("engine-ready");

    if (!options_.headless) {
        engine::InputHandlers h;
        h.back = [this] {
            if (client_) game::escapeKeyPressed(*client_);
        };
        h.background = [this] {
            if (client_) game::applicationOnDeactive(*client_);
        };
        h.foreground = [this] {
            if (client_) game::applicationOnActive(*client_);
        };
        h.quit = [this] { quit_ = true; };
        h.clipboard = [this] {
            auto r = engine_->native().callStaticMethod("AppUtils", "getClipText", {}, "()S");
            return r.ok && r.value.is_string() ? r.value.get<std::string>() : std::string();
        };
        // A window too small for the design area shows it scaled down.
        const engine::Size asked{static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)};
        window_ = engine::SdlWindow::open("idleclient", engine_->director().getWinSize(), asked, resolve,
                                          engine_->fonts(), std::move(h));
        if (!window_) engine::logLine("no window: running headless");
        trace_.mark("window-open");
    }
    engine_->addBeforeFrame([this](float) {
        if (window_ && window_->pumpEvents(engine_->touches())) {
            redraw_ = true;
            lastInput_ = engine_->clock().now();
        }
    });
    engine_->addAfterFrame([this](float) { afterFrame(); });
}

DesktopApp::~DesktopApp() {
    // The client first: it cancels its timers and requests on the engine.
    client_.reset();
    window_.reset();
    engine_.reset();
}

void DesktopApp::startClient() {
    client_ = std::make_unique<game::Client>(*engine_, settings_);
    game::start(*client_);
}

void DesktopApp::restartClient() {
    engine::logLine("restarting the client");
    engine_->resetForNewClient();
    client_.reset();
    if (window_) window_->purge();
    redraw_ = true;
    startClient();
}

void DesktopApp::afterFrame() {
    engine::ScenePtr scene = engine_->director().getRunningScene();
    if (window_) {
        // Dirty marks: nothing drawn changed since the picture on screen, no redraw.
        if (redraw_ || engine::Node::drawRevision() != shownRevision_ || scene.get() != shownScene_) {
            window_->draw(scene.get());
            trace_.mark("first-draw");
            // Laying out rich text while drawing counts as drawn.
            shownRevision_ = engine::Node::drawRevision();
            shownScene_ = scene.get();
            redraw_ = false;
        }
    }
    if (!drewOnce_) {
        drewOnce_ = true;
        trace_.mark("first-frame");
    }
    if (client_) {
        const auto& login = client_->loginUI().ui.nativeUI;
        if (login && login->isRunning()) trace_.mark("login-screen");
    }
    if (driver_) driver_->afterFrame();
}

double DesktopApp::idleWait(double frameStart) {
    const double now = engine_->clock().now();
    const bool animating = engine_->actions().trackedNodes() > 0;
    // Zero-delay work ("on the next frame") runs at once while nothing moves:
    // the frame interval paces drawing, and there is nothing new to draw. A
    // chain of such hops longer than a few frames waits as usual.
    if (!animating && engine_->scheduler().onceDueNextFrame() && immediateFrames_ < kMaxImmediateFrames) {
        ++immediateFrames_;
        return 0;
    }
    immediateFrames_ = 0;
    // A pending request needs no frames: the wait wakes when its socket has news.
    bool busy = animating || (window_ && window_->input().touching()) || (driver_ && !driver_->finished()) ||
                (lastInput_ >= 0 && now - lastInput_ < kInputGrace);
    double wait = busy ? kFrame : kIdleWait;
    // Wake for the next timer on time, not up to kIdleWait late.
    double due = engine_->scheduler().nextDueIn();
    if (due >= 0) wait = std::min(wait, std::max(due, kFrame));
    return std::max(0.0, frameStart + wait - now);
}

std::string DesktopApp::screenshotTo(const std::filesystem::path& file) {
    engine::ScenePtr scene = engine_->director().getRunningScene();
    auto resolve = [this](const std::string& name) { return engine_->files().fullPathForFilename(name); };
    return engine::render::writeScreenshot(file, scene.get(), engine_->director().getWinSize(), resolve,
                                           engine_->fonts());
}

void DesktopApp::writeScreenshot() {
    if (options_.screenshot.empty()) return;
    std::string err = screenshotTo(options_.screenshot);
    if (err.empty())
        engine::logLine(fmt::format("screenshot: {}", options_.screenshot.string()));
    else
        engine::logLine(fmt::format("screenshot {} failed: {}", options_.screenshot.string(), err));
}

int DesktopApp::run(std::optional<DriveScript> drive) {
    engine::Clock& clock = engine_->clock();
    const double start = clock.now();
    double last = start;
    startClient();
    trace_.mark("client-started");
    if (drive) {
        DriveHost host;
        host.back = [this] {
            if (client_) game::escapeKeyPressed(*client_);
        };
        host.shot = [this](const std::filesystem::path& file) { return screenshotTo(file); };
        driver_ = std::make_unique<Driver>(std::move(*drive), *engine_, std::move(host));
    }
    while (true) {
        const double frameStart = clock.now();
        const float dt = static_cast<float>(std::clamp(frameStart - last, 0.0, kMaxFrame));
        last = frameStart;
        engine_->tick(dt);
        // A restart drops the client between frames, never inside one of its callbacks.
        if (client_ && client_->restartRequested()) restartClient();
        if (quit_ || stopRequested || engine_->isEnded() || (driver_ && driver_->finished())) break;
        double remaining = options_.seconds > 0 ? start + options_.seconds - clock.now() : 1e9;
        if (remaining <= 0) break;
        double wait = std::min(idleWait(frameStart), remaining);
        if (wait <= 0) continue;
        // Wakes early for input and for HTTP news, so a reply is handled as it arrives.
        const int ms = static_cast<int>(wait * 1000 + 0.5);
        if (window_)
            window_->waitEvent(ms, engine_->http());
        else
            engine_->http().wait(std::chrono::milliseconds(ms));
    }
    writeScreenshot();
    if (driver_ && !driver_->finished()) {
        engine::logLine("drive: the program ended before the script did");
        return 3;
    }
    return driver_ ? driver_->status().value_or(3) : 0;
}

}  // namespace app
