#pragma once
// One help page as a scrolling rich text, read from its first line. There is
// one help dialog: each show replaces its page.

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class HelpDialog : public Dialog {
public:
    static constexpr std::string_view kName = "HelpDialog";
    static constexpr std::string_view kLayout = "res/ui/help-main.json";

    explicit HelpDialog(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(const RichElements& page);

    // The text of the current page.
    std::shared_ptr<engine::ui::RichText> report;

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::ScrollView> view_;
};

}  // namespace game
