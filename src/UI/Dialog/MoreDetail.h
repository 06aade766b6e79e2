#pragma once
// The More menu of the main page: the player card, help, feedback, the
// settings, friends, reload and the channel's own buttons.

#include <memory>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class MoreDetail : public Dialog {
public:
    static constexpr std::string_view kName = "MoreDetail";
    static constexpr std::string_view kLayout = "res/ui/more-detail.json";
    explicit MoreDetail(Client& c) : Dialog(c, kName, kLayout) {}

    // 2 until the friend-request check ran in this app run, then 1 with
    // requests waiting, 0 without: the tab the friend dialog opens on.
    int friendTab = 2;
    // The ticket service flag of the server; 0 sends feedback to the web page.
    double serviceOpen = 0;

    void onShow();
    void onShowFriend();
    // The customer-service page with the player's ids in its query.
    std::string feedbackUrl() const;

private:
    void onCreate() override;
    void feedback();

    std::shared_ptr<engine::ui::Widget> newFriend_;
};

}  // namespace game
