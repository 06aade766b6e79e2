#pragma once
// The main page (`mainUI`), the hub screen shown right after entering the
// game: the player's counters, the server clock, the win rate and farmed map,
// the row of active buffs, the badges, the guide markers of its buttons and
// the buttons to the features behind their level and power gates.
//
// The clock ticks every second from creation on, also while another screen
// is shown; each tick also checks whether the earliest buff has run out.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "src/Model/Buff.h"
#include "src/UI/Screen.h"

namespace game {

class Command;

class MainUI : public Screen {
public:
    static constexpr std::string_view kName = "mainUI";
    static constexpr std::string_view kLayout = "res/ui/main-main.json";
    explicit MainUI(Client& c) : Screen(c, kName, kLayout) {}

    void onShow() { refreshUinfoDisplay(); }
    // The yes/no alert "Reload"; yes leaves the game.
    void exitGame();
    // 0.5 s later: the gift, guild and friend-request badges, then the buffs.
    void showImg();
    // Redraws the player's counters, badges and class icon.
    void refreshUinfoDisplay();
    // The clock's tick: the server time, then the buff-expiry check.
    void refreshTime();
    // The last fight's win rate, coloured by its change.
    void setBattleRate(double rate);
    // The rising gold and experience gains, while the page is the visible screen.
    void battleFinish(double gold, double exp);
    // Asks for the active buffs and redraws the icon row.
    void showBuff();

    // Guide markers of the page's buttons (`grow` drives the gift badge).
    void setGuideIcon(std::string_view id);
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

    // --- the rules behind the widgets
    // "Server Time: 7:05:09": the hour in the server's zone, plain.
    static std::string serverTimeText(long long serverNow, double serverTimeZone);
    // White for a first or equal rate, green for a rise, red for a fall.
    static engine::Color3B rateColour(std::optional<double> before, double rate);
    // The experience bar's percent; full when the level's bounds are equal.
    static double expPercent(double exp, double levelMin, double levelMax);

    // The last list received, earliest end first; none before the first reply.
    std::optional<std::vector<BuffRecord>> buffList;
    // A tap on the buff row waits for a fresh list before opening the dialog.
    bool openDialog = false;
    // The last win rate shown; none until the first.
    std::optional<double> battleWinRate;

    static constexpr int kBuffSlots = 6;

    // The smelting dialog, and the guide its marker on this page leads to.
    void openSmelting();

private:
    void onCreate() override;
    void bindControls();
    void bindGuideMarkers();
    void placeRows();
    // A power gate: true when it holds, else its refusal shown.
    bool gate(bool holds, const std::string& refusal);
    void openManor();
    void tapBuffRow();
    void onBuffs(const nlohmann::json& payload);
    bool buffRequestInFlight() const;
    bool growUnseen() const;
    // Dialogs and tutorials that come with other features: opened by name once
    // they are registered, else logged.
    void openByName(std::string_view dialog);
    void showTutorial(std::string_view guide);

    Timer clock_;
    Timer showImgTimer_;
    Timer expGainTimer_;
    std::weak_ptr<Command> buffRequest_;
    std::shared_ptr<engine::ui::Text> lblTime_;
    std::shared_ptr<engine::ui::Text> lblRate_;
    std::shared_ptr<engine::ui::Text> lblUsername_, lblLv_, lbmCoin_, lbmZuanshi_, bmfVip_;
    std::shared_ptr<engine::ui::LoadingBar> expbar_;
    std::shared_ptr<engine::ui::Widget> expBack_;
    std::shared_ptr<engine::ui::ImageView> iconJob_;
    // The badges of the gift, More, sign-in and events buttons.
    std::shared_ptr<engine::ui::Widget> imgNewGift_, imgNewMore_, imgUnsign_, imgNewActivety_;
    std::vector<std::shared_ptr<engine::ui::Widget>> buffSlots_;
    std::vector<std::shared_ptr<engine::ui::ImageView>> buffIcons_;
};

}  // namespace game
