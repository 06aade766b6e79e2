#pragma once
// A title above a rich text that is revealed group by group, one group per
// interval, keeping the newest group in view, so that a report seems to be
// written while the player watches.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/UI/Dialog.h"

namespace game {

class InfoDialogDelay : public Dialog {
public:
    static constexpr std::string_view kName = "InfoDialogDelay";
    static constexpr std::string_view kLayout = "res/ui/dialog-info.json";

    explicit InfoDialogDelay(Client& c) : Dialog(c, kName, kLayout) {}

    // interval: seconds between groups, none or 0 meaning 0.5; caption: the
    // close button's, none or empty meaning "Confirm". A show during a reveal
    // starts over on the new groups.
    void onShow(const std::string& title, const std::vector<RichElements>& groups, std::function<void()> onClose = {},
                std::optional<double> interval = std::nullopt, std::optional<std::string> caption = std::nullopt);

    std::function<void()> callback;
    std::shared_ptr<engine::ui::RichText> report;
    // The groups of this show; a group is emptied once it is in the text.
    std::vector<RichElements> contents;
    // The next group to reveal, from 1.
    std::size_t i = 1;
    // The reveal timer; empty when none runs.
    Timer handle;

private:
    void onCreate() override;
    void revealNext();

    std::shared_ptr<engine::ui::Text> title_;
    std::shared_ptr<engine::ui::ScrollView> view_;
    std::shared_ptr<engine::ui::Button> close_;
};

}  // namespace game
