#pragma once
// The tutorial dialog: one topic's title and tip, in a frame that grows with
// the text. It sends nothing: the guide state of the player record opens it
// and has already told the server the topic was seen.

#include <memory>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class Guide : public Dialog {
public:
    static constexpr std::string_view kName = "Guide";
    static constexpr std::string_view kLayout = "res/ui/guide.json";
    explicit Guide(Client& c) : Dialog(c, kName, kLayout) {}

    // Shows the topic, replacing the one shown before; `boss` shows the tip
    // of the boss tutorial's current step.
    void onShow(const std::string& id);

    static std::string getGuideTitleByType(const std::string& id);
    RichElements getGuideTextByType(const std::string& id) const;

    // The text of the current show.
    std::shared_ptr<engine::ui::RichText> rt;

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::Text> title_;
    std::shared_ptr<engine::ui::Layout> message_;
    std::shared_ptr<engine::ui::Layout> inner_;
    std::shared_ptr<engine::ui::Layout> frame_;
    std::shared_ptr<engine::ui::ImageView> header_;
};

}  // namespace game
