#include "engine/ui/ImageView.h"

#include "engine/ui/Animation.h"
#include "engine/ui/Assets.h"

namespace engine::ui {

ImageView::ImageView() { Widget::ignoreContentAdaptWithSize(true); }

std::shared_ptr<ImageView> ImageView::create(const std::string& path, TextureResType type) {
    auto v = std::make_shared<ImageView>();
    if (!path.empty()) v->loadTexture(path, type);
    return v;
}

void ImageView::loadTexture(const std::string& path, TextureResType type) {
    if (type == TextureResType::Plist) {
        setSpriteFrame(path);
        return;
    }
    texture_ = path;
    frame_.clear();
    hasRect_ = false;
    rotated_ = false;
    rect_ = {};
    auto size = path.empty() ? std::nullopt : Assets::active().imageSize(path);
    found_ = size.has_value();
    textureSize_ = size.value_or(Size());
    bumpRevision();
    if (found_) setNaturalSize(textureSize_);
}

void ImageView::setSpriteFrame(const std::string& frameName) {
    const SpriteFrame* f = Assets::active().spriteFrames().getSpriteFrame(frameName);
    if (!f) return;
    texture_ = f->texture;
    frame_ = frameName;
    found_ = true;
    hasRect_ = true;
    rect_ = f->rect;
    rotated_ = f->rotated;
    textureSize_ = f->originalSize;
    bumpRevision();
    setNaturalSize(naturalSize());
}

Size ImageView::naturalSize() const {
    if (!frame_.empty()) return textureSize_;  // a trimmed frame keeps its untrimmed size
    if (hasRect_) return rect_.size;
    return textureSize_;
}

void ImageView::setTextureRect(Rect rect) {
    hasRect_ = true;
    rect_ = rect;
    bumpRevision();
    setNaturalSize(rect.size);
}

void ImageView::setScale9Enabled(bool enabled) {
    if (scale9_ == enabled) return;
    scale9_ = enabled;
    bumpRevision();
    if (enabled) {
        prevIgnoreSize_ = isIgnoreContentAdaptWithSize();
        ignoreContentAdaptWithSize(false);
    } else {
        ignoreContentAdaptWithSize(prevIgnoreSize_);
    }
}

void ImageView::setCapInsets(Rect insets) {
    capInsets_ = insets;
    bumpRevision();
}

void ImageView::setBlendAdditive(bool additive) {
    additive_ = additive;
    bumpRevision();
}

void ImageView::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    bumpRevision();
}

void ImageView::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    bumpRevision();
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && found_) setNaturalSize(naturalSize());
}

WidgetPtr ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget& from) {
    auto& o = static_cast<const ImageView&>(from);
    texture_ = o.texture_;
    frame_ = o.frame_;
    found_ = o.found_;
    textureSize_ = o.textureSize_;
    hasRect_ = o.hasRect_;
    rect_ = o.rect_;
    rotated_ = o.rotated_;
    scale9_ = o.scale9_;
    prevIgnoreSize_ = o.prevIgnoreSize_;
    capInsets_ = o.capInsets_;
    additive_ = o.additive_;
    flippedX_ = o.flippedX_;
    flippedY_ = o.flippedY_;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& path) {
    auto s = std::make_shared<Sprite>();
    if (!path.empty()) s->loadTexture(path);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto s = std::make_shared<Sprite>();
    s->setSpriteFrame(frameName);
    return s;
}

WidgetPtr Sprite::createCloneInstance() const { return Sprite::create(); }

}  // namespace engine::ui
