/*
 * Assembles the engine from its options and services and runs it frame by frame. The constructor
 * fills empty service slots with defaults, then builds the file lookup and the font, asset and
 * layout caches that read through it. After that, tick() carries a frame from the hooks through
 * touches and polled services to the director.
 */
#include "engine/Engine.h"

#include <utility>

#include "engine/ui/TextField.h"

namespace engine {

Engine::Engine(EngineOptions options, EngineServices services)
    : options_(std::move(options)), services_(std::move(services)) {
    if (!services_.clock) services_.clock = std::make_unique<RealClock>();
    if (!services_.store) services_.store = std::make_unique<MemoryKeyValueStore>();
    if (!services_.audio) services_.audio = std::make_unique<NullAudio>();
    if (!services_.credentials) services_.credentials = std::make_unique<MemoryCredentialStore>();
    if (!services_.voice) services_.voice = std::make_unique<NullVoiceService>();
    if (!services_.http) services_.http = std::make_unique<NoHttpClient>();
    director_.setWinSize(Director::pointsFor(options_.winSize));
    files_ = std::make_unique<FileUtils>(options_.resourceRoot, options_.writableDir);
    // These lambdas keep a pointer to this engine and go through files_, so files_ is created
    // first. The engine cannot be copied, which keeps the captured pointer valid for as long as
    // the caches live.
    auto resolve = [this](const std::string& name) { return files_->fullPathForFilename(name); };
    auto read = [this](const std::string& name) { return files_->getStringFromFile(name); };
    fonts_ = std::make_unique<ui::FontCache>(resolve);
    assets_ = std::make_unique<ui::Assets>(resolve);
    auto fallback = [this](const std::string& name, const std::string& why) { return files_->fallbackFor(name, why); };
    layouts_ = std::make_unique<ui::LayoutLoader>(read, fallback);
    touches_ = std::make_unique<ui::TouchDispatcher>();
}

Engine::~Engine() = default;

std::unique_ptr<TcpSocket> Engine::newSocket() {
    if (services_.sockets) return services_.sockets();
    return std::make_unique<PosixTcpSocket>();
}

// A hook must not add another hook to the list being walked: push_back may reallocate the vector
// under the loop.
void Engine::tick(float dt) {
    scheduler().beginFrame();
    for (auto& hook : before_) hook(dt);
    if (auto scene = director_.getRunningScene()) touches_->dispatch(*scene);
    services_.http->poll();
    services_.voice->poll();
    director_.update(dt);
    for (auto& hook : after_) hook(dt);
}

void Engine::resetForNewClient() {
    ui::ime::detach();
    touches_->reset();
    purgeCaches();
}

void Engine::purgeCaches() {
    layouts_->purgeCache();
    assets_->purge();
}

}  // namespace engine
