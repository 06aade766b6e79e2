#pragma once
// A button: images for the normal, pressed and disabled states and a title.
// While adapting to its content its size is the normal image's.

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    Button();  // takes touches
    static std::shared_ptr<Button> create(const std::string& normal = "", const std::string& pressed = "",
                                          const std::string& disabled = "");
    std::string_view typeName() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    const std::string& getNormalTexture() const { return normal_.path; }
    const std::string& getPressedTexture() const { return pressed_; }
    const std::string& getDisabledTexture() const { return disabled_; }
    bool isNormalTextureFound() const { return normal_.found; }
    // What to draw now: the disabled image when dimmed, the pressed one while
    // pressed, each falling back to the normal image when not set.
    const std::string& getCurrentTexture() const;

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return title_; }
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return titleFont_; }
    // The measured title, for centring it.
    Size getTitleRenderSize() const;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_.enabled; }
    void setCapInsets(Rect insets);
    Rect getCapInsets() const { return capInsets_; }
    // Zooms while pressed (drawn by the renderer).
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;

private:
    SizingImage normal_;
    std::string pressed_, disabled_;
    std::string title_;
    Color3B titleColor_ = Color3B::white();
    float titleFontSize_ = 14;
    std::string titleFont_;
    Scale9 scale9_;
    Rect capInsets_;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace engine::ui
