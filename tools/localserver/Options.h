#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace localserver {

struct Options {
    int httpPort = 0;                      // 0 picks a free port
    int chatPort = 0;                      // 0 picks a free port
    std::filesystem::path dataDir;         // empty: defaultDataDir()
    std::filesystem::path portFile;        // written once both ports listen
    std::string hostUrl;                   // empty: http://127.0.0.1:<httpPort>
    bool offerUpdate = false;              // answer serverlist from serverlist-update.json
    std::filesystem::path requestLogFile;  // one JSON line per game command
};

// tools/localserver/data of the source tree this program was built from, or
// of the current directory when the build's tree has moved.
std::filesystem::path defaultDataDir();

struct ParsedArguments {
    Options options;
    bool help = false;
    std::string error;  // non-empty when the arguments are wrong
};

// Parses the command line (without the program name).
ParsedArguments parseArguments(const std::vector<std::string>& args);

std::string usage();

}  // namespace localserver
