/*
 * Declares three widgets that share one pattern: create() builds one, loaders take image names,
 * setters change state and the protected overrides serve cloning. CheckBox and Slider each hold
 * one listener for changes made by touch, while LoadingBar has no listener and is driven from
 * code. Where an image decides the size, it is kept as a SizingImage, and other images are plain
 * strings.
 */
#pragma once
// Small controls: check box, slider, progress bar.

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// Sent after the flip, so the value agrees with isSelected() when the listener starts.
enum class CheckBoxEventType { Selected, Unselected };

// A tap (released on it) flips the selection and reports the new state;
// setSelected changes it silently.
class CheckBox : public Widget {
public:
    using Callback = std::function<void(CheckBox&, CheckBoxEventType)>;

    CheckBox();  // takes touches
    static std::shared_ptr<CheckBox> create(const std::string& background = "", const std::string& cross = "");
    std::string_view typeName() const override { return "CheckBox"; }

    // Sets all five images at once; an empty argument replaces the earlier name instead of keeping
    // it.
    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled);
    void loadTextureBackGround(const std::string& path);
    void loadTextureBackGroundSelected(const std::string& path);
    void loadTextureFrontCross(const std::string& path);
    void loadTextureBackGroundDisabled(const std::string& path);
    void loadTextureFrontCrossDisabled(const std::string& path);
    const std::string& getBackGroundTexture() const { return background_.path; }
    const std::string& getBackGroundSelectedTexture() const { return backgroundSelected_; }
    const std::string& getFrontCrossTexture() const { return cross_; }
    const std::string& getBackGroundDisabledTexture() const { return backgroundDisabled_; }
    const std::string& getFrontCrossDisabledTexture() const { return crossDisabled_; }

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // There is one listener: a new one replaces the old, and an empty one turns reporting off.
    void addEventListener(Callback callback) { listener_ = std::move(callback); }

    // Passing true also applies the background's size again, if that image was found.
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void releaseUpEvent() override;
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;

private:
    // Keeps the path with the found flag and size, so the size can be applied again later.
    SizingImage background_;
    // Names only: setting one neither checks that the file exists nor changes the box's size.
    std::string backgroundSelected_, cross_, backgroundDisabled_, crossDisabled_;
    bool selected_ = false;
    Callback listener_;
};

// Sent when a touch changes the whole percent, not for every movement.
enum class SliderEventType { PercentChanged };

// A horizontal slider; touching or dragging along it sets the percent.
class Slider : public Widget {
public:
    using Callback = std::function<void(Slider&, SliderEventType)>;

    Slider();  // takes touches
    static std::shared_ptr<Slider> create();
    std::string_view typeName() const override { return "Slider"; }

    // Also gives the slider its size, but only while it has none and the image can be measured.
    void loadBarTexture(const std::string& path);
    void loadProgressBarTexture(const std::string& path);
    // Leaving out pressed or disabled clears that name; it doesn't keep the one set before.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    const std::string& getBarTexture() const { return bar_; }
    const std::string& getProgressBarTexture() const { return progress_; }
    const std::string& getBallNormalTexture() const { return ballNormal_; }
    const std::string& getBallPressedTexture() const { return ballPressed_; }
    const std::string& getBallDisabledTexture() const { return ballDisabled_; }

    // Clamped to 0..100; no event.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListener(Callback callback) { listener_ = std::move(callback); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Rect insets);
    Rect getCapInsets() const { return capInsets_; }

    // Jumps to the touched point at once and returns true in every case.
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;

private:
    // Takes world coordinates and converts them itself. This is the one place that calls the
    // listener.
    void slideTo(Vec2 worldPoint);

    std::string bar_, progress_, ballNormal_, ballPressed_, ballDisabled_;
    // Whole percents, so there are 101 positions: a slider 300 wide changes by one for every 3
    // units of movement.
    int percent_ = 0;
    bool scale9_ = false;
    Rect capInsets_;
    Callback listener_;
};

enum class LoadingBarDirection { Left, Right };  // the side the bar grows from

// A display of progress that follows its texture's size while adapting to content. Unlike the
// other two controls, its constructor doesn't enable touches.
class LoadingBar : public Widget {
public:
    LoadingBar();
    static std::shared_ptr<LoadingBar> create(const std::string& texture = "", float percent = 0);
    std::string_view typeName() const override { return "LoadingBar"; }

    void loadTexture(const std::string& path);
    const std::string& getTexture() const { return texture_.path; }
    bool isTextureFound() const { return texture_.found; }
    // Clamped to 0..100 (NaN counts as 0).
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection direction);
    LoadingBarDirection getDirection() const { return direction_; }
    // Turning this on also ends adaptation to the texture's size. To get that back after turning
    // it off, call ignoreContentAdaptWithSize(true).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Rect insets);
    Rect getCapInsets() const { return capInsets_; }

    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;

private:
    // The size stored here is what the bar returns to when adaptation is switched on again.
    SizingImage texture_;
    // Fractions are kept, so 33.5 stays 33.5, unlike the slider's whole steps.
    float percent_ = 0;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
    bool scale9_ = false;
    Rect capInsets_;
};

}  // namespace engine::ui
