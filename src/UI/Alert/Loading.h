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

    using AlertView::AlertView;

    engine::NodePtr create() override;
    // Without a text the label keeps what it showed.
    void onShow(const std::optional<std::string>& text = std::nullopt);
};

}  // namespace game
