#pragma once
// The guide marker: the image that a screen puts on a button leading to a
// tutorial topic, with the animated "new" badge over it, as the child with
// tag 7777 of the button, at most one per button.

#include <memory>

namespace engine::ui {
class Widget;
}

namespace game {

class Client;

namespace guide_marker {

inline constexpr int kTag = 7777;

// Places the marker at the button's top-right corner; one already there is replaced.
void set(Client& client, const std::shared_ptr<engine::ui::Widget>& button);
void remove(const std::shared_ptr<engine::ui::Widget>& button);
bool has(const std::shared_ptr<engine::ui::Widget>& button);

}  // namespace guide_marker

}  // namespace game
