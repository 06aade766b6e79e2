/*
 * Keeps what an image widget draws: a whole file, a frame of a sheet or a rectangle of an image.
 * Setters such as setCapInsets() store a value and bump the revision; choosing a frame or a
 * rectangle also hands a new natural size to Widget. Cloning makes an empty instance of the same
 * type and copies the fields into it.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/Animation.h"
#include "engine/ui/Assets.h"

namespace engine::ui {

// Calls the base version: no image is loaded yet, so there is no size to adopt.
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
    // Left set, hasRect_ would make naturalSize() return the old rectangle's size for the new
    // file.
    frame_.clear();
    hasRect_ = false;
    rotated_ = false;
    rect_ = {};
    loadSizingImage(image_, path);
}

void ImageView::setSpriteFrame(const std::string& frameName) {
    const SpriteFrame* f = Assets::active().spriteFrames().getSpriteFrame(frameName);
    if (!f) return;
    // The size stored is the frame's untrimmed one, not the sheet's, since naturalSize() returns
    // it while frame_ is set.
    image_ = {f->texture, true, f->originalSize};
    frame_ = frameName;
    hasRect_ = true;
    rect_ = f->rect;
    rotated_ = f->rotated;
    bumpRevision();
    setNaturalSize(naturalSize());
}

Size ImageView::naturalSize() const {
    if (!frame_.empty()) return image_.size;  // a trimmed frame keeps its untrimmed size
    if (hasRect_) return rect_.size;
    return image_.size;
}

void ImageView::setTextureRect(Rect rect) {
    hasRect_ = true;
    rect_ = rect;
    bumpRevision();
    setNaturalSize(rect.size);
}

void ImageView::setScale9Enabled(bool enabled) { setScale9(scale9_, enabled); }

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
    // Turning adaptation back on adopts the image's size at once instead of at the next load.
    if (ignore && image_.found) setNaturalSize(naturalSize());
}

WidgetPtr ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget& from) {
    // Needs `from` to be an ImageView. Fields are copied as they are, so no file is loaded again.
    auto& o = static_cast<const ImageView&>(from);
    image_ = o.image_;
    frame_ = o.frame_;
    hasRect_ = o.hasRect_;
    rect_ = o.rect_;
    rotated_ = o.rotated_;
    scale9_ = o.scale9_;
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

// Without this override a cloned Sprite would become a plain ImageView.
WidgetPtr Sprite::createCloneInstance() const { return Sprite::create(); }

}  // namespace engine::ui
