/*
 * Carries out the state changes of a check box, a slider and a loading bar. Touch input ends in
 * CheckBox::releaseUpEvent or Slider::slideTo, which go through the ordinary setter and then tell
 * the listener, so the setters stay silent when called from code. A changed value calls
 * bumpRevision(), while setSelected and both setPercent methods return early when nothing changes.
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Assets.h"

namespace engine::ui {

// --- CheckBox

CheckBox::CheckBox() {
    touchEnabled_ = true;
    Widget::ignoreContentAdaptWithSize(true);
}

std::shared_ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross) {
    auto c = std::make_shared<CheckBox>();
    c->loadTextureBackGround(background);
    c->loadTextureFrontCross(cross);
    return c;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    loadTextureBackGround(background);
    loadTextureBackGroundSelected(backgroundSelected);
    loadTextureFrontCross(cross);
    loadTextureBackGroundDisabled(backgroundDisabled);
    loadTextureFrontCrossDisabled(crossDisabled);
}

// The background alone sizes the box; the other four images are stored by name.
void CheckBox::loadTextureBackGround(const std::string& path) { loadSizingImage(background_, path); }

void CheckBox::loadTextureBackGroundSelected(const std::string& path) {
    backgroundSelected_ = path;
    bumpRevision();
}

void CheckBox::loadTextureFrontCross(const std::string& path) {
    cross_ = path;
    bumpRevision();
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& path) {
    backgroundDisabled_ = path;
    bumpRevision();
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& path) {
    crossDisabled_ = path;
    bumpRevision();
}

void CheckBox::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    bumpRevision();
}

void CheckBox::releaseUpEvent() {
    // Runs before the flip, so the base handling still sees the old selection.
    Widget::releaseUpEvent();
    setSelected(!selected_);
    if (listener_) {
        // Calls a copy, because the callback may call addEventListener, which would otherwise
        // replace the function while it is running.
        auto callback = listener_;
        callback(*this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
    }
}

void CheckBox::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // Brings back the background's size, which may have been changed while adaptation was off.
    if (ignore && background_.found) setNaturalSize(background_.size);
}

WidgetPtr CheckBox::createCloneInstance() const { return CheckBox::create(); }

void CheckBox::copySpecialProperties(const Widget& from) {
    // The selection is copied without an event, and listener_ is not among the copied fields.
    auto& o = static_cast<const CheckBox&>(from);
    background_ = o.background_;
    backgroundSelected_ = o.backgroundSelected_;
    cross_ = o.cross_;
    backgroundDisabled_ = o.backgroundDisabled_;
    crossDisabled_ = o.crossDisabled_;
    selected_ = o.selected_;
}

// --- Slider

Slider::Slider() { touchEnabled_ = true; }

std::shared_ptr<Slider> Slider::create() { return std::make_shared<Slider>(); }

void Slider::loadBarTexture(const std::string& path) {
    bar_ = path;
    bumpRevision();
    // Only a slider that has no size yet takes the image's. One already 200 wide stays so when a
    // 320-wide bar loads, and a second bar image doesn't resize it either.
    if (auto size = path.empty() ? std::nullopt : Assets::active().imageSize(path); size && getContentSize() == Size())
        Node::setContentSize(*size);
}

void Slider::loadProgressBarTexture(const std::string& path) {
    progress_ = path;
    bumpRevision();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    ballNormal_ = normal;
    ballPressed_ = pressed;
    ballDisabled_ = disabled;
    bumpRevision();
}

void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_) return;
    percent_ = percent;
    bumpRevision();
}

void Slider::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    bumpRevision();
}

void Slider::setCapInsets(Rect insets) {
    capInsets_ = insets;
    bumpRevision();
}

// Turns a touch point into a whole percent of the width. On a slider 200 wide, x = 50 gives 25 and
// x = 25 gives 12.5, rounded up to 13; points beyond the ends give 0 or 100.
void Slider::slideTo(Vec2 worldPoint) {
    float w = getContentSize().width;
    // Without a width the division below would have no meaning, so the percent stays as it is.
    if (w <= 0) return;
    float x = convertToNodeSpace(worldPoint).x;
    int p = static_cast<int>(std::lround(std::clamp(x / w, 0.0f, 1.0f) * 100));
    // A drag that stays within the same percent sends no repeated events.
    if (p == percent_) return;
    setPercent(p);
    if (listener_) {
        // Copied for the same reason as in CheckBox::releaseUpEvent.
        auto callback = listener_;
        callback(*this, SliderEventType::PercentChanged);
    }
}

bool Slider::onTouchBegan(const Touch& touch) {
    Widget::onTouchBegan(touch);
    // The press itself already moves the slider, before any drag; the result is true whatever the
    // base returned.
    slideTo(touch.location);
    return true;
}

void Slider::onTouchMoved(const Touch& touch) {
    Widget::onTouchMoved(touch);
    slideTo(touch.location);
}

WidgetPtr Slider::createCloneInstance() const { return Slider::create(); }

void Slider::copySpecialProperties(const Widget& from) {
    auto& o = static_cast<const Slider&>(from);
    bar_ = o.bar_;
    progress_ = o.progress_;
    ballNormal_ = o.ballNormal_;
    ballPressed_ = o.ballPressed_;
    ballDisabled_ = o.ballDisabled_;
    // Already within 0..100 in the source, so it needs no clamping here.
    percent_ = o.percent_;
    scale9_ = o.scale9_;
    capInsets_ = o.capInsets_;
}

// --- LoadingBar

LoadingBar::LoadingBar() { Widget::ignoreContentAdaptWithSize(true); }

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& texture, float percent) {
    auto b = std::make_shared<LoadingBar>();
    b->loadTexture(texture);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string& path) { loadSizingImage(texture_, path); }

void LoadingBar::setPercent(float percent) {
    // NaN must be caught first: clamp would let it through, and as NaN never equals itself the
    // test below would count every call as a change.
    percent = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
    if (percent == percent_) return;
    percent_ = percent;
    bumpRevision();
}

void LoadingBar::setDirection(LoadingBarDirection direction) {
    direction_ = direction;
    bumpRevision();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    bumpRevision();
    // A stretched bar needs a size of its own, so it stops following the texture. Switching scale9
    // off again doesn't turn adaptation back on.
    if (enabled) ignoreContentAdaptWithSize(false);
}

void LoadingBar::setCapInsets(Rect insets) {
    capInsets_ = insets;
    bumpRevision();
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // Reuses the size remembered at loading, without going back to the file.
    if (ignore && texture_.found) setNaturalSize(texture_.size);
}

WidgetPtr LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget& from) {
    // Requires from to be a LoadingBar; the cast doesn't check it.
    auto& o = static_cast<const LoadingBar&>(from);
    texture_ = o.texture_;
    percent_ = o.percent_;
    direction_ = o.direction_;
    scale9_ = o.scale9_;
    capInsets_ = o.capInsets_;
}

}  // namespace engine::ui
