#include "src/Command.h"

#include "engine/core/Log.h"
#include "engine/net/UrlEncode.h"
#include "src/Config.h"
#include "src/ErrorTrap.h"
#include "src/Functions.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "src/UI/AlertManager.h"
#include "src/User.h"

namespace game {

namespace {

constexpr double kLoadingDelay = 2.0;

// The server's protocol cannot tell an empty list from an empty record: every
// empty list goes out as "{}", at any depth.
void emptyListsAsRecords(json& v) {
    if (v.is_array() && v.empty()) {
        v = json::object();
        return;
    }
    if (!v.is_structured()) return;
    for (auto& e : v) emptyListsAsRecords(e);
}

const char* kindOf(const json& v) {
    if (v.is_number()) return "number";
    if (v.is_boolean()) return "boolean";
    return "null";
}

// For the log: one line, without the bytes of the reply a parse error quotes
// (a reply may hold the session key).
std::string oneLine(std::string text) {
    if (auto p = text.find("; last read:"); p != std::string::npos) text.erase(p);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

// --- registry

void CommandRegistry::add(const std::shared_ptr<Command>& command) { live_[command.get()] = command; }

void CommandRegistry::remove(const Command* command) { live_.erase(command); }

void CommandRegistry::cancelAll() {
    auto live = std::move(live_);
    live_.clear();
    for (auto& [ptr, command] : live) command->cancel();
}

// --- Command

Command::Command(Client& client) : client_(client) {}

Command::~Command() = default;

std::shared_ptr<Command> Command::create(Client& client) { return std::make_shared<Command>(client); }

std::string Command::paramText(const json& params) {
    if (params.is_null()) return "{}";
    // Text that is not valid UTF-8 is sent with replacement characters rather
    // than failing the request.
    json sent = params;
    emptyListsAsRecords(sent);
    return sent.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Command::buildBody(Client& client, const std::string& func, const json& params) {
    const User& user = client.user();
    std::string body;
    body += "cmd=" + engine::urlEncode("c");
    body += "&ver=" + engine::urlEncode(client.config().getCurVersion());
    body += "&func=" + engine::urlEncode(func);
    body += "&uid=" + engine::urlEncode(std::to_string(user.uid));
    body += "&uidkey=" + engine::urlEncode(user.uidkey.key());
    body += "&platform=" + engine::urlEncode(client.platform().platformType);
    body += "&param=" + engine::urlEncode(paramText(params));
    return body;
}

std::string Command::buildBodyG(Client& client, const std::string& func, const json& params) {
    std::string body;
    body += "cmd=" + engine::urlEncode("g");
    body += "&ver=" + engine::urlEncode(client.config().getCurVersion());
    body += "&func=" + engine::urlEncode(func);
    body += "&platform=" + engine::urlEncode(client.platform().platformType);
    body += "&param=" + engine::urlEncode(paramText(params));
    return body;
}

std::shared_ptr<Command> Command::sendCommand(Client& client, const std::string& func, ReplyCallback callback,
                                              json params, ErrorCallback onError, bool silent) {
    auto command = create(client);
    command->cmd = func;
    command->callback = std::move(callback);
    command->onError = std::move(onError);
    command->doSendUserCommand(buildBody(client, func, params), silent);
    return command;
}

std::shared_ptr<Command> Command::sendCommandG(Client& client, const std::string& func, ReplyCallback callback,
                                               json params, ErrorCallback onError) {
    auto command = create(client);
    command->cmd = func;
    command->callback = std::move(callback);
    command->onError = std::move(onError);
    command->doSendUserCommand(buildBodyG(client, func, params), false);
    return command;
}

void Command::doSendUserCommand(const std::string& body, bool silent) {
    onData = [this](const std::string& text) { readEnvelope(text); };
    doSend(client_.user().server.url, body, silent);
}

void Command::doSend(const std::string& url, const std::string& body, bool silent) {
    if (xhr != 0) throw ScriptError("Command " + cmd + " is already in flight");
    silent_ = silent;
    loadingShown_ = false;
    session_ = client_.stay().session();
    // The body is never logged: it carries the session key.
    if (!cmd.empty()) cclog("send command: %s", cmd);

    auto self = shared_from_this();
    client_.commands().add(self);
    std::weak_ptr<Command> weak = self;
    xhr = client_.engine().http().post(url, body, [weak](const engine::HttpResponse& r) {
        if (auto c = weak.lock()) c->onComplete(r);
    });
    if (!silent_) {
        loadingTimer_ = client_.scheduler().after(kLoadingDelay, [weak] {
            if (auto c = weak.lock()) c->showLoading();
        });
    }
}

void Command::showLoading() {
    if (xhr == 0) return;
    client_.alertManager().loading();
    loadingShown_ = true;
}

void Command::finishLoading() {
    if (silent_) return;
    if (loadingShown_) {
        // Only the indicator itself is closed: an alert that replaced it in
        // the meantime (another reply's error, say) stays up.
        auto& alerts = client_.alertManager();
        if (alerts.isLoadingShown()) alerts.closeAlert();
        loadingShown_ = false;
    } else {
        loadingTimer_.reset();
    }
}

void Command::cancel() {
    if (xhr != 0) client_.engine().http().cancel(xhr);
    xhr = 0;
    loadingTimer_.reset();
}

void Command::onComplete(const engine::HttpResponse& response) {
    auto self = shared_from_this();  // alive until this completion is handled
    client_.commands().remove(this);
    xhr = 0;
    finishLoading();

    // The reply belongs to a game stay the player has left: whatever it would
    // touch is gone. The reply to `logout` performs the leaving and still runs.
    if (session_ != client_.stay().session() && cmd != "logout") {
        cclog("reply of %s dropped: the player has left the game since it was sent", cmd);
        return;
    }

    if (!response.ok) {
        cclog("%s: network error: %s", cmd.empty() ? "request" : cmd, engine::loggable(response.error));
        if (onError) {
            client_.guarded([this] { onError("onNetError", ""); });
        } else {
            client_.guarded([this] {
                client_.alertManager().ok(
                    "Network Error",
                    {alertText("Network Error, please restart the game in a better network environment")});
            });
        }
        return;
    }

    try {
        if (onData) onData(response.body);
    } catch (const ScriptError& e) {
        dataError(e.what(), e.trace());
    } catch (const std::exception& e) {
        dataError(e.what(), currentStackTrace());
    } catch (...) {
        dataError("unknown error", currentStackTrace());
    }
}

void Command::dataError(const std::string& what, const std::string& trace) {
    std::string message = "Command send " + cmd + " error " + what;
    if (onError) {
        // The trap logs what reaches it; this is logged here, in one line.
        cclog("%s", engine::loggable(oneLine(message)));
        client_.guarded([this, &message] { onError("onDataError", message); });
    } else {
        client_.errorTrap().trackback(message, trace);
    }
}

void Command::readEnvelope(const std::string& text) {
    if (holdsNoValue(text)) {
        safe_print("HTTP Response " + text);
        return;
    }
    json reply = parseBounded(text);
    // An object or a text carries no status: nothing to do.
    if (reply.is_object() || reply.is_string()) return;
    if (!reply.is_array()) throw ScriptError(std::string("reply is a ") + kindOf(reply) + ", not a list");

    const json& status = at(reply, 1);
    if (!status.is_number()) return;
    double s = status.get<double>();
    auto& alerts = client_.alertManager();
    if (s == 0) {
        cclog("request failed");
        alerts.ok("Server Error", {alertText("Server Error: " + jstr(at(reply, 2)))});
    } else if (s == 1) {
        if (callback) callback(at(reply, 2));
    } else if (s == 2) {
        Client& client = client_;
        alerts.ok("Game Update", {alertText(jstr(at(reply, 2)))}, [&client] { doExitApplication(client); });
    } else if (s == 3) {
        Client& client = client_;
        std::string url = jstr(at(reply, 3));
        alerts.yesno("Game Update", {alertText(jstr(at(reply, 2)))},
                     [&client, url] { client.platform().openUrl(url); });
    }
    // Any other status ends the request silently.
}

}  // namespace game
