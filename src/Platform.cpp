/*
 * Maps the channel name in platformType to behaviour and stands between the game and the channel's
 * adapter. getPlatform builds that adapter; requests that go through adapter() throw until it has
 * run. A purchase goes from buyItem, usually by way of sendOrder, to the adapter's pay, and
 * onChargeSuccess later looks up the order's kind in orderKinds_. Calls to the native side pass
 * through two wrappers that guard their callbacks and turn a failed call into a ScriptError.
 */
#include "src/Platform.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "src/Chartboost.h"
#include "src/Client.h"
#include "src/Functions.h"
#include "src/GameStay.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform/PlatformGangtaien.h"
#include "src/Platform/PlatformLocal.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "src/TalkingData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/ChooseJob.h"
#include "src/UI/GameUI.h"
#include "src/UI/LoginUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/User.h"

namespace game {

namespace {

// The match is exact and respects case, so a channel name must be spelled as its constant is.
bool isOneOf(const std::string& v, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (v == n) return true;
    return false;
}

// "gangtaien" -> "Gangtaien"
std::string moduleName(const std::string& channel) {
    // The rest of the name is lowered as well, so "iTools" becomes "PlatformItools".
    std::string name = channel;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "Platform" + name;
}

// Returns null for a module it does not know; getPlatform then puts the base adapter in its place.
std::unique_ptr<PlatformAdapter> makeAdapter(const std::string& module, Client& client) {
    if (module == "PlatformLocal") return std::make_unique<PlatformLocal>(client);
    if (module == "PlatformGangtaien") return std::make_unique<PlatformGangtaien>(client);
    return nullptr;
}

}  // namespace

Platform::Platform(Client& client) : client_(client) {}

// Defined here because the header only declares Chartboost, and destroying the unique_ptr needs
// the full type.
Platform::~Platform() = default;

bool Platform::isAndroid() const { return client_.targetPlatform == engine::TargetPlatform::Android; }

bool Platform::isIos() const { return client_.isPhone(); }

// Turns a request made before getPlatform into a script error instead of a null dereference.
PlatformAdapter& Platform::adapter() {
    if (!platform) throw ScriptError("no channel adapter loaded");
    return *platform;
}

// --- channel questions

bool Platform::platformIsGangtai() const {
    return isOneOf(platformType, {platform_gangtai, platform_gangtai_nirv, platform_gangtaien, platform_gangtaien2,
                                  platform_gangtaiios, platform_gangtaiiosen});
}

bool Platform::platformIsAsian() const { return isOneOf(platformType, {platform_asianen, platform_asianenios}); }

bool Platform::platformIsVietnam() const { return platformType == platform_vietnam; }

// Whatever the three groups leave over, which includes "local"; useGotye has to exclude that one
// itself.
bool Platform::platformIsNormal() const { return !platformIsGangtai() && !platformIsAsian() && !platformIsVietnam(); }

bool Platform::useGotye() const { return platformIsNormal() && platformType != "local"; }

bool Platform::useChartboost() const { return platformType == platform_gangtaien; }

// Before an adapter is loaded the name list alone decides; afterwards the adapter's flag can add a
// channel but not remove one.
bool Platform::needGameLogin() const {
    return isOneOf(platformType, {platform_qh360, platform_uc, platform_pp, platform_i4}) ||
           (platform && platform->isNeedGameLogin);
}

bool Platform::needShowPlatform() const {
    return isOneOf(platformType, {platform_itools, platform_gangtaiios, platform_kuaiyong, platform_pp, platform_tongbu,
                                  platform_i4}) ||
           (platform && platform->isNeedShowPlatform);
}

bool Platform::MoreDetail() const { return !isAndroid() && platformType == platform_zolmios; }

// --- forwarding

PlatformAdapter& Platform::getPlatform() {
    std::string module = moduleName(platformType);
    cclog("load channel adapter: src/Platform/%s", module);
    // Loading again destroys the previous adapter, so a reference from an earlier call must not be
    // kept.
    platform = makeAdapter(module, client_);
    if (!platform) {
        // A channel without an adapter of its own gets the one that does nothing.
        cclog("no adapter %s; the channel has no SDK calls", module);
        platform = std::make_unique<PlatformAdapter>(client_);
    }
    return *platform;
}

// Created on first use and then kept as long as the Platform lives.
Chartboost& Platform::chartboost() {
    if (!chartboost_) chartboost_ = std::make_unique<Chartboost>(client_);
    return *chartboost_;
}

void Platform::chartboostInit() { chartboost().init(); }

void Platform::initSDK() { adapter().initSDK(); }

void Platform::doLogin() {
    // The adapter is looked up when the task runs, so an adapter that is not loaded raises its
    // error there and not in the caller.
    client_.scheduler().performWithDelayGlobal([this] { adapter().doLogin(); }, 0);
}

void Platform::doLogout() {
    client_.scheduler().performWithDelayGlobal([this] { adapter().doLogout(); }, 0);
}

void Platform::pay(const std::string& orderId, double price, double gems, const std::string& productName) {
    adapter().pay(orderId, price, gems, productName);
}

// Channels that need no name of their own report "0", and that answer works without an adapter.
std::string Platform::getChannel() {
    if (isOneOf(platformType, {platform_3kwan, platform_lengjing}) || (platform && platform->isNeedGetChannel))
        return adapter().getChannel();
    return "0";
}

void Platform::showPlatform() {
    // Channels outside the normal group are forwarded even when needShowPlatform says no.
    if (needShowPlatform() || !platformIsNormal()) adapter().showPlatform();
}

void Platform::doSubmitGameInfo() {
    if (isOneOf(platformType, {platform_uc, platform_oppo, platform_lengjing, platform_cooguo}) ||
        (platform && platform->isNeedSubmitUserInfo))
        adapter().doSubmitUserInfo();
    // The analytics get level and server on channels that skip the adapter call, too.
    auto& analytics = client_.talkingData();
    analytics.setLevel(client_.user().ulv);
    analytics.setGameServer(client_.user().server.name);
}

void Platform::exitApp() {
    if (isAndroid()) callNativeFunc("PushNotification", "showLocalNotification", {}, "()V");
    doExitApplication(client_);
}

void Platform::doExitGame() {
    // These channels leave the whole exit to the adapter, so no question is asked here.
    if (isOneOf(platformType, {platform_uc, platform_jinshan, platform_cmgame, platform_yxjd, platform_lengjing}) ||
        (platform && platform->isNeedCallExit)) {
        adapter().doExitGame();
        return;
    }
    auto text = RichElements{alertText("Are you sure to exit the game?")};
    if (platformType == "yxq") {
        // Copied into the button's handler, which thus opens the address as it was when the dialog
        // was built.
        std::string forum = client_.settings().forumUrl;
        client_.alertManager().yesnook(
            "Hint", text, [this] { exitApp(); }, "Confirm", "Cancel", {}, "Forums", [this, forum] { openUrl(forum); });
        return;
    }
    client_.alertManager().yesno("Hint", text, [this] { exitApp(); });
}

std::string Platform::getClipText() {
    if (isAndroid()) return jstr(callNativeFunc("AppUtils", "getClipText", {}, "()S"));
    if (isIos()) return jstr(callNativeFuncTable("MyPlatform", "getClipText", json::object()));
    return "";
}

bool Platform::isWebAddress(const std::string& url) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string head = lower(url.substr(0, 8));
    std::size_t rest;
    if (head.rfind("https://", 0) == 0)
        rest = 8;
    else if (head.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    // A scheme with nothing after it is no address.
    if (url.size() <= rest) return false;
    // Read as unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
    // fail the test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void Platform::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        cclog("openUrl refused: not an http or https address");
        return;
    }
    // On a system that is neither of the two, a valid address is dropped without a log line.
    if (isAndroid())
        callNativeFunc("AppUtils", "openUrl", {url}, "(S)V");
    else if (isIos())
        callNativeFuncTable("MyPlatformBase", "openUrl", json{{"url", url}});
}

void Platform::startNewVersionUpdate(const std::string& url, long long force, std::function<void()> callback) {
    if (isAndroid()) {
        // Adapts the continuation to the bridge's callback type: the text it delivers is ignored,
        // and an empty continuation is allowed.
        engine::NativeCallback cb = [callback](const std::string&) {
            if (callback) callback();
        };
        // The signature follows the order of the arguments: the address as S, then force and the
        // callback, both as I.
        callNativeFunc("AppUpdate", "callUpdate", {url, static_cast<std::int64_t>(force), std::move(cb)}, "(SII)V");
    } else if (platformType == platform_zolmios) {
        adapter().doShowUpdate(std::move(callback), url);
    } else {
        // No app updater here: the continuation is never called.
        cclog("new app version offered at %s: this system cannot install it", engine::loggable(url));
    }
}

void Platform::onLoginSuccess(const std::string& accountName) {
    client_.scheduler().performWithDelayGlobal(
        [this, accountName] {
            // An empty account name leaves the login field as it is; the welcome appears either
            // way.
            if (!accountName.empty()) client_.loginUI().setLoginName(accountName);
            client_.messageManager().show("Welcome to Varnhold!");
        },
        0);
}

// Channels not named here use the default table, for example "gangtai2" and "vietnam".
const UgPriceTable& Platform::priceTable() const {
    const auto& cfg = client_.configData();
    const std::string& p = platformType;
    if (p == platform_zolmios) return cfg.cfg_ug_price_appstore;
    if (p == platform_gangtai) return cfg.cfg_ug_price_gangtai;
    if (p == platform_gangtaiios) return cfg.cfg_ug_price_appstore_gangtai;
    if (p == platform_cmgame || p == platform_yxjd) return cfg.cfg_ug_price_cmgame;
    if (p == platform_gangtaien || p == platform_asianen) return cfg.cfg_ug_price_gangtaien;
    if (p == platform_gangtaiiosen || p == platform_asianenios) return cfg.cfg_ug_price_gangtaiiosen;
    if (p == platform_gangtaien2) return cfg.cfg_ug_price_gangtaien2;
    if (p == platform_cmgameios) return cfg.cfg_ug_price_cmgameios;
    return cfg.cfg_ug_price;
}

void Platform::buyItem(double index, int kind) {
    const auto now = static_cast<long long>(client_.engine().clock().wallTime());
    // Times are whole seconds and a gap of 2 still locks. As the time is stored before the check
    // returns, ignored calls extend the lock: of calls at 100, 102 and 104 only the first goes
    // through.
    const bool locked = lastPayTime != 0 && now - lastPayTime <= 2;
    lastPayTime = now;
    if (locked) return;

    double price = 0;
    long long gems = 0;
    // No price row is involved: an amount of 30 costs 30 and brings 300 gems.
    if (kind == 3) {
        const long long amount = whole(index);
        price = static_cast<double>(amount);
        gems = 10 * amount;
    } else {
        const auto& table = priceTable();
        auto row = table.find(static_cast<int>(whole(index)));
        // Ends the purchase before an order exists. The lock is already set by then, so the next
        // try has to wait as well.
        if (row == table.end()) {
            cclog("buyItem: no price row %s", numText(index));
            return;
        }
        price = row->second.price;
        gems = row->second.gems;
    }
    // This channel asks the server for no trade code. Its orders share one fixed id, so
    // orderKinds_ holds at most one entry for them.
    if (platformType == platform_zolmios) {
        orderKinds_["11"] = kind;
        adapter().pay("11", price, static_cast<double>(gems), "");
        return;
    }
    sendOrder(kind, price, gems);
}

// Asks the server for a trade code first; the SDK is called from the reply, and a refused request
// leaves no trace in orderKinds_.
void Platform::sendOrder(int kind, double price, long long gems) {
    client_.sendCommand(
        "getTradeCodeNew",
        [this, kind, price, gems](const json& payload) {
            if (refused(client_, payload)) return;
            // Joins the trade code with the server id, so code 5012 on server 3 becomes "5012_3".
            const std::string orderId = fmt::format("{}_{}", jint(at(payload, 2)), client_.user().server.index);
            const std::string product = kind == 2 ? "Monthly Card" : std::to_string(gems) + "Gems";
            // Recorded before pay, so that a confirmation arriving during that call already finds
            // the kind.
            orderKinds_[orderId] = kind;
            adapter().pay(orderId, price, static_cast<double>(gems), product);
            client_.talkingData().doChargeRequest(orderId, product, whole(price), gems, platformType);
        },
        json::array({platformType, kind, numberParam(price), gems}));
}

void Platform::onLeaveGame() {
    // A confirmation that comes after this finds no kind, and even a monthly card then shows the
    // text passed in.
    orderKinds_.clear();
    payRefresh_.reset();
}

void Platform::onChargeSuccess(const std::string& text, const std::string& orderId, double price, bool fromSdk) {
    cclog("payment confirmed: order %s, price %s", engine::loggable(orderId), numText(price));
    // Stays 0 for an order id that is not on record; the message is then shown unchanged.
    int kind = 0;
    if (auto it = orderKinds_.find(orderId); it != orderKinds_.end()) {
        kind = it->second;
        // A kind is used up by its first confirmation.
        orderKinds_.erase(it);
    }
    // An empty text suppresses the message but not the refresh below.
    if (!text.empty()) {
        std::string shown = kind == 2 ? text_charge_mooncard_success : text;
        client_.scheduler().performWithDelayGlobal([this, shown] { client_.messageManager().show(shown); }, 0);
    }
    // Kept in a member so that onLeaveGame can cancel it during the 5 seconds.
    payRefresh_ = client_.scheduler().after(5, [this] {
        // A payment confirmed outside the game has no record to refresh.
        if (!client_.stay().inGame()) return;
        client_.gameUI().loadUinfo();
        client_.sendCommand("getGiftInfoNew", [this](const json& payload) {
            auto& user = client_.user();
            // A null element leaves the player's present value alone; the same holds for the card.
            if (const json& flag = at(payload, 3); !flag.is_null()) user.paygift = jint(flag);
            if (const json& card = at(payload, 4); !card.is_null()) user.mooncard = jint(card);
        });
    });
    // Confirmations that do not come from the SDK are left out of these statistics. The second
    // argument is ten times the price, so 30 is sent with 300.
    if (fromSdk) client_.uMeng().pay(price, price * 10, 50);
}

// --- entry points of the native side

bool Platform::inGame() const { return client_.user().uid != 0 && client_.gameUI().hasMainUI(); }

// Goes through the pointer and not through adapter(), which would throw when no adapter is loaded.
// The name in the login window is emptied in either case.
void Platform::clearChannelLogin() {
    if (platform) {
        platform->login_id.clear();
        platform->login_session.clear();
    }
    client_.loginUI().setLoginName("");
}

// Leaves through the game's own UI; doExitGame of this class is about ending the application.
void Platform::leaveGame() {
    cclog("account switch: leaving the game");
    client_.gameUI().doExitGame();
}

// Handles three states: in the game it leaves, during character creation it closes that screen,
// and otherwise it has nothing to close. The stored login is cleared last in each of them. It runs
// in the client's error trap, as the call comes from the native side.
void Platform::switchAccount() {
    client_.guarded([this] {
        auto& user = client_.user();
        if (inGame()) {
            leaveGame();
        } else if (user.uid != 0 && user.ujob == 0) {
            // A signed-in account still creating its character.
            auto& login = client_.loginUI();
            // Both the screen and its tree may be absent, in which case there is nothing to close.
            if (login.chooseJobUi && login.chooseJobUi->hasTree()) login.chooseJobUi->exitGame();
        }
        clearChannelLogin();
    });
}

// In contrast to switchAccount, a running game is left from the dialog's callback and not at once.
// Outside the game the stored login stays, and the adapter's login starts directly.
void Platform::NewSwitchAccount() {
    client_.guarded([this] {
        if (inGame()) {
            client_.alertManager().ok("Log off", {alertText("Done, backward to Start Menu.")}, [this] {
                leaveGame();
                clearChannelLogin();
            });
        } else {
            adapter().doLogin();
        }
    });
}

// --- the native bridge

std::string Platform::expandSignature(const std::string& signature) {
    // "(S)V" becomes "(Ljava/lang/String;)V". Each capital S is replaced, so pass the short form:
    // a type already written out would have the S of String expanded again.
    std::string out;
    for (char c : signature) {
        if (c == 'S')
            out += "Ljava/lang/String;";
        else
            out += c;
    }
    return out;
}

engine::NativeCallback Platform::guardCallback(engine::NativeCallback fn) {
    // The token belongs to this Platform and expires with it. The callback holds it weakly and
    // captures no this, so it can tell when it has outlived the object.
    std::weak_ptr<int> alive = alive_;
    Client* client = &client_;
    return [alive, client, fn = std::move(fn)](const std::string& text) {
        // Must come before the client pointer is used, since that pointer does not keep the client
        // alive.
        if (alive.expired() || !fn) return;
        client->guarded([&] { fn(text); });
    };
}

// Takes the arguments by value, so that the callbacks among them can be replaced by guarded ones
// in place. Callers must expect a throw, as a failed call does not come back as a null result.
Platform::json Platform::callNativeFunc(const std::string& className, const std::string& method,
                                        std::vector<engine::NativeArg> args, const std::string& signature) {
    for (auto& a : args)
        if (auto* cb = std::get_if<engine::NativeCallback>(&a)) *cb = guardCallback(std::move(*cb));
    engine::NativeResult r = client_.engine().native().callStaticMethod(className, method, args, signature);
    if (!r.ok) {
        cclog("native call %s.%s failed: %s", className, method, engine::loggable(r.error));
        // The expanded signature serves the message alone; the bridge was given the short one.
        throw ScriptError("native call error:" + className + ":" + method + ":aaa:" + expandSignature(signature));
    }
    return r.value;
}

// Guards callbacks and reports failure as callNativeFunc does, but has no signature, so the error
// text ends after "aaa".
Platform::json Platform::callNativeFuncTable(const std::string& className, const std::string& method, const json& table,
                                             std::vector<engine::NativeCallback> callbacks) {
    for (auto& cb : callbacks) cb = guardCallback(std::move(cb));
    engine::NativeResult r =
        client_.engine().native().callStaticMethodTable(className, method, table, std::move(callbacks));
    if (!r.ok) {
        cclog("native call %s.%s failed: %s", className, method, engine::loggable(r.error));
        throw ScriptError("native call error:" + className + ":" + method + ":aaa");
    }
    return r.value;
}

}  // namespace game
