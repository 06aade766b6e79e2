#pragma once
// The cross-server battlefield: the player's standing, the battlefield entry
// (matching, or the waiting dialog while a pairing is awaited) beside two
// entries not open yet, and the ways to the records and the top 10. Whether
// the competition is open is the server's call: the hub shows this screen
// with the season record only when the server lets the player in.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/UI/Screen.h"

namespace engine::ui {
class Button;
class ListView;
class Widget;
}  // namespace engine::ui

namespace game {

struct WaitingRecord;

class CrossBattleUI : public Screen {
public:
    static constexpr std::string_view kName = "CrossBattleUI";
    static constexpr std::string_view kLayout = "res/ui/crossBattle.json";
    static constexpr std::string_view kItemLayout = "res/ui/crossBattle-item.json";
    explicit CrossBattleUI(Client& c) : Screen(c, kName, kLayout) {}

    // With the season record of the hub.
    void onShow(const nlohmann::json& seasonRecord);
    // Rebuilds the entries and the player's card, and the records marker.
    void refreshInfo();
    // The standing the waiting dialog reads while a pairing is awaited.
    void takeStanding(const WaitingRecord& w);
    // A pairing was found: the entry matches anew next time.
    void matched() { active = 0; }
    // Fills the row of entry 1 (the battlefield), 2 or 3.
    void setItemInfo(UiDelegate& row, int entry);
    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

    // The place as shown: the number, or "Not on the list" for 0.
    std::string indexText() const;

    // Kept for the run; the waiting dialog writes the standing back.
    long long active = 0;
    long long index = 0;
    long long rank = 0;
    long long times = 0;
    long long logid = 0;
    long long maxlogid = 0;
    std::string timestr;  // the time left, taken once a show
    nlohmann::json cb_info;

private:
    void onCreate() override;
    void onCheckRows() override;
    UiDelegate newRow(int entry);
    void enter();

    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::ImageView> imgPlayer_;
    std::shared_ptr<engine::ui::Layout> pnlInfo_;
};

}  // namespace game
