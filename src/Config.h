#pragma once
// Fixed settings of the client: the packaged version, the font, the test flag,
// the server-configuration endpoints, and the running script version.

#include <string>

namespace game {

class Client;

class Config {
public:
    explicit Config(Client& client);

    std::string gameVersion = "3.4.0";
    // The font of every rich-text run and of some labels; fixed for the build.
    static constexpr const char* font = "Calibri";
    bool isTest = true;
    std::string serverUrl_dev_dn;
    std::string serverUrl_rel_dn;
    std::string serverUrl_dev_en;
    std::string serverUrl_rel_en;
    std::string serverUrl_rel;
    // The running script version held in memory; empty until first read.
    std::string downloadedVersion;

    std::string getServerUrl() const;
    // Selects the test (true) or release server-configuration endpoints, as
    // the test flag does.
    void switchServerList(bool test) { isTest = test; }
    std::string getCurVersion();
    void setDownloadedVersion(const std::string& version);
    std::string getDownloadedVersion() const;
    static std::string vernumToVersion(long long n);

private:
    Client& client_;
};

}  // namespace game
