#pragma once
// The engine: owns the director, the frame loop and every platform service.
// It outlives any game client built on it, so a client can be dropped and
// built anew (a soft restart) while the window, store and sockets stay.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/TcpSocket.h"
#include "engine/platform/Audio.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/VoiceService.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TouchDispatcher.h"

namespace engine {

// A frame hook runs once a frame after input, before timers (the desktop
// program pumps its window there) or after drawing.
using FrameHook = std::function<void(float dt)>;

struct EngineServices {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<NativeBridge> native;
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<VoiceService> voice;  // polled every frame after HTTP
    TcpSocketFactory sockets;
};

struct EngineOptions {
    std::filesystem::path resourceRoot;  // the packaged files
    std::filesystem::path writableDir;   // the app's own writable directory
    Size winSize = Director::kDesignSize;  // the window's; the director's is Director::pointsFor it
};

class Engine {
public:
    Engine(EngineOptions options, EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Director& director() { return director_; }
    FrameScheduler& scheduler() { return director_.scheduler(); }
    ActionManager& actions() { return director_.actionManager(); }
    ui::TouchDispatcher& touches() { return *touches_; }
    ui::LayoutLoader& layouts() { return *layouts_; }
    ui::FontCache& fonts() { return *fonts_; }
    ui::Assets& assets() { return *assets_; }
    FileUtils& files() { return *files_; }
    Clock& clock() { return *services_.clock; }
    const Clock& clock() const { return *services_.clock; }
    KeyValueStore& store() { return *services_.store; }
    HttpClient& http() { return *services_.http; }
    Audio& audio() { return *services_.audio; }
    NativeBridge& native() { return *services_.native; }
    CredentialStore& credentials() { return *services_.credentials; }
    VoiceService& voice() { return *services_.voice; }
    std::unique_ptr<TcpSocket> newSocket();

    // One frame: input, HTTP transfers, timers, actions, then the after-frame hooks (drawing).
    void tick(float dt);
    void addBeforeFrame(FrameHook hook) { before_.push_back(std::move(hook)); }
    void addAfterFrame(FrameHook hook) { after_.push_back(std::move(hook)); }

    // Asks the main loop to end (the app closes).
    void end() { director_.end(); }
    bool isEnded() const { return director_.isEnded(); }

    // Drops cached layouts and textures, so that files replaced on disk are read again.
    void purgeCaches();
    // Called just before a client is dropped for a new one: the keyboard focus
    // is released while its owner still exists, and no touch or cached file of
    // the old client carries over.
    void resetForNewClient();

    const EngineOptions& options() const { return options_; }

private:
    EngineOptions options_;
    EngineServices services_;
    Director director_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<ui::FontCache> fonts_;
    std::unique_ptr<ui::Assets> assets_;
    std::unique_ptr<ui::LayoutLoader> layouts_;
    std::unique_ptr<ui::TouchDispatcher> touches_;
    std::vector<FrameHook> before_;
    std::vector<FrameHook> after_;
};

}  // namespace engine
