/*
 * Stores a panel's background and clipping settings, bumping the revision on each change, and
 * places its child widgets on request.
 */
#include "engine/ui/Layout.h"

#include "engine/ui/Assets.h"

namespace engine::ui {

Layout::Layout() { setAnchorPoint({0, 0}); }

std::shared_ptr<Layout> Layout::create() { return std::make_shared<Layout>(); }

void Layout::setBackGroundColorType(BackGroundColorType type) {
    colorType_ = type;
    bumpRevision();
}

void Layout::setBackGroundColor(Color3B color) {
    bgColor_ = color;
    // To keep a colour stored but switched off, set the type to None after the colour, not before.
    colorType_ = BackGroundColorType::Solid;
    bumpRevision();
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity) {
    bgOpacity_ = opacity;
    bumpRevision();
}

void Layout::setBackGroundImage(const std::string& path) {
    bgImage_ = path;
    // The path is kept even when the image is not found; an empty one skips the lookup.
    bgImageFound_ = !path.empty() && Assets::active().imageSize(path).has_value();
    bumpRevision();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    bgScale9_ = enabled;
    bumpRevision();
}

void Layout::setBackGroundImageCapInsets(Rect insets) {
    bgCapInsets_ = insets;
    bumpRevision();
}

void Layout::setClippingEnabled(bool enabled) {
    clipping_ = enabled;
    bumpRevision();
}

void Layout::doLayout() {
    // Children that are not Widgets have no placement and are passed over.
    for (const auto& c : Node::getChildren())
        if (auto* w = dynamic_cast<Widget*>(c.get())) w->applyLayoutPlacement();
}

WidgetPtr Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget& from) {
    // A field added to Layout must be copied here too, or clones lose it.
    auto& o = static_cast<const Layout&>(from);
    colorType_ = o.colorType_;
    bgColor_ = o.bgColor_;
    bgOpacity_ = o.bgOpacity_;
    bgImage_ = o.bgImage_;
    bgImageFound_ = o.bgImageFound_;
    bgScale9_ = o.bgScale9_;
    bgCapInsets_ = o.bgCapInsets_;
    clipping_ = o.clipping_;
}

}  // namespace engine::ui
