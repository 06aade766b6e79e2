#pragma once
// The events board: the news, the event banners and the special-event
// banners, each banner opening its event's dialog after the server's open
// check; and the way into the Team Battle screen.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/Model/EventBanner.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class ListView;
class RichText;
class ScrollView;
}  // namespace engine::ui

namespace game {

class ActivityList : public Dialog {
public:
    static constexpr std::string_view kName = "ActivityList";
    static constexpr std::string_view kLayout = "res/ui/activey-list.json";
    static constexpr std::string_view kRowLayout = "res/ui/activitylist-item.json";
    static constexpr double kTeamBattlePower = 1500;
    explicit ActivityList(Client& c) : Dialog(c, kName, kLayout) {}

    // The tab of the last showing.
    std::string tab;
    // Copies of the last lists.
    std::vector<EventBannerRecord> actInfo;
    std::vector<EventBannerRecord> actInfo2;

    // "ad" the news, "act" the events, "lv" the special events; any other
    // leaves the board as it was last shown.
    void onShow(const std::string& which);
    void getNews();
    void getActivity();
    void getSpecialAct();
    // Builds one banner row.
    void setItemInfo(UiDelegate& row, const EventBannerRecord& banner);

private:
    void onCreate() override;
    void onCheckRows() override;
    enum class Tab { News, Events, Special };
    void selectTab(Tab t);
    void loadBanners(const std::shared_ptr<engine::ui::ListView>& list, const char* func,
                     std::vector<EventBannerRecord>& kept);
    void onNews(const std::string& text);
    void tapBanner(const EventBannerRecord& banner);
    void openEvent(const EventTarget& target);
    void showUpdateNotice(UiDelegate& row, const EventBannerRecord& banner, const std::string& minimum);
    void teamBattle();

    std::shared_ptr<engine::ui::ScrollView> report_;
    std::shared_ptr<engine::ui::ListView> events_;
    std::shared_ptr<engine::ui::ListView> specials_;
};

}  // namespace game
