#pragma once
// One game server of the server configuration, and the configuration's own
// record of the recent servers and server groups.

#include <nlohmann/json.hpp>
#include <string>

namespace game {

struct ServerRecord {
    long long index = 0;  // server id
    std::string name;
    long long state = 0;
    std::string url;         // command address
    std::string chatserver;  // "host:port"

    // A missing or non-numeric index reads as 0, which names no server.
    static ServerRecord from(const nlohmann::json& v);
};

}  // namespace game
