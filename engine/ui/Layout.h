#pragma once
// A panel: a container with an optional background (a colour with its own
// opacity, or an image, optionally nine-sliced) that can clip its children.
// A panel taking touches swallows taps on its area ("tap the background to
// close").

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class BackGroundColorType { None, Solid };

class Layout : public Widget {
public:
    Layout();  // anchor (0, 0), unlike other widgets
    static std::shared_ptr<Layout> create();
    std::string_view typeName() const override { return "Layout"; }

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    // Also switches the colour type to Solid.
    void setBackGroundColor(Color3B color);
    Color3B getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity);
    std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    void setBackGroundImage(const std::string& path);
    void removeBackGroundImage() { setBackGroundImage(""); }
    const std::string& getBackGroundImage() const { return bgImage_; }
    bool isBackGroundImageFound() const { return bgImageFound_; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
    void setBackGroundImageCapInsets(Rect insets);
    Rect getBackGroundImageCapInsets() const { return bgCapInsets_; }

    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const override { return clipping_; }

    // Places the children aligned by margins (lists stack their items).
    virtual void doLayout();
    void requestDoLayout() { doLayout(); }

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::None;
    Color3B bgColor_;
    std::uint8_t bgOpacity_ = 255;
    std::string bgImage_;
    bool bgImageFound_ = false;
    bool bgScale9_ = false;
    Rect bgCapInsets_;
    bool clipping_ = false;
};

}  // namespace engine::ui
