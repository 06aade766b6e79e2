#pragma once
// The updater, between the splash and the login screen: asks the
// configuration endpoint for the server configuration, hands a new app
// version to the native app updater, otherwise brings scripts and resources
// up to the version the server names (file updater into the download
// directory, then a restart of the client) and finally opens the login screen.
// Downloaded files are data: nothing downloaded is ever run as code.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Node.h"
#include "engine/storage/FileUpdater.h"
#include "src/Scheduler.h"
#include "src/UI/Screen.h"

namespace engine {
class HttpClient;
}

namespace game {

class Client;

// Also the updater view: a start-up screen that start-up places on the
// running scene (z-order kUpdater).
class AutoUpdate : public Screen {
public:
    using json = nlohmann::json;
    static constexpr std::string_view kName = "AutoUpdate";
    static constexpr std::string_view kLayout = "res/ui/autoupdate.json";
    static constexpr bool kNoShow = true;  // a show fills nothing

    explicit AutoUpdate(Client& client);
    ~AutoUpdate();
    AutoUpdate(const AutoUpdate&) = delete;
    AutoUpdate& operator=(const AutoUpdate&) = delete;

    // A run installs at most this many packages one after another; a server
    // that still names a newer version after them ends at "Update Error".
    static constexpr int kMaxPackagesPerRun = 10;
    // The error number shown and reported when that limit is reached (the
    // file updater's own codes are below 10).
    static constexpr int kTooManyPackagesError = 100;

    // Builds the view (create) and returns its root; start-up places it.
    engine::NodePtr init();
    // Fetches the server configuration.
    void doGetServerInfo();
    // Compares the running version with the server's; also the continuation
    // of the native app updater.
    void checkUpdate();
    // Downloads and installs a package.
    void doUpdate(const std::string& versionUrl, const std::string& zipUrl);
    // The recent servers sent as `recsid`.
    std::string getRecentSid();
    // Removes the view and opens the login screen with serverInfo.
    void doEnterLogin();

    json serverInfo;

    // Packages installed in this run.
    int packagesInstalled() const { return packages_; }

private:
    void onCreate() override;
    // Asks the configuration endpoint (the first fetch of a run also names the
    // recent servers); `then` runs once the answer is stored in serverInfo.
    void fetchServerInfo(bool withRecentSid, std::function<void(const std::string& text)> then);
    void onServerInfo();
    void storeServerInfo(json info);
    void showConnectionFailed();
    void onUpdateError(engine::FileUpdater::ErrorCode code);
    void onUpdateSuccess();
    void otherError(int code, const json& log);
    void sendErrorReport(const json& log);
    void fetchAfterPartialUpdate();
    void setMessage(const std::string& text);
    void releaseUpdater();
    void dropDownloads(const std::string& damaged);
    engine::HttpClient& updateHttp();

    std::shared_ptr<engine::ui::Text> msg_;
    std::shared_ptr<engine::ui::LoadingBar> bar_;
    std::unique_ptr<engine::FileUpdater> updater_;
    int packages_ = 0;
    // Downloads get their own connection with a short connect timeout when
    // the engine's client is the real one; polled from a frame timer.
    std::unique_ptr<engine::HttpClient> http_;
    Timer pollTimer_;
    int damagedHandler_ = 0;
};

}  // namespace game
