/*
 * Runs the login screen: offers recent servers and a grouped server list, then signs the player
 * in. Servers are bundled by ranges of `gap` ids; doEnterLogin makes a header and empty
 * placeholders for each group, and a group's records are fetched when it is first needed and drawn
 * by refreshUI. The choice travels in the user's `server`, which doLogin checks. onCreate has to
 * bind the widgets before doEnterLogin writes to them. Sign-in runs from doLogin through the
 * platform to signIn and afterLogin, ending in job choice or the game.
 */
#include "src/UI/LoginUI.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/Command.h"
#include "src/Config.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Main.h"
#include "src/Model/RunNotation.h"
#include "src/Platform.h"
#include "src/TalkingData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/ChooseJob.h"
#include "src/UI/Dialog/ChoseAccounts.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/InputBox.h"
#include "src/UI/Map.h"
#include "src/UI/MessageManager.h"
#include "src/UI/NewGuide.h"
#include "src/UI/ZOrder.h"
#include "src/User.h"

namespace game {

namespace {

// Key-value store keys of the recent servers, slot 1 to 3.
constexpr const char* kSlotKeys[] = {"server_id", "recentLoginServer1_id", "recentLoginServer2_id"};
// Holds "1" once the login button has been tapped; until then doEnterLogin writes its default
// servers into the slot keys.
constexpr const char* kHasLoginRecent = "hasLoginRecent";

constexpr const char* kImgSelected = "res/ui/images/img_157.png";
constexpr const char* kImgPlain = "res/ui/images/img_156.png";
constexpr const char* kImgShownGroup = "res/ui/images/img_156_01.png";
constexpr const char* kImgServer = "res/ui/images/img_156_02.png";

constexpr engine::Color3B kGroupColor{0, 255, 0};
// The recent box shrinks to one row above the open list.
constexpr float kShrunkHeight = 80;
// Y of the shrunk box's upper edge, in the coordinates of the box's parent.
constexpr float kShrunkTop = 840;
constexpr double kLoginButtonPause = 2;

std::string enc(const std::string& v) { return urlQueryValue(v); }

// Wraps a byte into the printable ASCII range "!" to "~".
char printable(long long v) { return static_cast<char>(33 + (((v - 33) % 94) + 94) % 94); }

}  // namespace

LoginUI::LoginUI(Client& c) : Screen(c, kName, kLayout) {}

LoginUI::~LoginUI() = default;

// --- the screen

void LoginUI::onCreate() {
    // Set again by doEnterLogin, once the server information has arrived.
    entered = false;
    // A local build keeps nothing an update downloaded for the next start.
    if (client_.platform().platformType == "local") deleteDownloadDir2(client_, downloadDir(client_));

    loginButton_ = ui.button("login_button");
    chooseButton_ = ui.button("btn_choose");
    version_ = ui.label("lbl_ver");
    loginName_ = ui.label("lbl_loginname");
    qq_ = ui.label("lbl_qq");
    label10_ = ui.label("Label_10");
    cur_ = ui.image("img_cur");
    select_ = ui.image("img_select");
    list_ = ui.listView("server_list");
    for (int i = 0; i < kRows; ++i) {
        rows_[i] = ui.image(fmt::format("sververSelectImg_{}", i + 1));
        rowLabels_[i] = ui.label(fmt::format("lbl_lastserver_{}", i + 1));
    }
    // The full-size geometry has to be read before showListView shrinks the box and moves row 1;
    // showRecentView puts these values back.
    curSize_ = cur_->getContentSize();
    curPos_ = cur_->getPosition();
    row1Pos_ = rows_[0]->getPosition();
    // Loaded once and kept across visits, since list items are clones of it and the template
    // itself is not put in the list.
    if (!itemTemplate_) itemTemplate_ = client_.engine().layouts().load(std::string(kItemLayout));
    testPassword = client_.settings().testSwitchCode;

    // From this tap on, doEnterLogin no longer overwrites the stored slots with the first servers
    // of the list.
    onClick(loginButton_, [this] {
        doLogin();
        client_.engine().store().setStringForKey(kHasLoginRecent, "1");
    });
    onClick("btn_change_account", [this] {
        if (client_.user().server.url.empty()) {
            client_.messageManager().show("Please select a server.");
            return;
        }
        client_.platform().doLogout();
    });
    // Reopens the group drawn last, or the group picked by doEnterLogin if none has been drawn
    // yet. With neither, as when no server ids came, the tap does nothing.
    onClick(chooseButton_, [this] {
        if (recsid)
            showListView(groupOf(*recsid));
        else if (firstGroup_)
            showListView(*firstGroup_);
    });
    // The box takes touches just while the list is open, so this tap is the way back from the
    // list.
    onClick(cur_, [this] { showRecentView(); });
    // An empty slot still gets the highlight but leaves the chosen server as it was.
    onClickEach("sververSelectImg_{}", 1, kRows, [this](int k) {
        selectRow(k);
        if (localLastestServerList[k - 1]) client_.user().server = *localLastestServerList[k - 1];
        // Row 1 fills the shrunk box over the list: its tap is the box's way back too.
        if (listShown_) showRecentView();
    });

    // The hidden test switch: a masked box lying on the version label.
    InputBoxStyle test;
    test.name = "box_test";
    test.placeholder = "Click to enter test passwords";
    test.maxLength = 14;
    test.password = true;
    // The box is a child of the label and covers its area. It stays invisible until
    // onVersionTapped shows it, and even then has opacity 0.
    testBox_ = addInputBox(version_, test);
    testBox_->setOpacity(0);
    testBox_->setVisible(false);
    // Taps reach the label below as well.
    testBox_->setSwallowTouches(false);
    onClick(
        version_, [this] { onVersionTapped(); }, "0");

    loginName_->setString(client_.engine().store().getStringForKey("login_name"));
    qq_->setString("Contact our support.");
    const auto& platform = client_.platform();
    const std::string& channel = platform.platformType;
    // The support line is shown on normal platforms alone, and not on these three channels.
    if (!platform.platformIsNormal() || channel == Platform::platform_cmgame || channel == Platform::platform_yxjd ||
        channel == Platform::platform_pp)
        qq_->setVisible(false);
    ui.widget("Panel_4")->setVisible(false);
    list_->setDirection(engine::ui::ScrollDirection::Vertical);
    list_->setItemsMargin(8);
    list_->setBounceEnabled(true);
    // Hidden until doEnterLogin has servers to show and calls showRecentView.
    for (const auto& w : std::initializer_list<std::shared_ptr<engine::ui::Widget>>{cur_, select_, list_}) {
        w->setVisible(false);
        w->setTouchEnabled(false);
    }
    listShown_ = false;
}

// Clears the groups and their fetch marks together: a mark left at 1 would make the next visit
// draw a group whose items no longer exist.
void LoginUI::onReleaseTree() {
    // Group items belong to the tree that goes.
    servers.clear();
    serversGet.clear();
    fetching_.clear();
    testBox_.reset();
}

// Without a tree the name is dropped here; doEnterLogin sets the label from the platform's login
// id when a session exists.
void LoginUI::setLoginName(const std::string& name) {
    if (!hasTree()) return;
    loginName_->setString(name);
}

// Order matters throughout: `gap` must be known before any id is turned into a group, the groups
// must exist before details are asked for, and the slots must be filled before the chosen server
// is taken from slot 1.
void LoginUI::doEnterLogin(const json& info) {
    serverInfo = info;
    entered = true;
    cclog("login screen entered");

    version_->setString("Ver. " + client_.config().getCurVersion());
    // The old mark was worked out with the previous gap, so it could point at the wrong group once
    // the new gap is read.
    recsid.reset();
    showNotice(field(info, "news"));

    const json& list = field(info, "serverlist");
    gap = 10;
    close = false;
    // With no usable list the method stops here, before the groups, the recent rows and the
    // platform login.
    if (!list.is_array() && !list.is_object()) return;
    serverList.clear();
    for (std::size_t i = 1; i <= count(list); ++i) serverList.push_back(ServerRecord::from(at(list, i)));

    // A gap below 1 is raised to 1, as groupOf divides by it.
    if (!absent(field(info, "gap"))) gap = std::max<long long>(1, jint(field(info, "gap")));
    servers.clear();
    serversGet.clear();
    fetching_.clear();
    std::vector<long long> allsid;
    for (const auto& id : splitText(jstr(field(info, "allsid")), ',')) {
        long long sid = whole(textNum(id));
        if (sid <= 0) continue;
        allsid.push_back(sid);
        // Indexing alone creates the group and an empty record under the id. onDetails later fills
        // just the ids entered here: with gap 10, "3,7,12" gives group 0 with 3 and 7, and group 1
        // with 12.
        servers[groupOf(sid)].list[sid];
    }
    for (auto& [g, group] : servers) {
        serversGet[g] = 0;
        group.item = newItem(groupName(g), kGroupColor, kImgPlain);
        // A tap on the group already drawn folds or unfolds it; a tap on another group opens that
        // one unfolded. Tapping group 2 three times, starting from group 1, shows its servers,
        // hides them and shows them again.
        onClick(group.item, [this, g = g] {
            bool own = recsid && groupOf(*recsid) == g;
            close = own ? !close : false;
            showListView(g);
        });
    }

    auto& store = client_.engine().store();
    if (!allsid.empty()) {
        long long stored = whole(textNum(store.getStringForKey(kSlotKeys[0])));
        // The last used server decides which group is fetched first, provided it is still offered;
        // otherwise the first id of `allsid` does.
        bool known = std::find(allsid.begin(), allsid.end(), stored) != allsid.end();
        firstGroup_ = groupOf(known ? stored : allsid.front());
        refreshServerlist(known ? stored : allsid.front());
    }

    // Defaults come first: empty slots take the servers in list order. The loop below then
    // overwrites a slot whose stored id is found in the list.
    for (std::size_t i = 0; i < serverList.size() && i < localLastestServerList.size(); ++i)
        if (!localLastestServerList[i]) localLastestServerList[i] = serverList[i];
    for (const auto& record : serverList) {
        for (int k = 0; k < kRows; ++k) {
            if (store.getStringForKey(kSlotKeys[k]) != std::to_string(record.index)) continue;
            localLastestServerList[k] = record;
            setRecentLabel(k + 1, record);
        }
    }
    showRecentView();
    // Slot 1 is preselected. If it is empty the user gets a blank record, and doLogin refuses to
    // go on while the server's url is empty.
    client_.user().server = localLastestServerList[0].value_or(ServerRecord{});

    // No login was tried on this device yet, so the defaults are labelled and stored as if they
    // were recent servers.
    if (store.getStringForKey(kHasLoginRecent) != "1") {
        for (int k = 0; k < kRows; ++k) {
            if (!localLastestServerList[k]) continue;
            setRecentLabel(k + 1, *localLastestServerList[k]);
            store.setStringForKey(kSlotKeys[k], std::to_string(localLastestServerList[k]->index));
        }
        showRecentView();
        client_.user().server = localLastestServerList[0].value_or(ServerRecord{});
    }

    // Asks for the platform login at once when there is no session; with a session the login id is
    // shown and the player goes on by the login button.
    auto& platform = client_.platform();
    if (!platform.platform || platform.platform->login_session.empty())
        platform.doLogin();
    else
        loginName_->setString(platform.platform->login_id);
}

// News has to be a string in run notation. Other content is logged and skipped, so a malformed
// notice doesn't stop the login.
void LoginUI::showNotice(const json& news) {
    if (absent(news)) return;
    auto runs = news.is_string() ? parseRunNotation(news.get<std::string>()) : std::nullopt;
    if (!runs) {
        cclog("notice not shown: not a list of text runs");
        return;
    }
    RichElements elements;
    for (const auto& r : *runs) elements.push_back(RTE(r.text, r.size, r.color));
    client_.dialogManager().showDialog<InfoDialog>("Notice", elements);
}

// --- server labels and groups

std::string LoginUI::stateText(const ServerRecord& server) {
    // Indexed by state minus 1: state 2 on a server "S1" gives "S1(Hot)". States outside 1 to 5
    // read as maintenance.
    static const char* const kSuffix[] = {"(Normal)", "(Hot)", "(Full)", "(Queue)", "(NEW)"};
    const char* suffix = server.state >= 1 && server.state <= 5 ? kSuffix[server.state - 1] : "(Maintenance)";
    return server.name + suffix;
}

// The cases match the order of the suffixes in stateText, and the default grey goes with
// maintenance; change both together.
engine::Color3B LoginUI::stateColor(long long state) {
    switch (state) {
        case 1:
            return {0, 255, 0};
        case 2:
            return {255, 153, 0};
        case 3:
            return {255, 0, 0};
        case 4:
            return {0, 204, 255};
        case 5:
            return {255, 255, 0};
        default:
            return {153, 153, 153};
    }
}

long long LoginUI::groupOf(long long serverId) const {
    // Floored, so that an id of 0 or below lands in a group of its own.
    long long d = serverId - 1;
    // With gap 10, ids 1 to 10 give 0 and 11 gives 1. Id 0 has d = -1, so -((1 + 9) / 10) = -1;
    // plain division would truncate it to 0, into the group of id 1.
    return d >= 0 ? d / gap : -((-d + gap - 1) / gap);
}

// The range is shown modulo 1000: with gap 10, group 100 covers 1001 to 1010 and reads "1-10
// Server". The ranges ending at 1000 and starting at 2001 get a name and 0-0 in place of their
// numbers.
std::string LoginUI::groupName(long long g) const {
    long long a = g * gap + 1;
    long long b = g * gap + gap;
    std::string prefix;
    long long first = a % 1000, last = b % 1000;
    if (b >= 900000) prefix = "Intranet";
    if (b == 1000) {
        prefix = "Internet";
        first = last = 0;
    }
    if (g * gap == 2000) {
        prefix = "Test";
        first = last = 0;
    }
    return fmt::sprintf("%s%d-%d Server", prefix, first, last);
}

// Joins the group's ids with commas for the detail request, from the placeholders as well as from
// records already filled. An unknown group gives an empty string.
std::string LoginUI::getSids(long long group) const {
    auto it = servers.find(group);
    if (it == servers.end()) return "";
    std::string out;
    for (const auto& [id, record] : it->second.list) {
        if (!out.empty()) out += ",";
        out += std::to_string(id);
    }
    return out;
}

// Clones the template, so text, colour and image can be set without touching other items. A null
// image keeps the template's own.
std::shared_ptr<engine::ui::Widget> LoginUI::newItem(const std::string& text, engine::Color3B color,
                                                     const char* image) {
    auto item = itemTemplate_->clone();
    UiDelegate proxy(item);
    auto label = proxy.label("server_name");
    label->setString(text);
    label->setTextColor(color);
    setItemImage(item, image);
    return item;
}

void LoginUI::setItemImage(const std::shared_ptr<engine::ui::Widget>& item, const char* image) {
    if (!image) return;
    if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(item)) img->loadTexture(image);
}

void LoginUI::setRecentLabel(int row, const ServerRecord& server) {
    rowLabels_[row - 1]->setString(stateText(server));
    rowLabels_[row - 1]->setTextColor(stateColor(server.state));
}

// Redraws all the rows, so that a single one is highlighted; the chosen server is set by the
// caller.
void LoginUI::selectRow(int row) {
    for (int k = 1; k <= kRows; ++k) rows_[k - 1]->loadTexture(k == row ? kImgSelected : kImgPlain);
}

// Moving to another group unfolds it; staying in the same one keeps its folded state.
void LoginUI::refreshServerlist(long long serverId) {
    long long g = groupOf(serverId);
    if (!recsid || groupOf(*recsid) != g) close = false;
    getServerlistDetail(g);
}

// Asks the server once per group. A group already fetched is drawn from memory, and a second call
// while the request is under way returns, leaving the drawing to the reply.
void LoginUI::getServerlistDetail(long long group) {
    if (serversGet[group] == 1) {
        refreshUI(group);
        return;
    }
    if (fetching_[group]) return;
    fetching_[group] = true;
    auto& config = client_.config();
    auto& platform = client_.platform();
    std::string url = fmt::sprintf("%s?func=serverlistdetail&platform=%s&channel=%s&ver=%s&installedVersion=%s&sids=%s",
                                   config.getServerUrl(), enc(platform.platformType), enc(platform.getChannel()),
                                   enc(config.getCurVersion()), enc(config.gameVersion), enc(getSids(group)));
    auto command = Command::create(client_);
    command->cmd = "serverlistdetail";
    // A weak reference, so a pending request doesn't keep a released tree alive. Comparing it with
    // the current root also rejects a reply that arrives after the screen was built anew.
    std::weak_ptr<engine::Node> tree = root();
    command->onData = [this, tree, group](const std::string& text) {
        if (tree.expired() || tree.lock() != root()) return;  // a later visit builds its own groups
        fetching_[group] = false;
        onDetails(group, text);
    };
    command->onError = [this, tree, group](const std::string&, const std::string&) {
        if (tree.expired() || tree.lock() != root()) return;
        // The mark is cleared but `serversGet` stays 0, so opening the group again sends a new
        // request.
        fetching_[group] = false;
        detailsFailed();
    };
    command->doSend(url, "", false);
}

// An unreadable or empty reply leaves `reply` without a list and so ends in detailsFailed, the
// same way as a failed request.
void LoginUI::onDetails(long long group, const std::string& text) {
    json reply;
    try {
        if (!holdsNoValue(text)) reply = parseBounded(text);
    } catch (const std::exception& e) {
        cclog("server list details unreadable: %s", engine::loggable(e.what()));
    }
    const json& list = field(reply, "serverlist");
    if (!list.is_array() && !list.is_object()) {
        detailsFailed();
        return;
    }
    for (std::size_t i = 1; i <= count(list); ++i) {
        ServerRecord record = ServerRecord::from(at(list, i));
        // The record is filed by its own id, not by the group asked for, so a reply may also fill
        // servers of other groups.
        auto g = servers.find(groupOf(record.index));
        if (g == servers.end()) continue;
        auto placeholder = g->second.list.find(record.index);
        if (placeholder == g->second.list.end()) continue;  // not a server of allsid
        placeholder->second = record;
        auto item = newItem(stateText(record), stateColor(record.state), kImgServer);
        // The handler keeps its own copy of the record, as the local one ends with this pass of
        // the loop.
        onClick(item, [this, record] { pickServer(record); });
        g->second.serverItems[record.index] = item;
    }
    // Marked before drawing, and even when no record matched; the group isn't requested again
    // during this visit.
    serversGet[group] = 1;
    refreshUI(group);
}

void LoginUI::detailsFailed() {
    client_.alertManager().ok(
        "Connection failed",
        {alertText("Failed to retrieve server list, please restart the game in a better network.")}, [this] {
            // The player may answer the alert after the screen has gone, when its widgets can't be
            // used.
            if (hasTree()) showRecentView();
        });
}

void LoginUI::pickServer(const ServerRecord& server) {
    auto& user = client_.user();
    // A character uid picked on another server must not be carried into the sign-in on this one.
    if (user.server.index != server.index) loginUid.clear();
    user.server = server;
    setRecentLabel(1, server);
    selectRow(1);
    showRecentView();
}

// Rebuilds the list from the headers and items held in `servers`, which keep the widgets alive
// when the list is emptied. The groups run from the highest number down, and the servers of group
// `g` follow its header unless `close` is set.
void LoginUI::refreshUI(long long g) {
    list_->removeAllItems();
    if (recsid) {
        auto shown = servers.find(groupOf(*recsid));
        // The old header is reset before the new one is marked; in the other order, redrawing the
        // same group would lose its mark.
        if (shown != servers.end()) setItemImage(shown->second.item, kImgPlain);
    }
    if (auto it = servers.find(g); it != servers.end()) setItemImage(it->second.item, kImgShownGroup);
    for (auto it = servers.rbegin(); it != servers.rend(); ++it) {
        list_->pushBackCustomItem(it->second.item);
        if (it->first != g || close) continue;
        std::vector<std::pair<long long, std::shared_ptr<engine::ui::Widget>>> shown;
        for (const auto& [id, item] : it->second.serverItems) shown.emplace_back(id % 1000, item);
        // Sorted by the number within the thousand, largest first: ids 1009, 1010 and 1003 come
        // out as 1010, 1009, 1003.
        std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [key, item] : shown) list_->pushBackCustomItem(item);
    }
    // Remembers the group by the first id of its range, which need not be a real server: with gap
    // 10, group 2 gives 21, and groupOf(21) is 2 again.
    recsid = g * gap + 1;
}

// --- the two views

void LoginUI::showRecentView() {
    listShown_ = false;
    select_->setVisible(false);
    select_->setTouchEnabled(false);
    list_->setTouchEnabled(false);
    cur_->setVisible(true);
    // With the box deaf to touches here, a tap on it no longer counts as a return from the list.
    cur_->setTouchEnabled(false);
    cur_->setContentSize(curSize_);
    cur_->setPosition(curPos_);
    rows_[0]->setPosition(row1Pos_);
    label10_->setVisible(true);
    for (int k = 0; k < kRows; ++k) rows_[k]->setVisible(true);
    chooseButton_->setVisible(true);
    loginButton_->setVisible(true);
}

void LoginUI::showListView(long long group) {
    listShown_ = true;
    // A group already fetched is drawn at once; otherwise the list opens with its earlier content
    // and is redrawn when the reply comes.
    getServerlistDetail(group);
    select_->setVisible(true);
    select_->setTouchEnabled(true);
    list_->setVisible(true);
    list_->setTouchEnabled(true);
    cur_->setVisible(true);
    cur_->setTouchEnabled(true);
    // Only row 1 stays, in a box shrunk to it; the box's top moves to the list's top.
    engine::Vec2 anchor = cur_->getAnchorPoint();
    cur_->setContentSize({curSize_.width, kShrunkHeight});
    // Positions name the anchor, so the part of the box above it is taken off the wanted top. With
    // an anchor at 0.5 and height 80, y is 840 - 40 = 800 and the box reaches from 760 to 840.
    cur_->setPositionY(kShrunkTop - (1 - anchor.y) * kShrunkHeight);
    rows_[0]->setPosition({row1Pos_.x, kShrunkHeight / 2});
    label10_->setVisible(false);
    rows_[1]->setVisible(false);
    rows_[2]->setVisible(false);
    chooseButton_->setVisible(false);
    loginButton_->setVisible(false);
}

// --- recent servers at sign-in

void LoginUI::rotateRecent() {
    const ServerRecord& chosen = client_.user().server;
    auto& slots = localLastestServerList;
    auto is = [&](int k) { return slots[k] && slots[k]->index == chosen.index; };
    if (!is(0)) {
        if (is(1))
            slots = {chosen, slots[0], slots[2]};
        else
            slots = {chosen, slots[0], slots[1]};
    }
    auto& store = client_.engine().store();
    // An empty slot leaves its stored key untouched.
    for (int k = 0; k < kRows; ++k)
        if (slots[k]) store.setStringForKey(kSlotKeys[k], std::to_string(slots[k]->index));
}

// --- the hidden test switch

void LoginUI::onVersionTapped() {
    const Settings& settings = client_.settings();
    // No configured code: the switch is off.
    if (settings.testSwitchCode.empty() || !testBox_) return;
    // The first tap just counts and the second shows the box. Later taps test what was typed, and
    // do nothing while it is empty.
    ++testClickCount;
    if (testClickCount >= 2 && !isTestMode) {
        testBox_->setVisible(true);
        isTestMode = true;
        return;
    }
    if (!isTestMode || testBox_->getText().empty()) return;
    // The settings hold the scrambled form, so the typed text gets its suffix and is scrambled
    // before comparing.
    if (easyEncrypt(testBox_->getText() + settings.testSwitchSuffix, settings.testSwitchScramble) != testPassword)
        return;
    const char* question = client_.platform().platformType == Platform::platform_gangtai
                               ? "Switch to test server?"
                               : "Switch to test server list?";
    // The counters are reset on yes alone; after a no, the next tap with the same text asks again.
    // The server list is switched before the update restarts, so that the restart runs with the
    // test setting.
    client_.alertManager().yesno("Debug", {alertText(question)}, [this] {
        testClickCount = 0;
        isTestMode = false;
        auto& config = client_.config();
        config.isTest = true;
        config.switchServerList(true);
        releaseTree();
        doStartAutoUpdate(client_);
    });
}

// Joins three parts: the odd positions shifted into printable characters, a number folded from the
// bytes, and the second half shifted likewise. Changing any step changes the result and so no
// longer matches a configured code.
std::string LoginUI::easyEncrypt(const std::string& text, const Settings::Scramble& c) {
    const std::size_t n = text.size();
    // For 5 characters this is 3: positions 1 and 2 go into `half`, 3 to 5 into the suffix. For 4
    // it is also 3, leaving 3 and 4 for the suffix.
    const std::size_t middle = n / 2 + 1;  // positions count from 1
    std::string prefix, suffix;
    double even = 0, half = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        long long b = static_cast<unsigned char>(text[i - 1]);
        long long pos = static_cast<long long>(i);
        if (i % 2 == 1)
            prefix += printable(b + pos * c.prefixStep + c.prefixOffset);
        else
            even = even * c.evenFactor + static_cast<double>(b);
        if (i < middle) half = half * c.halfFactor + static_cast<double>(b);
        if (i >= middle) suffix += printable(b + pos * c.suffixStep + c.suffixOffset);
    }
    // At most 14 significant digits are kept; a larger sum turns to exponent form, whose sign and
    // letter the next loop leaves alone.
    std::string number = fmt::sprintf("%.14g", even + half);
    // Every second character, if a digit, becomes a letter two steps apart per unit: "12345" turns
    // into "1e3i5".
    for (std::size_t i = 1; i < number.size(); i += 2)
        if (number[i] >= '0' && number[i] <= '9') number[i] = static_cast<char>('a' + (number[i] - '0') * 2);
    return prefix + number + suffix;
}

// --- sign-in

void LoginUI::loadCfgData() { client_.configData().loadCfgData(); }

int LoginUI::isFirst(long long n, long long m) const { return client_.configData().isFirst(n, m); }

void LoginUI::doLogin() {
    if (client_.user().server.url.empty()) {
        client_.messageManager().show("Please select a server.");
        return;
    }
    loadCfgData();
    // Stored before the platform is asked, so the choice survives even if the player must first
    // log in there.
    rotateRecent();
    auto& platform = client_.platform();
    if (!platform.platform || platform.platform->login_session.empty()) {
        platform.doLogin();
        return;
    }
    loginButton_->setEnabled(false);
    // The button is locked briefly against repeated taps and comes back after the pause, whatever
    // the login's outcome.
    loginEnable_ = after(kLoginButtonPause, [this] { loginButton_->setEnabled(true); });
    platform.platform->doGameLogin([this] {
        auto& user = client_.user();
        // Without a character list the key is used as it stands, together with the current
        // `loginUid`.
        if (!user.uidkey.isList()) {
            signIn();
            return;
        }
        const auto& characters = user.uidkey.characters();
        if (characters.empty()) {
            // Nothing to sign in with: the player stays here.
            client_.messageManager().show("This account has no character yet.");
            return;
        }
        if (characters.size() == 1) {
            signInAs(characters.front());
            return;
        }
        client_.dialogManager().showDialog<ChoseAccounts>([this](const CharacterEntry& c) { signInAs(c); });
    });
}

// Taken by value on purpose: the entry may live in the very list that the assignment to `uidkey`
// replaces, and a reference would then dangle.
void LoginUI::signInAs(CharacterEntry character) {
    loginUid = std::move(character.uid);
    client_.user().uidkey = std::move(character.key);
    signIn();
}

void LoginUI::signIn() {
    // The uid is set from its text form before the request goes out.
    client_.user().uid = whole(textNum(loginUid));
    send("login", json::array(), [this](const json& payload) { afterLogin(payload); });
}

void LoginUI::afterLogin(const json& payload) {
    if (refused(payload)) return;
    const json& record = at(payload, 3);
    // The user record is loaded first, as the job test below decides between a new character and
    // entering the game.
    client_.gameUI().onLoadUinfo(record);
    client_.map().mapid = jint(field(record, "nowmid"));
    // Not awaited: until it answers, the previous offset holds.
    client_.sendCommand("getServerTime", [this, t0 = std::floor(getSystemTime(client_))](const json& reply) {
        client_.session().takeServerTime(reply, t0, std::floor(getSystemTime(client_)));
        cclog("server clock taken");
    });
    // Job 0 means none chosen yet: the guide plays first, then the job choice opens over this
    // screen.
    if (client_.user().ujob == 0) {
        NewGuide::show(client_, [this] { startChooseJob(); });
        client_.uMeng().startLevel("map1");
        return;
    }
    client_.gameUI().doEnterGame();
}

void LoginUI::startChooseJob() {
    // The guide may end after this screen's tree has been released, leaving nothing to attach the
    // choice to.
    if (!hasTree()) return;
    // A chooser from an earlier try gives up its tree before the new one replaces it.
    if (chooseJobUi) chooseJobUi->releaseTree();
    chooseJobUi = std::make_unique<ChooseJob>(client_);
    auto tree = chooseJobUi->init();
    root()->addChild(tree, zorder::kLoginOverlay);
}

void LoginUI::doExitGame() {
    client_.messageManager().purgeMessages();
    client_.engine().director().popScene();
    // Put off to the scheduler, so this call can return to its caller before the widgets are
    // released.
    client_.scheduler().performWithDelayGlobal(
        [this] {
            releaseTree();
            doStartAutoUpdate(client_);
        },
        0);
}

// Goes back from the job choice to the login screen: dialogs and chooser go, the user data starts
// afresh, and this screen's own tree stays.
void LoginUI::doExitJob() {
    client_.dialogManager().doCleanup();
    if (chooseJobUi) {
        chooseJobUi->releaseTree();
        chooseJobUi.reset();
    }
    client_.user().init();
}

}  // namespace game
