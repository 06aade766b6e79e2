#pragma once
// A bare message alert; a tap on its background closes it when it was shown
// as closeable.

#include <memory>
#include <string_view>

#include "src/UI/Alert/AlertView.h"

namespace game {

class Message : public AlertView {
public:
    static constexpr std::string_view kName = "Message";
    static constexpr std::string_view kLayout = "res/ui/alert-message.json";

    explicit Message(Client& c) : AlertView(c, kName, kLayout) {}

    void onShow(bool closeable, const RichElements& message);

private:
    void onCreate() override;

    bool closeable_ = false;
    std::shared_ptr<engine::ui::Widget> panel_;
    std::shared_ptr<engine::ui::RichText> text_;
};

}  // namespace game
