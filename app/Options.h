#pragma once
// Command line of the desktop program.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string serverConfig;        // server-configuration endpoint overriding the settings
    std::filesystem::path settings;  // empty: IDLE_SETTINGS or settings.json of the resources
    int windowWidth = 640;
    int windowHeight = 960;
    bool headless = false;
    double seconds = 0;                // 0: until the window closes or the game ends
    std::filesystem::path screenshot;  // written when the run ends
    std::filesystem::path writable;    // empty: the default below
    bool traceStartup = false;
    std::filesystem::path drive;     // a script of player actions (app/Drive.h)
    std::filesystem::path voiceWav;  // recorded in place of the microphone
};

struct ParsedOptions {
    Options options;
    bool help = false;
    std::string error;  // non-empty when the command line is wrong
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usage();
// $XDG_DATA_HOME/idleclient, else ~/.local/share/idleclient.
std::filesystem::path defaultWritableDir();

}  // namespace app
