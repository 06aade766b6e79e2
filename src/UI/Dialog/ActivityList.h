#pragma once
// The events board, opened on a tab: "ad" the news, "act" the event banners. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ActivityList : public Dialog {
public:
    static constexpr std::string_view kName = "ActivityList";
    static constexpr std::string_view kLayout = "res/ui/activey-list.json";
    explicit ActivityList(Client& c) : Dialog(c, kName, kLayout) {}

    // The tab of the last showing.
    std::string tab;

    void onShow(const std::string& which);

private:
    void onCreate() override;
};

}  // namespace game
