#pragma once
// An image: a texture file (or a frame of a loaded sprite sheet), optionally
// a sub-rectangle of it, optionally stretched by nine-slice cap insets. While
// adapting to its content the size is the image's (or the rect's); a missing
// file keeps the size it had (the renderer draws a placeholder).

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class TextureResType { Local, Plist };

class ImageView : public Widget {
public:
    ImageView();
    static std::shared_ptr<ImageView> create(const std::string& path = "", TextureResType type = TextureResType::Local);
    std::string_view typeName() const override { return "ImageView"; }

    // Plist: `path` names a frame of a loaded sheet.
    void loadTexture(const std::string& path, TextureResType type = TextureResType::Local);
    // A frame of a loaded sheet; an unknown name keeps the current image.
    void setSpriteFrame(const std::string& frameName);

    // The image file drawn from ("" = none); for a frame, the sheet image.
    const std::string& getTexturePath() const { return image_.path; }
    const std::string& getSpriteFrameName() const { return frame_; }
    bool isTextureFound() const { return image_.found; }
    Size getTextureSize() const { return image_.size; }

    // The region of the image drawn, in its pixels from the top-left.
    void setTextureRect(Rect rect);
    bool hasTextureRect() const { return hasRect_; }
    Rect getTextureRect() const { return rect_; }
    bool isTextureRotated() const { return rotated_; }

    // Nine-slice stretching; turning it on fixes the size, as in a panel frame.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_.enabled; }
    void setCapInsets(Rect insets);
    Rect getCapInsets() const { return capInsets_; }

    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return additive_; }
    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return flippedY_; }

    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;
    Size naturalSize() const;

private:
    SizingImage image_;
    std::string frame_;
    bool hasRect_ = false;
    Rect rect_;
    bool rotated_ = false;
    Scale9 scale9_;
    Rect capInsets_;
    bool additive_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

// A plain image that takes no touches, for decorations and animations.
class Sprite : public ImageView {
public:
    static std::shared_ptr<Sprite> create(const std::string& path = "");
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    std::string_view typeName() const override { return "Sprite"; }

protected:
    WidgetPtr createCloneInstance() const override;
};

}  // namespace engine::ui
