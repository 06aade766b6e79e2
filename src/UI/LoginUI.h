#pragma once
// The login screen and the sign-in: the running version and the notice, the
// three recent servers and the server groups (their details fetched from the
// configuration endpoint when a group is first opened), the channel login and
// account change, the hidden switch to the test configuration, and the road
// from the login button to the game: static tables, channel account,
// character choice, `login`, the server clock, and the game entry or the
// character creation. A start-up screen: the updater places its tree on the
// start-up scene (z-order kLogin).

#include <array>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/Server.h"
#include "src/Settings.h"
#include "src/UI/Screen.h"

namespace engine::ui {
class EditBox;
}

namespace game {

class ChooseJob;
struct CharacterEntry;

class LoginUI : public Screen {
public:
    using json = nlohmann::json;
    static constexpr std::string_view kName = "loginUI";
    static constexpr std::string_view kLayout = "res/ui/login.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    static constexpr std::string_view kItemLayout = "res/ui/login-serverlist_item.json";

    explicit LoginUI(Client& c);
    ~LoginUI() override;

    // The updater's hand-over with the decoded server configuration.
    void doEnterLogin(const json& serverInfo);
    // Writes the channel account name into the name label (when the screen is up).
    void setLoginName(const std::string& name);

    // --- server groups
    // Opens the group of that server id (collapsing rules below) and shows it.
    void refreshServerlist(long long serverId);
    // Shows a group, fetching its details first when this visit has not.
    void getServerlistDetail(long long group);
    // Rebuilds the list on group g.
    void refreshUI(long long group);
    // The group's server ids joined by ","; "" for a group allsid does not name.
    std::string getSids(long long group) const;
    // "1-10 Server", "Internet0-0 Server", ...
    std::string groupName(long long group) const;
    long long groupOf(long long serverId) const;
    // The label of a server: its name and state suffix, and the state's colour.
    static std::string stateText(const ServerRecord& server);
    static engine::Color3B stateColor(long long state);

    // The chosen server moves to slot 1, the others keep their order; the ids are stored.
    void rotateRecent();

    // The hidden switch's scrambling of a text.
    static std::string easyEncrypt(const std::string& text, const Settings::Scramble& constants);

    // --- sign-in
    void doLogin();
    // Loads the static game tables once per run.
    void loadCfgData();
    int isFirst(long long n, long long m) const;
    // After the game's `logout`: back to the updater.
    void doExitGame();
    // After the character creation's `logout`: back to the login screen.
    void doExitJob();

    json serverInfo;
    bool entered = false;

    std::vector<ServerRecord> serverList;
    long long gap = 10;
    struct Group {
        // Server id -> its record once the details arrived; empty until then.
        std::map<long long, std::optional<ServerRecord>> list;
        std::shared_ptr<engine::ui::Widget> item;
        std::map<long long, std::shared_ptr<engine::ui::Widget>> serverItems;
    };
    std::map<long long, Group> servers;
    std::map<long long, int> serversGet;
    std::optional<long long> recsid;
    bool close = false;
    std::array<std::optional<ServerRecord>, 3> localLastestServerList;

    int testClickCount = 0;
    bool isTestMode = false;
    std::string testPassword;

    // Account id from the channel sign-in or the character choice; "" when none.
    std::string loginUid;
    // The character creation while it is up.
    std::unique_ptr<ChooseJob> chooseJobUi;

    // Builds one list item from the item layout, as the groups and servers are built.
    void onCheckRows() override { newItem("check", {0, 0, 0}, nullptr); }

    // Whether the list of groups is shown (else the recent servers).
    bool listShown() const { return listShown_; }

private:
    void onCreate() override;
    void onReleaseTree() override;

    void setRecentLabel(int row, const ServerRecord& server);
    void selectRow(int row);
    void showRecentView();
    void showListView(long long group);
    void pickServer(const ServerRecord& server);
    std::shared_ptr<engine::ui::Widget> newItem(const std::string& text, engine::Color3B color, const char* image);
    void setItemImage(const std::shared_ptr<engine::ui::Widget>& item, const char* image);
    void onDetails(long long group, const std::string& text);
    void detailsFailed();
    void showNotice(const json& news);
    void onVersionTapped();
    void signIn();
    // The character chosen among those of the account: its id and key, then
    // signIn. A copy, as the key replaces the list it comes from.
    void signInAs(CharacterEntry character);
    void afterLogin(const json& payload);
    void startChooseJob();

    static constexpr int kRows = 3;
    std::shared_ptr<engine::ui::Button> loginButton_;
    std::shared_ptr<engine::ui::Button> chooseButton_;
    std::shared_ptr<engine::ui::Text> version_, loginName_, qq_, label10_;
    std::shared_ptr<engine::ui::ImageView> cur_, select_;
    std::shared_ptr<engine::ui::ListView> list_;
    std::array<std::shared_ptr<engine::ui::ImageView>, kRows> rows_;
    std::array<std::shared_ptr<engine::ui::Text>, kRows> rowLabels_;
    std::shared_ptr<engine::ui::EditBox> testBox_;
    engine::Size curSize_;
    engine::Vec2 curPos_;
    engine::Vec2 row1Pos_;
    Timer loginEnable_;
    bool listShown_ = false;
    // The group the screen opens first; the choose button's group until one was shown.
    std::optional<long long> firstGroup_;
    // Groups whose details are being fetched.
    std::map<long long, bool> fetching_;
    // The item template, loaded once per run.
    std::shared_ptr<engine::ui::Widget> itemTemplate_;
};

}  // namespace game
