#pragma once
// The channel layer: turns the channel name the native side reports into
// behaviour. It loads the channel's adapter, answers the channel questions,
// forwards login, logout, payment, player-info and user-centre requests to the
// adapter, runs the exit confirmation and wraps the native bridge.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"
#include "src/ConfigData.h"
#include "src/Platform/PlatformAdapter.h"
#include "src/Scheduler.h"

namespace game {

class Chartboost;
class Client;

class Platform {
public:
    using json = nlohmann::json;

    explicit Platform(Client& client);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // --- channel names
    static constexpr const char* platform_3kwan = "3kwan";
    static constexpr const char* platform_anzhi = "anzhi";
    static constexpr const char* platform_az = "anzhi";
    static constexpr const char* platform_asianen = "asianen";
    static constexpr const char* platform_asianenios = "asianenios";
    static constexpr const char* platform_cmgame = "cmgame";
    static constexpr const char* platform_cmgameios = "cmgameios";
    static constexpr const char* platform_cooguo = "cooguo";
    static constexpr const char* platform_gangtai = "gangtai";
    static constexpr const char* platform_gangtai_nirv = "gangtai2";
    static constexpr const char* platform_gangtaien = "gangtaien";
    static constexpr const char* platform_gangtaien2 = "gangtaien2";
    static constexpr const char* platform_gangtaiios = "gangtaiios";
    static constexpr const char* platform_gangtaiiosen = "gangtiosen";
    static constexpr const char* platform_i4 = "i4";
    static constexpr const char* platform_itools = "iTools";
    static constexpr const char* platform_zolmios = "zolmios";
    static constexpr const char* platform_jinshan = "jinshan";
    static constexpr const char* platform_kuaiyong = "kuaiyong";
    static constexpr const char* platform_lengjing = "lengjing";
    static constexpr const char* platform_oppo = "oppo";
    static constexpr const char* platform_pp = "pp";
    static constexpr const char* platform_qh360 = "qh360";
    static constexpr const char* platform_tongbu = "tongbu";
    static constexpr const char* platform_uc = "uc";
    static constexpr const char* platform_vietnam = "vietnam";
    static constexpr const char* platform_yxjd = "yxjd";

    static constexpr const char* text_charge_success = "Gems will be sent to you in 30 seconds!";
    static constexpr const char* text_charge_mooncard_success = "Completed! Please check your mail later！";

    // The channel name, set once at start-up ("local" on the desktop).
    std::string platformType;
    // The loaded channel adapter; null until getPlatform.
    std::unique_ptr<PlatformAdapter> platform;

    // --- channel questions
    bool platformIsGangtai() const;
    bool platformIsAsian() const;
    bool platformIsVietnam() const;
    bool platformIsNormal() const;
    bool useGotye() const;
    bool useChartboost() const;
    bool needGameLogin() const;
    bool needShowPlatform() const;
    bool MoreDetail() const;

    // --- forwarding
    // Loads the adapter of platformType (src/Platform/Platform<Name>).
    PlatformAdapter& getPlatform();
    void chartboostInit();
    void initSDK();
    // Both run on the next frame, never inside the caller's handler.
    void doLogin();
    void doLogout();
    void pay(const std::string& orderId, double price, double gems, const std::string& productName);
    std::string getChannel();
    void showPlatform();
    void doSubmitGameInfo();
    void doExitGame();
    std::string getClipText();
    // Opens an http or https address in the system browser; anything else is refused.
    void openUrl(const std::string& url);
    void startNewVersionUpdate(const std::string& url, long long force, std::function<void()> callback);
    void onLoginSuccess(const std::string& accountName);
    // The gem purchase: kinds 1 a pack (row `index` of the channel's price
    // table), 2 the monthly card (row 1), 3 a free amount (`index` is then the
    // amount, for 10 gems a unit). Calls within 2 seconds of the last are
    // ignored, and renew that lock.
    void buyItem(double index, int kind);
    // The channel's price table, which the purchase dialog shows as well.
    const UgPriceTable& priceTable() const;
    // A channel SDK confirmed a payment: its message on the next frame, the
    // player record and the purchase gifts re-read 5 s later.
    void onChargeSuccess(const std::string& text, const std::string& orderId, double price, bool fromSdk);
    // Leaving the game: orders still open are forgotten and a pending refresh is cancelled.
    void onLeaveGame();
    // Device time (whole seconds) of the last buyItem call; 0 before the first.
    long long lastPayTime = 0;

    // --- entry points of the native side
    void switchAccount();
    void NewSwitchAccount();

    // --- the native bridge
    // Android style. A failure raises "native call error:class:method:aaa:signature".
    json callNativeFunc(const std::string& className, const std::string& method, std::vector<engine::NativeArg> args,
                        const std::string& signature);
    // iOS style: the arguments as one table.
    json callNativeFuncTable(const std::string& className, const std::string& method, const json& table,
                             std::vector<engine::NativeCallback> callbacks = {});
    // The signature as the bridge spells it: S becomes the full string type.
    static std::string expandSignature(const std::string& signature);
    // True for an absolute http or https address without spaces or control bytes.
    static bool isWebAddress(const std::string& url);

    Chartboost& chartboost();

private:
    PlatformAdapter& adapter();
    bool isAndroid() const;
    bool isIos() const;
    bool inGame() const;
    void leaveGame();
    void exitApp();
    void clearChannelLogin();
    // Wraps a native callback so that it runs in the error trap and never
    // reaches a dropped client.
    engine::NativeCallback guardCallback(engine::NativeCallback fn);

    void sendOrder(int kind, double price, long long gems);

    Client& client_;
    std::unique_ptr<Chartboost> chartboost_;
    // The kinds of orders handed to the SDK, by order id: the SDK reports
    // only the id, and the monthly card has a message of its own.
    std::map<std::string, int> orderKinds_;
    Timer payRefresh_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
