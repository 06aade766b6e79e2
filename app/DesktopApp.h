#pragma once
// The desktop program: an engine with the real backends, a game client on
// it, and the frame loop. With a window when there is a display, headless
// (same code, no drawing) otherwise.

#include <memory>

#include "app/Drive.h"
#include "app/Options.h"
#include "app/StartupTrace.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Assets.h"
#include "src/Client.h"
#include "src/Settings.h"

namespace app {

class DesktopApp {
public:
    DesktopApp(Options options, game::Settings settings, StartupTrace& trace);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs until the game ends, the window closes, the time is up or the
    // drive script (when given) has run; the exit status.
    int run(std::optional<DriveScript> drive = std::nullopt);

private:
    void startClient();
    void restartClient();
    void afterFrame();
    // Seconds to sleep before the next frame.
    double idleWait(double frameStart);
    void writeScreenshot();
    // Empty on success, else why it failed.
    std::string screenshotTo(const std::filesystem::path& file);

    Options options_;
    game::Settings settings_;
    StartupTrace& trace_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<game::Client> client_;
    std::unique_ptr<Driver> driver_;
    bool quit_ = false;
    bool redraw_ = true;
    bool drewOnce_ = false;
    std::uint64_t shownRevision_ = 0;  // engine::Node::drawRevision() of the picture on screen
    const engine::Node* shownScene_ = nullptr;
    double lastInput_ = -1;
    int immediateFrames_ = 0;  // frames run in a row without waiting
};

// Ends the frame loop at the next frame; safe from a signal handler.
void requestStop();

// The packaged resources: the source tree's root, else the current directory.
std::filesystem::path resourceRoot();

// Reads the settings file and applies the command line's overrides. Throws
// std::runtime_error naming the file when it is unreadable.
game::Settings loadSettings(const Options& options, const std::filesystem::path& resourceRoot);

}  // namespace app
