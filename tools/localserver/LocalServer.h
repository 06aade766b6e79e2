#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/localserver/ChatServer.h"
#include "tools/localserver/GameCommand.h"
#include "tools/localserver/Options.h"

namespace localserver {

// The stand-in game server: the server-configuration endpoint, the game
// command endpoint, the updater's files (HTTP) and the chat port (TCP), all on
// 127.0.0.1, answering from the data directory. Serves on its own threads.
class LocalServer {
public:
    explicit LocalServer(Options options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Checks the data, builds the update packages, binds both ports and starts
    // serving; writes the port file last. Throws std::runtime_error on failure.
    void start();
    // Stops both servers and waits for their threads; safe to call twice.
    void stop();

    int httpPort() const;
    int chatPort() const;
    // Base address advertised in server records ("{{HOST}}").
    std::string hostUrl() const;

    // Game commands accepted so far, in arrival order (uidkey included: this
    // record never leaves the process).
    std::vector<GameCommand> receivedCommands() const;
    std::vector<ChatPacket> receivedChatPackets() const;
    // Drops every chat connection (SIGUSR1 does it by hand).
    void dropChatConnections();
    // Sends the next chat announcement now (SIGUSR2 by hand).
    void announceChat();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Replaces every occurrence of each placeholder inside the string values of
// `value`, recursively.
void substitutePlaceholders(nlohmann::json& value,
                            const std::vector<std::pair<std::string, std::string>>& placeholders);

}  // namespace localserver
