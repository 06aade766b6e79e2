/*
 * Fetches the server's configuration, brings the downloaded resources to the version it names, and
 * then restarts the game or hands over to the login view. The work runs through callbacks:
 * doGetServerInfo leads to onServerInfo and checkUpdate, and doUpdate starts an updater that ends
 * in onUpdateError or onUpdateSuccess. A package that falls short of the wanted version leads to
 * another fetch and another doUpdate. The later steps read serverInfo, so a reply has to be stored
 * before they run. There is one updater at a time, and the HTTP client it works on has to outlive
 * it.
 */
#include "src/AutoUpdate.h"

#include <fmt/printf.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlEncode.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/Command.h"
#include "src/Config.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "src/UI/AlertManager.h"
#include "src/UI/LoginUI.h"
#include "src/UI/ZOrder.h"

namespace game {

namespace {

// Applies only to the separate client that updateHttp makes for downloads.
constexpr std::chrono::milliseconds kConnectTimeout{3000};

std::string enc(const std::string& v) { return urlQueryValue(v); }

}  // namespace

AutoUpdate::AutoUpdate(Client& client) : Screen(client, kName, kLayout) {
    // The handler captures this, so what the call returns is kept for the destructor to unregister
    // it with.
    damagedHandler_ =
        client_.engine().files().setDamagedDownloadHandler([this](const std::string& name) { dropDownloads(name); });
}

AutoUpdate::~AutoUpdate() {
    client_.engine().files().clearDamagedDownloadHandler(damagedHandler_);
    updater_.reset();  // cancels its transfer before its client goes
}

void AutoUpdate::onCreate() {
    msg_ = ui.label("lbl_msg");
    bar_ = ui.loadingBar("bar_process");
}

engine::NodePtr AutoUpdate::init() {
    create();
    return root();
}

// Download callbacks can arrive while the view has no widget tree; the text is then dropped, as
// msg_ is set only when a tree is created.
void AutoUpdate::setMessage(const std::string& text) {
    if (!hasTree()) return;
    msg_->setString(text);
}

// Gives three ids joined by commas, with 0 for a missing one: stored "7", nothing and "3" give
// "7,0,3". As an empty id becomes "0", out is empty only before the first, which keeps the commas
// right.
std::string AutoUpdate::getRecentSid() {
    auto& store = client_.engine().store();
    if (jnum(json(store.getStringForKey("hasLoginRecent"))) != 1) return "0,0,0";
    std::string out;
    for (const char* key : {"server_id", "recentLoginServer1_id", "recentLoginServer2_id"}) {
        std::string v = store.getStringForKey(key);
        if (!out.empty()) out += ",";
        out += v.empty() ? "0" : v;
    }
    return out;
}

// --- A. fetch

void AutoUpdate::doGetServerInfo() {
    setMessage("Retrieving network information…");
    fetchServerInfo(true, [this](const std::string&) { onServerInfo(); });
}

// Calls then with the raw text once the parsed reply is in serverInfo, so the callback may read
// either. On a failure then is not called, and the player gets the retry alert instead.
void AutoUpdate::fetchServerInfo(bool withRecentSid, std::function<void(const std::string& text)> then) {
    auto& config = client_.config();
    auto& platform = client_.platform();
    std::string url = config.getServerUrl() + "?func=serverlist&platform=" + enc(platform.platformType) +
                      "&channel=" + enc(platform.getChannel()) + "&ver=" + enc(config.getCurVersion()) +
                      "&installedVersion=" + enc(config.gameVersion);
    if (withRecentSid) url += "&recsid=" + enc(getRecentSid());
    auto command = Command::create(client_);
    command->cmd = "serverlist";
    command->onData = [this, then = std::move(then)](const std::string& text) {
        if (holdsNoValue(text)) {
            showConnectionFailed();
            return;
        }
        json info = parseBounded(text);  // a malformed answer is a data error
        // Checked before storing, so that a well-formed reply of another kind, such as [], leaves
        // the previous serverInfo in place.
        if (!info.is_object()) throw ScriptError("the server configuration is not a record");
        storeServerInfo(std::move(info));
        then(text);
    };
    // A data error too: the player gets the retry either way.
    command->onError = [this](const std::string&, const std::string&) { showConnectionFailed(); };
    command->doSend(url, "", false);
}

// The button starts again from the first fetch, even when the failed one came from
// fetchAfterPartialUpdate. The version check is then made anew, while packages_ keeps its count.
void AutoUpdate::showConnectionFailed() {
    client_.alertManager().ok(
        "Connection failed",
        {alertText("Failed to retrieve server list, please restart the game in a better network.")},
        [this] { doGetServerInfo(); });
}

void AutoUpdate::storeServerInfo(json info) {
    serverInfo = std::move(info);
    if (client_.platform().platform) client_.platform().platform->payurl = jstr(field(serverInfo, "payurl"));
}

void AutoUpdate::onServerInfo() {
    const json& newVersion = field(serverInfo, "newVersion");
    const json& url = field(newVersion, "url");
    // A new version of the app itself goes before the resource check, which then waits for the
    // platform's callback. A newVersion without a url counts as none.
    if (newVersion.is_object() && !absent(url)) {
        client_.platform().startNewVersionUpdate(jstr(url), jint(field(newVersion, "force")),
                                                 [this] { client_.guarded([this] { checkUpdate(); }); });
        return;
    }
    checkUpdate();
}

// --- B. version check

void AutoUpdate::checkUpdate() {
    std::string wanted = jstr(field(serverInfo, "currentVersion"));
    // The versions are compared as text for equality, not for order: with 3.5.0 present and 3.4.0
    // wanted, the update is offered too.
    if (client_.config().getCurVersion() == wanted) {
        doEnterLogin();
        return;
    }
    std::string versionUrl = jstr(field(serverInfo, "updateVersion"));
    std::string zipUrl = jstr(field(serverInfo, "updateZip"));
    // The addresses are captured by value, so the button uses those that came with the version
    // shown, whatever serverInfo holds by then.
    client_.alertManager().ok("Update Warning",
                              {alertText(fmt::sprintf("New version %s is available, tap to update.", wanted))},
                              [this, versionUrl, zipUrl] { doUpdate(versionUrl, zipUrl); });
}

// --- C. download

engine::HttpClient& AutoUpdate::updateHttp() {
    auto& shared = client_.engine().http();
    // A client of another kind is used as it is. Only when the shared one is a curl client do
    // downloads get their own, made on first use and kept for later packages.
    if (!dynamic_cast<engine::CurlHttpClient*>(&shared)) return shared;
    if (!http_) {
        engine::CurlHttpClient::Options options;
        options.connectTimeout = kConnectTimeout;
        http_ = std::make_unique<engine::CurlHttpClient>(options);
    }
    if (!pollTimer_) {
        // Outlives the view's tree: it polls the download until it is done.
        pollTimer_ = client_.scheduler().every(0, [this] {
            http_->poll();
            // Both conditions are needed: a living updater may be started again, as onUpdateError
            // does, though no transfer is pending at that moment. Once the timer is gone, the next
            // doUpdate makes a new one through updateHttp.
            if (!updater_ && http_->pending() == 0) pollTimer_.reset();
        });
    }
    return *http_;
}

void AutoUpdate::doUpdate(const std::string& versionUrl, const std::string& zipUrl) {
    setMessage("Updating...");
    auto& files = client_.engine().files();
    std::string dir = downloadDir(client_);
    files.createDirectory(dir);

    engine::FileUpdater::Config cfg;
    cfg.packageUrl = zipUrl;
    cfg.versionFileUrl = versionUrl;
    cfg.storagePath = dir;
    cfg.logBase = files.writablePath();
    // Replacing a running updater cancels it: a superseded run reports nothing.
    updater_ = std::make_unique<engine::FileUpdater>(updateHttp(), client_.engine().store(), cfg);
    // Set before start(), so that no result can come before its handler. The lambdas hold this,
    // which stays valid because the destructor destroys the updater.
    updater_->setCallbacks({
        .onError =
            [this](engine::FileUpdater::ErrorCode code) { client_.guarded([this, code] { onUpdateError(code); }); },
        .onProgress =
            [this](int percent) {
                client_.guarded([this, percent] {
                    setMessage(fmt::sprintf("Downloading, %d%% completed", percent));
                    if (hasTree()) bar_->setPercent(static_cast<float>(percent));
                });
            },
        .onSuccess = [this] { client_.guarded([this] { onUpdateSuccess(); }); },
    });

    auto& config = client_.config();
    // With no version on record, the installed one is the starting point. It has to be filled in
    // before the next line copies it and before start() runs.
    if (updater_->getVersion().empty()) updater_->setVersion(config.gameVersion);
    config.downloadedVersion = updater_->getVersion();
    updater_->start();
}

void AutoUpdate::releaseUpdater() {
    // Called from the updater's own callback, which allows its destruction.
    updater_.reset();
}

// A downloaded resource with no packaged twin cannot be loaded: the downloads
// go, the packaged set is used, and the records say so, so that the next
// update installs afresh and repairs it.
void AutoUpdate::dropDownloads(const std::string& damaged) {
    cclog("downloaded files dropped (%s is damaged): the packaged set is used until the next update",
          engine::loggable(damaged));
    auto& config = client_.config();
    std::string dir = downloadDir(client_);
    deleteDownloadDir2(client_, dir);
    client_.engine().files().createDirectory(dir);
    engine::FileUpdater::forgetRecords(client_.engine().store());
    config.setDownloadedVersion(config.gameVersion);
    config.downloadedVersion = config.gameVersion;
    // Comes after the files are deleted, so that content cached from them is not used further and
    // later loads find the packaged files.
    client_.engine().purgeCaches();
}

void AutoUpdate::onUpdateError(engine::FileUpdater::ErrorCode code) {
    using Code = engine::FileUpdater::ErrorCode;
    // This code is a normal end and not a failure: the updater found nothing newer to fetch.
    if (code == Code::NoNewVersion) {
        cclog("newest version");
        // If config reports 3.3.0 while the updater's record says 3.4.0, the record is deleted and
        // the same updater starts again. It must not be released on this path.
        if (client_.config().getDownloadedVersion() != updater_->getVersion()) {
            // The download directory lost what the record names (an app
            // update wiped it): fetch the package again.
            updater_->deleteVersion();
            updater_->start();
            return;
        }
        releaseUpdater();
        doEnterLogin();
        return;
    }

    updater_->deleteDownloadedVersion();
    // The log is copied out here because releaseUpdater destroys its owner, and otherError needs
    // it afterwards.
    json log = updater_->logJson();
    for (const std::string& line : updater_->log()) cclog("update: %s", engine::loggable(line));
    releaseUpdater();
    int number = static_cast<int>(code);
    // A network failure stops at the alert, whose button leaves the game. Other errors go to
    // otherError, which also reports them and opens the login.
    if (code == Code::Network) {
        client_.alertManager().ok(
            "Update Error",
            {alertText(fmt::sprintf("⊙﹏⊙ Network error. Please retry when network is stable. (%d)", number))},
            [this] { doExitApplication(client_); });
        return;
    }
    otherError(number, log);
}

// Does not wait for the button: the report is sent and the login is entered while the alert is up.
// Tapping the alert still leaves the game.
void AutoUpdate::otherError(int code, const json& log) {
    client_.alertManager().ok("Update Error",
                              {alertText(fmt::sprintf("⊙︿⊙Error %d. Please try again with a better network!", code))},
                              [this] { doExitApplication(client_); });
    sendErrorReport(log);
    doEnterLogin();
}

void AutoUpdate::sendErrorReport(const json& log) {
    auto& config = client_.config();
    std::string url = config.getServerUrl() + "?func=errorLog&platform=" + enc(client_.platform().platformType) +
                      "&ver=" + enc(config.getCurVersion()) + "&installedVersion=" + enc(config.gameVersion);
    // No reader and no error handler: the answer is dropped.
    auto command = Command::create(client_);
    command->cmd = "errorLog";
    // The log may hold bytes that are not valid UTF-8, on which a plain dump would throw; the
    // replace handler substitutes them, so the report still goes out. The dump is then escaped to
    // stay one form field.
    command->doSend(url, "msg=" + engine::urlEncode(log.dump(-1, ' ', false, json::error_handler_t::replace)), false);
}

void AutoUpdate::onUpdateSuccess() {
    auto& config = client_.config();
    if (updater_->getVersion().empty()) updater_->setVersion(config.gameVersion);
    // Version and log are read before releaseUpdater, after which updater_ is null.
    std::string version = updater_->getVersion();
    json log = updater_->logJson();
    releaseUpdater();
    ++packages_;
    config.downloadedVersion = version;
    config.setDownloadedVersion(version);
    setMessage("Downloading successful, starting game");
    cclog("downloading ok");

    std::string wanted = jstr(field(serverInfo, "currentVersion"));
    // Wanting 3.4.0, a package that brings 3.3.0 leads to another fetch, and one that then brings
    // 3.4.0 leads to the restart.
    if (version == wanted) {
        client_.alertManager().ok("Update Warning", {alertText("Updated. Please enter the game.")},
                                  [this] { client_.requestRestart(); });
        return;
    }
    // Bounds the chain when packages keep arriving without reaching the wanted version. Each
    // successful package counts, and the count is not reset here.
    if (packages_ >= kMaxPackagesPerRun) {
        cclog("update chain stopped after %d packages, still short of %s", packages_, engine::loggable(wanted));
        // Added to the copied log, so that the report says why the chain ended though the last
        // download succeeded.
        log.push_back(fmt::format("chain stopped after {} packages at {}, short of {}", packages_, version, wanted));
        otherError(kTooManyPackagesError, log);
        return;
    }
    fetchAfterPartialUpdate();
}

void AutoUpdate::fetchAfterPartialUpdate() {
    // The request is built after the new version was stored, and its reply replaces serverInfo, so
    // doUpdate gets the addresses of the next package. The player agreed to the first one and is
    // not asked again.
    fetchServerInfo(false, [this](const std::string& text) {
        safe_print(text);
        doUpdate(jstr(field(serverInfo, "updateVersion")), jstr(field(serverInfo, "updateZip")));
    });
}

// --- hand-over

void AutoUpdate::doEnterLogin() {
    if (root()) root()->removeFromParent();
    auto scene = client_.engine().director().getRunningScene();
    // Without a running scene there is nowhere to put the login, and the call ends with this view
    // already detached.
    if (!scene) return;
    auto& login = client_.loginUI();
    // The tree has to exist before root() is positioned and added; the login is started last, when
    // it is in the scene, with the configuration fetched here.
    login.create();
    login.root()->setPosition(client_.globalOrigin);
    scene->addChild(login.root(), zorder::kLogin, zorder::kLogin);
    login.doEnterLogin(serverInfo);
}

}  // namespace game
