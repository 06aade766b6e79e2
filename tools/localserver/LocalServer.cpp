#include "tools/localserver/LocalServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/localserver/CharacterFill.h"
#include "tools/localserver/Log.h"
#include "tools/localserver/ReplyBook.h"
#include "tools/localserver/UpdatePackage.h"

namespace localserver {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kText = "text/plain";

// Compact output keeps a value on one line, which the request log relies on. Invalid UTF-8 is
// replaced instead of throwing, because strings sent by the client can come back through
// echoParams() or go into the log.
template <typename Json>
std::string dumpJson(const Json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Gives a record's index the same text form as an item of `sids`: the string "7" and the number 7
// both become 7. Without the string case, dump() would keep the quotes and string ids would not
// match.
std::string indexText(const json& index) {
    if (index.is_string()) return index.get<std::string>();
    if (index.is_number_integer()) return std::to_string(index.get<long long>());
    return dumpJson(index);
}

// Items lose their outer spaces and empty ones are dropped: "1, 3,,5 " gives 1, 3 and 5, and empty
// text gives an empty list.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        // The last item ends at text.size(); start then becomes size + 1, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        auto first = item.find_first_not_of(' ');
        auto last = item.find_last_not_of(' ');
        if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
        start = end + 1;
    }
    return items;
}

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// "{{PARAM1}}", "{{PARAM2}}", ...: the command's N-th parameter as it came, so
// that a setter's reply hands back what it was given; null past the list.
void echoParams(json& value, const json& param) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The whole string must be the placeholder. The prefix takes 7 characters and the suffix
        // 2, so the limit of 12 allows three digits and keeps std::stoul far from overflow.
        if (!text.starts_with("{{PARAM") || !text.ends_with("}}") || text.size() > 12) return;
        // For "{{PARAM2}}", 10 characters long, this takes 1 character from position 7: "2".
        const std::string digits = text.substr(7, text.size() - 9);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return;
        const std::size_t n = std::stoul(digits);
        // Replaces the value itself, not just its text, so a number, array or object keeps its
        // type. The copied parameter is not scanned again, so placeholder-like text inside it
        // stays as sent.
        value = param.is_array() && n >= 1 && n <= param.size() ? param[n - 1] : json(nullptr);
    } else if (value.is_structured()) {
        for (auto& item : value) echoParams(item, param);
    }
}

// Start time of the request being handled on this worker thread, for the log.
thread_local std::chrono::steady_clock::time_point requestStart;

}  // namespace

// Works in place on array items and object values; object keys stay as they are. Pairs are applied
// in order, so a later pair also sees text inserted by an earlier one. `from` must not be empty,
// since an empty string matches at every position.
void substitutePlaceholders(json& value, const std::vector<std::pair<std::string, std::string>>& placeholders) {
    if (value.is_string()) {
        std::string& text = value.get_ref<std::string&>();
        for (const auto& [from, to] : placeholders) {
            // The search resumes after the inserted text, so a replacement that contains its own
            // placeholder is not expanded again.
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
                text.replace(at, from.size(), to);
            }
        }
    } else if (value.is_structured()) {
        for (auto& item : value) substitutePlaceholders(item, placeholders);
    }
}

struct LocalServer::Impl {
    // `options` is declared before `replies`, so it is already initialised when the reply
    // directory is derived from it; keep that member order.
    explicit Impl(Options o) : options(std::move(o)), replies(options.dataDir / "game") {}

    Options options;
    ReplyBook replies;
    ChatServer chat;
    httplib::Server http;
    std::thread httpThread;
    int httpPort = 0;
    std::string hostUrl;
    std::map<std::string, std::string> packages;  // "3.4.1.zip" -> archive bytes

    // Guards `commands`, which worker threads append to while receivedCommands() copies it.
    mutable std::mutex commandsMutex;
    std::vector<GameCommand> commands;
    std::mutex requestLogMutex;
    std::ofstream requestLog;
    // Voice clips uploaded in this run, by number; held in memory only.
    std::mutex clipsMutex;
    std::vector<std::string> clips;
    // Sum of the sizes in `clips`, changed under the same lock, so the store limit needs no
    // recount.
    std::size_t clipBytes = 0;

    fs::path configPath(const std::string& name) const { return options.dataDir / "config" / name; }

    // A configuration file with "{{HOST}}" and "{{CHAT}}" filled in.
    json loadConfig(const std::string& name) const {
        // The file is read anew on each call, so edits show without a restart. Errors thrown here
        // become status 500 in handleConfig().
        fs::path path = configPath(name);
        auto text = readFile(path);
        if (!text) throw std::runtime_error(fmt::format("cannot read {}", path.string()));
        json value = json::parse(*text, nullptr, false);
        if (value.is_discarded()) throw std::runtime_error(fmt::format("{}: not JSON", path.string()));
        // Runs on the parsed value rather than the raw text, so quotes or backslashes in a
        // substituted string cannot break the JSON syntax.
        substitutePlaceholders(value, {{"{{HOST}}", hostUrl}, {"{{CHAT}}", fmt::format("127.0.0.1:{}", chat.port())}});
        return value;
    }

    void handleConfig(const httplib::Request& req, httplib::Response& res) {
        std::string func = req.get_param_value("func");
        try {
            if (func == "serverlist") {
                res.set_content(
                    dumpJson(loadConfig(options.offerUpdate ? "serverlist-update.json" : "serverlist.json")), kJson);
            } else if (func == "serverlistdetail") {
                json servers = loadConfig("servers.json");
                // Accepts a bare array of records or an object holding one under "serverlist"; an
                // object without that key counts as an empty list.
                if (servers.is_object()) servers = servers.value("serverlist", json::array());
                if (!servers.is_array()) throw std::runtime_error("servers.json: expected a list of server records");
                std::vector<std::string> sids = splitList(req.get_param_value("sids"));
                json matched = json::array();
                for (const json& record : servers) {
                    if (!record.is_object() || !record.contains("index")) continue;
                    // Matches keep the order of servers.json, and an id with no record is left out
                    // without an error. With sids "3,1" and records 1, 2, 3 the reply lists 1,
                    // then 3.
                    if (std::find(sids.begin(), sids.end(), indexText(record["index"])) != sids.end()) {
                        matched.push_back(record);
                    }
                }
                res.set_content(dumpJson(json{{"serverlist", matched}}), kJson);
            } else if (func == "servernews") {
                res.set_content(dumpJson(loadConfig("servernews.json")), kJson);
            } else if (func == "errorLog") {
                res.set_content("{}", kJson);
            } else {
                res.status = 400;
                res.set_content(func.empty() ? "missing func\n" : "unknown func\n", kText);
            }
        } catch (const std::exception& e) {
            // The detail, including the file's path, goes to the log; the client gets a general
            // message.
            logLine(fmt::format("config {}: {}", func, e.what()));
            res.status = 500;
            res.set_content("broken data file\n", kText);
        }
    }

    void handleGame(const httplib::Request& req, httplib::Response& res) {
        std::string error;
        auto command = decodeGameCommand(req.body, error);
        if (!command) {
            logLine(fmt::format("rejected game command: {}", error));
            res.status = 400;
            res.set_content(fmt::format("malformed command: {}\n", error), kText);
            return;
        }
        // Recorded before the reply is built, so a command whose reply file is broken still shows
        // up in the log and in receivedCommands().
        record(*command);
        try {
            json reply = replies.reply(*command);
            // Kept in a local because fillCharacter() receives a pointer to it.
            const json character = characterOf(*command);
            // A false result swaps the reply for a game-level refusal, [1, [0, text]], the shape
            // ReplyBook uses for an unknown function. It is sent as an ordinary reply, unlike the
            // 400 for a malformed command.
            if (!fillCharacter(reply, character.is_null() ? nullptr : &character))
                reply = json::array({1, json::array({0, "No character with this id."})});
            // "{{NOW}}" stands for the server's clock: Unix time in seconds.
            stampNow(reply, static_cast<long long>(std::time(nullptr)));
            // Comes last so that the client's parameters go back as they came: the steps that fill
            // in other placeholders have already run.
            echoParams(reply, command->param);
            res.set_content(dumpJson(reply), kJson);
        } catch (const std::exception& e) {
            logLine(e.what());
            res.status = 500;
            res.set_content("broken reply file\n", kText);
        }
    }

    // The calling character's record (characters.json, by uid); null when it has none.
    json characterOf(const GameCommand& command) const {
        // No uid, no readable file and no entry all give null. A file that does not parse to an
        // object throws instead, which handleGame() turns into status 500.
        if (!command.uid) return nullptr;
        fs::path path = options.dataDir / "characters.json";
        auto text = readFile(path);
        if (!text) return nullptr;
        json all = json::parse(*text, nullptr, false);
        if (!all.is_object()) throw std::runtime_error(fmt::format("{}: expected records by uid", path.string()));
        auto it = all.find(std::to_string(*command.uid));
        return it == all.end() ? json(nullptr) : *it;
    }

    void record(const GameCommand& command) {
        // The log is opened before serving starts, so this test needs no lock. The log's lock ends
        // with this block, before commandsMutex is taken, so the two are not nested and have no
        // lock order to keep.
        if (requestLog.is_open()) {
            std::lock_guard lock(requestLogMutex);
            requestLog << dumpJson(toLogRecord(command)) << '\n';
            requestLog.flush();
        }
        std::lock_guard lock(commandsMutex);
        commands.push_back(command);
    }

    void handleVersionFile(const httplib::Request&, httplib::Response& res) {
        auto text = readFile(options.dataDir / "update" / "version");
        if (!text) {
            res.status = 404;
            res.set_content("no version file\n", kText);
            return;
        }
        // The updater compares the file with its version record byte for byte.
        res.set_content(trimmed(*text), kText);
    }

    void handlePackage(const httplib::Request& req, httplib::Response& res) {
        // The name from the URL is just a map key; no file path is made from it. The map is filled
        // before serving starts, hence no lock.
        auto package = packages.find(req.matches[1].str());
        if (package == packages.end()) {
            res.status = 404;
            res.set_content("no such package\n", kText);
            return;
        }
        res.set_content(package->second, "application/zip");
    }

    // 1 MiB per clip, the 1048576 bytes of the refusal text, and 64 MiB in total, which is room
    // for 64 clips of full size.
    static constexpr std::size_t kMaxClipBytes = 1u << 20;
    static constexpr std::size_t kMaxStoredClipBytes = 64u << 20;

    void handleVoiceUpload(const httplib::Request& req, httplib::Response& res) {
        if (req.body.empty() || req.body.size() > kMaxClipBytes) {
            res.status = 413;
            res.set_content("a clip holds 1 to 1048576 bytes", kText);
            return;
        }
        std::size_t id;
        {
            std::lock_guard lock(clipsMutex);
            // Test and insertion share one lock; otherwise two uploads could both pass the test
            // and together exceed the limit.
            if (clipBytes + req.body.size() > kMaxStoredClipBytes) {
                res.status = 507;
                res.set_content("clip store full", kText);
                return;
            }
            clips.push_back(req.body);
            clipBytes += req.body.size();
            // The size after the push is the clip's number: the first clip is 1 and sits at index
            // 0. Clips are not removed while the server object lives, so a number handed out stays
            // valid.
            id = clips.size();
        }
        res.set_content(dumpJson(json{{"url", fmt::format("{}/voice/{}", hostUrl, id)}}), kJson);
    }

    void handleVoiceClip(const httplib::Request& req, httplib::Response& res) {
        const std::string& digits = req.matches[1].str();
        // Held until the body is in the response, since an upload may reallocate `clips`
        // meanwhile.
        std::lock_guard lock(clipsMutex);
        // The route admits a run of digits of any length, and std::stoul throws on a value out of
        // range. More than nine digits become 0, which is no clip's number and so gives 404.
        std::size_t id = digits.size() > 9 ? 0 : std::stoul(digits);
        if (id == 0 || id > clips.size()) {
            res.status = 404;
            res.set_content("no such clip", kText);
            return;
        }
        res.set_content(clips[id - 1], "audio/wav");
    }

    void buildPackages() {
        fs::path dir = options.dataDir / "update";
        std::error_code ec;
        // Without an update directory there are no packages, and start() goes on.
        if (!fs::is_directory(dir, ec)) return;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_symlink() || !entry.is_directory()) continue;
            std::string name = entry.path().filename().string() + ".zip";
            // A directory named 3.4.1 is served as 3.4.1.zip. buildZip() throws for a directory
            // without files, and that makes start() fail.
            packages[name] = buildZip(entry.path());
            logLine(fmt::format("update package {} ({} bytes)", name, packages[name].size()));
        }
    }

    // Has to run before the port is bound, because the socket options are applied when the
    // listening socket is created.
    void setUpRoutes() {
        // No SO_REUSEPORT: a second server on a fixed port must fail, not share it.
        http.set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        // A reply on a kept-alive connection goes out at once, not after the
        // client's delayed acknowledgement of the one before (about 40 ms).
        http.set_tcp_nodelay(true);
        // 4 MiB is above the clip limit, so a clip between 1 and 4 MiB still reaches
        // handleVoiceUpload() and gets its message.
        http.set_payload_max_length(4u << 20);
        // stop() waits for idle keep-alive connections; keep that wait short.
        http.set_keep_alive_timeout(1);
        // Unhandled lets normal routing go on; the hook just notes the time for the logger, which
        // runs on the same worker thread.
        http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            requestStart = std::chrono::steady_clock::now();
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::string func = "-";
            if (req.path == "/game") {
                func = peekFunc(req.body);
            } else if (req.has_param("func")) {
                func = req.get_param_value("func");
                // A name from the request is checked before it is logged; one that fails shows as
                // "?".
                if (!isValidFuncName(func)) func = "?";
            }
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
            logLine(fmt::format("{} {} func={} status={} bytes={} time={:.1f}ms", req.method, req.path, func,
                                res.status, res.body.size(), ms));
        });
        http.Post("/config", [this](const httplib::Request& req, httplib::Response& res) { handleConfig(req, res); });
        http.Post("/game", [this](const httplib::Request& req, httplib::Response& res) { handleGame(req, res); });
        http.Get("/update/version",
                 [this](const httplib::Request& req, httplib::Response& res) { handleVersionFile(req, res); });
        http.Post("/voice",
                  [this](const httplib::Request& req, httplib::Response& res) { handleVoiceUpload(req, res); });
        // The group in the pattern is what the handler reads as matches[1]; the same holds for the
        // package route.
        http.Get(R"(/voice/([0-9]+))",
                 [this](const httplib::Request& req, httplib::Response& res) { handleVoiceClip(req, res); });
        http.Get(R"(/update/([A-Za-z0-9._-]+\.zip))",
                 [this](const httplib::Request& req, httplib::Response& res) { handlePackage(req, res); });
    }
};

LocalServer::LocalServer(Options options) {
    // Must come before Impl is built, since Impl derives the reply directory from dataDir. Nothing
    // is bound until start().
    if (options.dataDir.empty()) options.dataDir = defaultDataDir();
    impl_ = std::make_unique<Impl>(std::move(options));
}

LocalServer::~LocalServer() { stop(); }

void LocalServer::start() {
    Impl& s = *impl_;
    // A call while the server is running does nothing.
    if (s.httpThread.joinable()) return;
    const Options& options = s.options;

    // The same choice as in handleConfig(), checked before a port is taken so that a wrong data
    // directory fails early.
    std::string serverlist = options.offerUpdate ? "serverlist-update.json" : "serverlist.json";
    std::error_code ec;
    if (!fs::is_regular_file(s.configPath(serverlist), ec)) {
        throw std::runtime_error(
            fmt::format("data directory {} has no config/{}", options.dataDir.string(), serverlist));
    }
    s.buildPackages();
    if (!options.requestLogFile.empty()) {
        s.requestLog.open(options.requestLogFile, std::ios::app);
        if (!s.requestLog) {
            throw std::runtime_error(fmt::format("cannot open request log {}", options.requestLogFile.string()));
        }
    }

    // Chat starts before HTTP because configuration replies contain its port, which is known only
    // after binding when the option is 0.
    s.chat.start(options.chatPort, ChatRoomData::load(options.dataDir / "chat"));
    s.setUpRoutes();
    if (options.httpPort == 0) {
        s.httpPort = s.http.bind_to_any_port("127.0.0.1");
    } else if (s.http.bind_to_port("127.0.0.1", options.httpPort)) {
        s.httpPort = options.httpPort;
    } else {
        s.httpPort = -1;
    }
    // Both ways of binding report failure as a value that is not positive. Chat is already running
    // here and must be stopped before throwing.
    if (s.httpPort <= 0) {
        s.chat.stop();
        throw std::runtime_error(fmt::format("cannot listen on 127.0.0.1:{}", options.httpPort));
    }
    s.hostUrl = options.hostUrl.empty() ? fmt::format("http://127.0.0.1:{}", s.httpPort) : options.hostUrl;

    s.httpThread = std::thread([&s] { s.http.listen_after_bind(); });
    // stop() only reaches a server that has started listening.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!s.http.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    if (!options.portFile.empty()) {
        fs::path temporary = options.portFile;
        temporary += ".tmp";
        {
            // The inner scope closes the file, and so flushes it, before the rename.
            std::ofstream out(temporary, std::ios::trunc);
            out << "http=" << s.httpPort << "\nchat=" << s.chat.port() << "\n";
            if (!out) throw std::runtime_error(fmt::format("cannot write {}", temporary.string()));
        }
        fs::rename(temporary, options.portFile);  // readers never see half a file
    }
    logLine(fmt::format("listening: http={} chat={} data={}", s.httpPort, s.chat.port(), options.dataDir.string()));
}

void LocalServer::stop() {
    if (!impl_) return;
    Impl& s = *impl_;
    // False when serving never began or was already stopped. stop() makes listen_after_bind()
    // return, so the join can finish.
    if (s.httpThread.joinable()) {
        s.http.stop();
        s.httpThread.join();
    }
    // Runs even when HTTP never started, so ChatServer::stop() has to accept repeated calls.
    s.chat.stop();
}

// 0 until start() binds a port; hostUrl() is likewise empty until then.
int LocalServer::httpPort() const { return impl_->httpPort; }
int LocalServer::chatPort() const { return impl_->chat.port(); }
std::string LocalServer::hostUrl() const { return impl_->hostUrl; }

std::vector<GameCommand> LocalServer::receivedCommands() const {
    // The lock covers the copy, so the caller gets a snapshot that later commands do not change.
    std::lock_guard lock(impl_->commandsMutex);
    return impl_->commands;
}

std::vector<ChatPacket> LocalServer::receivedChatPackets() const { return impl_->chat.receivedPackets(); }

void LocalServer::dropChatConnections() { impl_->chat.dropConnections(); }

void LocalServer::announceChat() { impl_->chat.announce(); }

}  // namespace localserver
