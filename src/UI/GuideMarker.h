#pragma once
// The guide marker: the image that a screen puts on a button leading to a
// tutorial topic, with the animated "new" badge over it, as the child with
// tag 7777 of the button, at most one per button.
//
// A view with markers gives its table of guide id -> button in onCreate,
//
//     guideMarkers.bind({{"map", ui.button("button_changemap")}, {"quickbattle", ui.button("button_quick_battle")}});
//
// and its `setGuideIcon`, `removeGuideIcon` and `checkGuideIcon` forward to
// `guideMarkers` (src/UI/View.h), which drops the table with the tree.

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

// The markers of one view's buttons, by guide id. Several ids may share a
// button; an id of no button marks nothing (or the fallback, when one is
// given), and so does every id while the view has no tree.
class GuideMarkers {
public:
    using Button = std::shared_ptr<engine::ui::Widget>;

    explicit GuideMarkers(Client& client) : client_(client) {}

    void bind(std::initializer_list<std::pair<std::string_view, Button>> buttons, Button fallback = nullptr);
    void clear();

    void set(std::string_view id);
    void remove(std::string_view id);
    bool has(std::string_view id) const;

private:
    Button button(std::string_view id) const;

    Client& client_;
    std::map<std::string, Button, std::less<>> buttons_;
    Button fallback_;
};

}  // namespace game
