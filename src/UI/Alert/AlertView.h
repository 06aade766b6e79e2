#pragma once
// Base of the alert views (a View). The alert manager makes each kind once,
// on its first use, keeps it for the whole run and fills it again on each
// showing through the view's own `onShow(...)`. Registered in src/UI/Views.cpp
// as `alert<T>()`.

#include <memory>
#include <string_view>

#include "src/UI/View.h"

namespace game {

class AlertView : public View {
public:
    using View::View;
};

// Shows a message (one block of rich text) in `panel`, the default colour
// shown in the alert colour: wrapped at the panel's width and centred
// vertically in it; a message taller than the panel
// scrolls inside it, from its first line, so it never runs over the title or
// the buttons. Replaces `previous`.
std::shared_ptr<engine::ui::RichText> layoutAlertMessage(const std::shared_ptr<engine::ui::Widget>& panel,
                                                         const std::shared_ptr<engine::ui::RichText>& previous,
                                                         const RichElements& message);

}  // namespace game
