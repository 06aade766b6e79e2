#pragma once
// The arena screen: the player's arena card, the challenges left or the
// cooldown with its buy button, and the opponents, each of whom can be
// challenged; it leads to the arena ranking and the honour shop.
//
// The screen object lives for the run. Its cooldown ticks every second on a
// timer of its tree, so it keeps counting while the screen is hidden. The
// opponent list is loaded when the tree is built, by the refresh button and
// after every arena fight (the battle end calls getPvp); a show only re-reads
// the cooldown.

#include <memory>
#include <optional>
#include <string_view>

#include "src/Model/ArenaEntry.h"
#include "src/UI/Screen.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class ListView;
class Text;
}  // namespace engine::ui

namespace game {

class PvpUI : public Screen {
public:
    static constexpr std::string_view kName = "pvpUI";
    static constexpr std::string_view kLayout = "res/ui/pvp.json";
    static constexpr std::string_view kRowLayout = "res/ui/pvp_item.json";
    explicit PvpUI(Client& c) : Screen(c, kName, kLayout) {}

    // What the buy button does: 1 skip the cooldown, 2 buy a challenge, 0 nothing yet.
    int btn_type = 0;
    bool needRefresh = true;
    // Seconds of cooldown left; the server's value replaces it at the first reply.
    long long pkleft = 300;
    // The player's own arena entry of the last list.
    std::optional<ArenaEntryRecord> my;

    // Re-reads the cooldown and redraws the card.
    void onShow();
    // Loads the opponent list, the card and the cooldown.
    void getPvp();
    // Rebuilds the rows from the player record's list when marked for it.
    void refreshUI();
    // Fills one row of the list with an entry.
    void setItemInfo(UiDelegate& row, const ArenaEntryRecord& entry);
    // Buys one more challenge after a confirmation; with an entry, its fight
    // is queued once the purchase went through.
    void doBuyPvp(const std::optional<ArenaEntryRecord>& entry = std::nullopt);

private:
    void onCreate() override;
    void onCheckRows() override;
    UiDelegate newRow(const ArenaEntryRecord& entry);
    void refreshCard();
    void tick();
    void onBuy();
    void attack(const ArenaEntryRecord& entry);
    void queueFight(const ArenaEntryRecord& entry);
    void showChallengesLeft();

    std::shared_ptr<engine::ui::ImageView> img_player_;
    std::shared_ptr<engine::ui::Layout> pnl_info_;
    std::shared_ptr<engine::ui::Text> lbl_times_;
    std::shared_ptr<engine::ui::Button> btn_buy_;
    std::shared_ptr<engine::ui::ListView> list_;
    Timer tick_;
};

}  // namespace game
