// The desktop program: see DesktopApp.h and `idleclient --help`.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "app/DesktopApp.h"
#include "app/Drive.h"
#include "app/Options.h"
#include "app/StartupTrace.h"

namespace {

// Ctrl+C or a kill ends the loop at the next frame, so the run ends as a closed window does.
void onSignal(int) { app::requestStop(); }

}  // namespace

int main(int argc, char** argv) {
    app::StartupTrace trace;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    app::ParsedOptions parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fputs(fmt::format("idleclient: {}\n{}", parsed.error, app::usage()).c_str(), stderr);
        return 2;
    }
    trace.setEnabled(parsed.options.traceStartup);
    std::optional<app::DriveScript> drive;
    if (!parsed.options.drive.empty()) {
        app::ParsedDrive script = app::loadDriveScript(parsed.options.drive);
        if (!script.script) {
            std::fputs(fmt::format("idleclient: {}\n", script.error).c_str(), stderr);
            return 2;
        }
        drive = std::move(script.script);
    }
    try {
        game::Settings settings = app::loadSettings(parsed.options, app::resourceRoot());
        int status;
        {
            app::DesktopApp desktop(parsed.options, std::move(settings), trace);
            status = desktop.run(std::move(drive));
        }
        // What SDL set up on the side (the session bus among others) goes too.
        SDL_Quit();
        return status;
    } catch (const std::exception& e) {
        std::fputs(fmt::format("idleclient: {}\n", e.what()).c_str(), stderr);
        return 1;
    }
}
