#pragma once
// Base of the alert views. A view is made once, on its first use, and kept for
// the whole run; each showing fills it again through the view's own `onShow`.

#include <string_view>

#include "engine/core/Node.h"
#include "src/Functions.h"

namespace game {

class Client;

class AlertView {
public:
    explicit AlertView(Client& client) : client_(client) {}
    virtual ~AlertView() = default;
    AlertView(const AlertView&) = delete;
    AlertView& operator=(const AlertView&) = delete;

    // Loads the layout into `ui`, binds its widgets and returns the root.
    virtual engine::NodePtr create() = 0;

    UiDelegate ui;

protected:
    Client& client_;
};

// Shows a message (one block of rich text) in `panel`: wrapped at the
// panel's width and centred vertically in it. Replaces `previous`.
std::shared_ptr<engine::ui::RichText> layoutAlertMessage(const std::shared_ptr<engine::ui::Widget>& panel,
                                                         const std::shared_ptr<engine::ui::RichText>& previous,
                                                         const RichElements& message);

}  // namespace game
