// localserver: the stand-in game server for development and end-to-end tests.
#include <fmt/format.h>
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "tools/localserver/LocalServer.h"
#include "tools/localserver/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    localserver::ParsedArguments parsed = localserver::parseArguments(args);
    if (!parsed.error.empty()) {
        std::fputs(fmt::format("localserver: {}\n{}", parsed.error, localserver::usage()).c_str(), stderr);
        return 2;
    }
    if (parsed.help) {
        std::fputs(localserver::usage().c_str(), stdout);
        return 0;
    }

    // Block the signals before any server thread exists, so that every thread
    // inherits the mask and only sigwait below receives them: SIGINT and
    // SIGTERM stop, SIGUSR1 drops every chat connection, SIGUSR2 sends the
    // next chat announcement.
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2}) sigaddset(&signals, s);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    localserver::LocalServer server(parsed.options);
    try {
        server.start();
    } catch (const std::exception& e) {
        localserver::logLine(e.what());
        return 1;
    }

    int received = 0;
    for (;;) {
        sigwait(&signals, &received);
        if (received == SIGUSR1) {
            server.dropChatConnections();
        } else if (received == SIGUSR2) {
            server.announceChat();
        } else {
            break;
        }
    }
    localserver::logLine(fmt::format("signal {}: stopping", received));
    server.stop();
    return 0;
}
