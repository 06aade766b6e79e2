#pragma once
// The world map screen (`mapUI`): the maps the player has reached, the choice
// of the map the battle loop farms, and each map's guardian boss: challenged
// as a queued fight, swept at once from VIP 1 once beaten, with challenges
// bought with gems or added by boss tickets.
//
// The list is drawn in full only when the newest map changed since the last
// draw (and once at the start); other showings only refresh the count of
// challenges left.

#include <functional>
#include <memory>
#include <string_view>

#include "src/UI/Screen.h"

namespace engine::ui {
class ListView;
class RichText;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class ConfigData;
struct FightReply;

class Map : public Screen {
public:
    static constexpr std::string_view kName = "mapUI";
    static constexpr std::string_view kLayout = "res/ui/map.json";
    static constexpr std::string_view kRowLayout = "res/ui/map_item.json";
    explicit Map(Client& c) : Screen(c, kName, kLayout) {}

    // The map the battle loop farms; set from the record's `nowmid` at sign-in.
    long long mapid = 0;
    // The newest map for which the list was last drawn.
    long long maxmap = 0;
    // Forces the first full draw.
    bool needRefresh = true;

    // Every switch to the screen: asks for the map info and draws.
    void onShow();
    // Sends getMapAllInfo; on success draws the list, then callback. A refusal is ignored.
    void GetMapInfo(std::function<void()> callback = {});
    // Shows the challenges left and, when the newest map changed, redraws the list, then callback.
    void draw(std::function<void()> callback = {});
    // Removes the summary line over the list.
    void close();
    // Changes the farming map to map i (a tap on its picture).
    void chooseMap(long long i);
    // The boss of map i as a queued fight, or the ticket prompt when no challenge is left.
    void pkBoss(long long i);
    // The sweep of a beaten boss, or the ticket prompt when no challenge is left.
    void VIPpkBoss(long long i);
    // Spends one boss ticket, then goes on with the challenge (mode 1) or the sweep (mode 2).
    void onUse(long long i, int mode);
    // The purchase prompt of one more challenge.
    void buy();
    // Books and shows what a sweep brought.
    void getGift(const FightReply& result);

    // The chest line of a sweep or a boss fight: the chest found, and what its
    // key opened or that no key was at hand (runs of that text size; the words
    // in `plain`, the colour of the text around them).
    static RichElements chestRuns(const ConfigData& cfg, long long box, long long boxitem, double boxcount, int size,
                                  engine::Color3B plain = {0, 0, 0});
    // The gems the next purchased challenge costs after `bought` purchases today.
    static long long pvbPrice(long long bought);
    // How many rows the list shows.
    long long wantedRows() const;

    // The list's rows, map 1 first (empty without a tree).
    const std::shared_ptr<engine::ui::ListView>& itemlist() const { return itemlist_; }
    // The summary line, or null after `close`.
    const std::shared_ptr<engine::ui::RichText>& report() const { return report_; }

private:
    void onCreate() override;
    void onCheckRows() override;

    long long mapCount() const;
    std::shared_ptr<engine::ui::Widget> makeRow(long long i);
    void setItemInfo(const std::shared_ptr<engine::ui::Widget>& row, long long i);
    void refillRow(long long i);
    void buildReport();
    void showLeft();
    // The ticket prompt; Yes spends one and goes on in that mode.
    void askTicket(long long i, int mode, long long tickets);
    long long tickets() const;

    std::shared_ptr<engine::ui::ListView> itemlist_;
    std::shared_ptr<engine::ui::RichText> report_;
    std::shared_ptr<engine::ui::Text> lbl_left_;
    std::shared_ptr<engine::ui::Widget> p_bg_;
    Timer ticketPrompt_;
};

}  // namespace game
