/*
 * Turns command-line arguments into an Options value and finds the default data directory.
 * parseArguments() walks the list once, accepts values as "--name value" or "--name=value", and
 * stops at the first error, which it returns as text instead of throwing. It leaves dataDir empty
 * when no directory is given; defaultDataDir() is a separate step for the caller.
 */
#include "tools/localserver/Options.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#ifndef LOCALSERVER_DATA_DIR
#define LOCALSERVER_DATA_DIR "tools/localserver/data"
#endif

namespace localserver {

namespace {

// The whole text must be a number from 0 to 65535: "80x" stops early, "70000" is out of range, and
// a number too large for int sets ec.
std::optional<int> parsePort(const std::string& text) {
    int port = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

}  // namespace

std::filesystem::path defaultDataDir() {
    std::filesystem::path built = LOCALSERVER_DATA_DIR;
    std::error_code ec;
    // The error_code form makes an unreadable path count as no directory instead of throwing.
    if (std::filesystem::is_directory(built, ec)) return built;
    std::filesystem::path local = "tools/localserver/data";
    if (std::filesystem::is_directory(local, ec)) return std::filesystem::absolute(local, ec);
    // Neither directory exists; the built-in path is returned anyway, so a later error can name
    // it.
    return built;
}

std::string usage() {
    return "usage: localserver [options]\n"
           "  --port N            HTTP port on 127.0.0.1 (0, the default, picks a free one)\n"
           "  --chat-port N       chat TCP port on 127.0.0.1 (0, the default, picks a free one)\n"
           "  --data DIR          data directory (default: tools/localserver/data)\n"
           "  --port-file F       write \"http=<port>\\nchat=<port>\\n\" to F once listening\n"
           "  --host-url URL      base address advertised in server records\n"
           "                      (default http://127.0.0.1:<port>)\n"
           "  --offer-update      offer the resource update (config/serverlist-update.json)\n"
           "  --log-requests F    append one JSON line per game command to F (no session key)\n"
           "  --help              this text\n"
           "SIGINT or SIGTERM stops it; SIGUSR1 drops every chat connection, SIGUSR2 sends\n"
           "the next chat announcement.\n";
}

ParsedArguments parseArguments(const std::vector<std::string>& args) {
    ParsedArguments result;
    Options& options = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first "=", so "--port=8080" gives "--port" and "8080", and a later "="
        // stays in the value.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            // Moves `i` on, so the loop skips the argument used as a value; call this at most once
            // per option.
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto fail = [&](std::string message) {
            result.error = std::move(message);
            return result;
        };

        if (name == "--help" || name == "-h") {
            result.help = true;
        } else if (name == "--offer-update") {
            options.offerUpdate = true;
        } else if (name == "--port" || name == "--chat-port") {
            auto text = value();
            if (!text) return fail(fmt::format("{} needs a value", name));
            auto port = parsePort(*text);
            if (!port) return fail(fmt::format("{}: not a port number: {}", name, *text));
            (name == "--port" ? options.httpPort : options.chatPort) = *port;
        } else if (name == "--data" || name == "--port-file" || name == "--host-url" || name == "--log-requests") {
            auto text = value();
            // An empty value is refused because an empty field in Options means that the option
            // was not given.
            if (!text || text->empty()) return fail(fmt::format("{} needs a value", name));
            if (name == "--data") options.dataDir = *text;
            if (name == "--port-file") options.portFile = *text;
            if (name == "--log-requests") options.requestLogFile = *text;
            if (name == "--host-url") {
                std::string url = *text;
                while (!url.empty() && url.back() == '/') url.pop_back();
                options.hostUrl = url;
            }
        } else {
            return fail(fmt::format("unknown option: {}", args[i]));
        }
    }
    return result;
}

}  // namespace localserver
