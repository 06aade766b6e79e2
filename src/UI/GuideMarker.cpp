/*
 * Puts a tutorial marker on a button as a tagged child widget, and finds buttons for it by guide
 * id. The free functions work on one button and find the marker again through its tag, so the
 * button itself holds the state. GuideMarkers turns an id into a button and hands it on; an id
 * that yields null ends in a no-op.
 */
#include "src/UI/GuideMarker.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "src/Client.h"
#include "src/UI/UICommon.h"

namespace game::guide_marker {

namespace {
constexpr const char* kImage = "res/ui/icon/icon_26.png";
}  // namespace

void set(Client& client, const std::shared_ptr<engine::ui::Widget>& button) {
    if (!button) return;
    // Taking the old marker off first keeps one child under the tag, so a single remove is enough
    // later.
    remove(button);
    auto marker = engine::ui::ImageView::create(kImage);
    // On the button's top edge by its right end, clear of a centred title.
    engine::Size size = button->getContentSize();
    marker->setPosition(size.width - 10, size.height);
    auto badge = client.uiCommon().createNewAnimation();
    engine::Size own = marker->getContentSize();
    badge->setPosition(own.width / 2, own.height / 2);
    marker->addChild(badge);
    button->addChild(marker, 1, kTag);
}

void remove(const std::shared_ptr<engine::ui::Widget>& button) {
    if (!button) return;
    if (auto marker = button->getChildByTag(kTag)) marker->removeFromParent(true);
}

bool has(const std::shared_ptr<engine::ui::Widget>& button) { return button && button->getChildByTag(kTag); }

}  // namespace game::guide_marker

namespace game {

void GuideMarkers::bind(std::initializer_list<std::pair<std::string_view, Button>> buttons, Button fallback) {
    buttons_.clear();
    // emplace keeps the first entry when an id is listed twice.
    for (const auto& [id, button] : buttons) buttons_.emplace(id, button);
    fallback_ = std::move(fallback);
}

void GuideMarkers::clear() {
    buttons_.clear();
    fallback_ = nullptr;
}

GuideMarkers::Button GuideMarkers::button(std::string_view id) const {
    auto it = buttons_.find(id);
    return it != buttons_.end() ? it->second : fallback_;
}

void GuideMarkers::set(std::string_view id) { guide_marker::set(client_, button(id)); }

void GuideMarkers::remove(std::string_view id) { guide_marker::remove(button(id)); }

bool GuideMarkers::has(std::string_view id) const { return guide_marker::has(button(id)); }

}  // namespace game
