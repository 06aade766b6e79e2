/*
 * Holds a button's images, title and drawing options, and picks the image for its present state.
 * Setters that change the look store the value and call bumpRevision(). Only the normal image
 * takes part in sizing, while the other two are kept as bare names.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Font.h"

namespace engine::ui {

Button::Button() {
    touchEnabled_ = true;
    // No image is loaded yet, so the base version, which sets the mode without looking at normal_,
    // is enough.
    Widget::ignoreContentAdaptWithSize(true);
}

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = std::make_shared<Button>();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& path) { loadSizingImage(normal_, path); }

void Button::loadTexturePressed(const std::string& path) {
    pressed_ = path;
    bumpRevision();
}

void Button::loadTextureDisabled(const std::string& path) {
    disabled_ = path;
    bumpRevision();
}

const std::string& Button::getCurrentTexture() const {
    // Tested before the highlight, so a dimmed button doesn't show its pressed image even while
    // held.
    if (!isBright()) return disabled_.empty() ? normal_.path : disabled_;
    if (isHighlighted() && !pressed_.empty()) return pressed_;
    return normal_.path;
}

void Button::setTitleText(const std::string& text) {
    title_ = text;
    bumpRevision();
}

void Button::setTitleColor(Color3B color) {
    titleColor_ = color;
    bumpRevision();
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    bumpRevision();
}

void Button::setTitleFontName(const std::string& name) {
    titleFont_ = name;
    bumpRevision();
}

// Measured anew on each call, so it follows changes of text, font and size.
Size Button::getTitleRenderSize() const { return FontCache::active().measure(title_, titleFont_, titleFontSize_); }

void Button::setScale9Enabled(bool enabled) { setScale9(scale9_, enabled); }

void Button::setCapInsets(Rect insets) {
    capInsets_ = insets;
    bumpRevision();
}

void Button::setPressedActionEnabled(bool enabled) {
    zoomOnPress_ = enabled;
    bumpRevision();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // Turning adaptation back on must restore the image's size, as another may have been set
    // meanwhile. An image that wasn't found gives no size to apply.
    if (ignore && normal_.found) setNaturalSize(normal_.size);
}

WidgetPtr Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget& from) {
    // The cast is unchecked: from must be a Button, as the instance made by createCloneInstance()
    // is.
    auto& o = static_cast<const Button&>(from);
    // Copies path, found flag and size together, so the image needn't be loaded again.
    normal_ = o.normal_;
    pressed_ = o.pressed_;
    disabled_ = o.disabled_;
    title_ = o.title_;
    titleColor_ = o.titleColor_;
    titleFontSize_ = o.titleFontSize_;
    titleFont_ = o.titleFont_;
    scale9_ = o.scale9_;
    capInsets_ = o.capInsets_;
    zoomOnPress_ = o.zoomOnPress_;
    zoomScale_ = o.zoomScale_;
}

}  // namespace engine::ui
