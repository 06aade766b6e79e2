#pragma once
// The loading indicator: a turning circle and an optional text.

#include <optional>
#include <string>
#include <string_view>

#include "src/UI/Alert/AlertView.h"

namespace game {

class Loading : public AlertView {
public:
    static constexpr std::string_view kName = "Loading";
    static constexpr std::string_view kLayout = "res/ui/alert-loading.json";

    explicit Loading(Client& c) : AlertView(c, kName, kLayout) {}

    // Without a text the label keeps what it showed.
    void onShow(const std::optional<std::string>& text = std::nullopt);

private:
    void onCreate() override;

    std::shared_ptr<engine::ui::Text> msg_;
    std::shared_ptr<engine::ui::Widget> circle_;
};

}  // namespace game
