#pragma once
// The server command link: one HTTP POST per request, a loading indicator
// when the answer is slow, the reply envelope read here, the payload handed to
// the caller. Nothing is retried and nothing is queued. The updater and the
// login screen use the request object directly for the configuration
// endpoint (create, set onData/onError, doSend).

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/HttpClient.h"
#include "src/Client.h"
#include "src/Scheduler.h"

namespace game {

class Command : public std::enable_shared_from_this<Command> {
public:
    using DataCallback = std::function<void(const std::string& text)>;

    explicit Command(Client& client);
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // A request object for direct use; nothing is sent until doSend.
    static std::shared_ptr<Command> create(Client& client);
    // A game command to the chosen server.
    static std::shared_ptr<Command> sendCommand(Client& client, const std::string& func, ReplyCallback callback,
                                                json params = json::array(), ErrorCallback onError = {},
                                                bool silent = false);
    // The pre-login form (no uid, no session key); never silent.
    static std::shared_ptr<Command> sendCommandG(Client& client, const std::string& func, ReplyCallback callback,
                                                 json params = json::array(), ErrorCallback onError = {});

    // Reads replies with the envelope reader and posts to the chosen server.
    void doSendUserCommand(const std::string& body, bool silent);
    // Posts body to url; starts the loading timer unless silent.
    void doSend(const std::string& url, const std::string& body = {}, bool silent = false);

    // The form bodies, exactly as posted.
    static std::string buildBody(Client& client, const std::string& func, const json& params);
    static std::string buildBodyG(Client& client, const std::string& func, const json& params);
    // The parameter list as sent: an empty list is "{}".
    static std::string paramText(const json& params);

    engine::HttpClient::RequestId xhr = 0;  // 0 when nothing is in flight
    std::string cmd;
    ReplyCallback callback;
    ErrorCallback onError;
    DataCallback onData;

private:
    void onComplete(const engine::HttpResponse& response);
    void finishLoading();
    void showLoading();
    void readEnvelope(const std::string& text);
    void dataError(const std::string& what, const std::string& trace);
    void cancel();

    friend class CommandRegistry;

    Client& client_;
    bool silent_ = false;
    Timer loadingTimer_;
    bool loadingShown_ = false;  // this request opened the indicator, which may still be up
    int session_ = 0;            // game stay the request was sent in
};

// The commands in flight of one client. Dropping it (with the client)
// cancels every one of them: their callbacks never run.
class CommandRegistry {
public:
    CommandRegistry() = default;
    ~CommandRegistry() { cancelAll(); }
    CommandRegistry(const CommandRegistry&) = delete;
    CommandRegistry& operator=(const CommandRegistry&) = delete;

    void add(const std::shared_ptr<Command>& command);
    void remove(const Command* command);
    std::size_t size() const { return live_.size(); }
    void cancelAll();

private:
    std::map<const Command*, std::shared_ptr<Command>> live_;
};

}  // namespace game
