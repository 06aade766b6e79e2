/*
 * Implements the state every widget shares: size, placement, touch events, hit testing and
 * cloning. Sizes come either from a caller (setContentSize) or from the content (setNaturalSize),
 * with ignoreSize_ deciding whether the content has a say; a change of either kind ends in
 * onSizeChanged(), which places the aligned children again. Touches update the highlight first and
 * then reach the listener through the overridable event methods. Changes to the look go through
 * bumpRevision(), so a renderer knows when a kept texture is stale.
 */
#include "engine/ui/Widget.h"

#include "engine/ui/Assets.h"

namespace engine::ui {
namespace {

// The point is taken into the node's own axes, so a rotated or scaled box is tested exactly, not
// by its axis-aligned bounds.
bool localBoxContains(const Node& n, Vec2 worldPoint) {
    AffineTransform t = n.nodeToWorldTransform();
    // A zero determinant has no inverse; such a node covers no area and cannot be hit.
    if (t.a * t.d - t.b * t.c == 0) return false;  // scaled to nothing
    Vec2 p = t.inverted().apply(worldPoint);
    Size s = n.getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

}  // namespace

Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

WidgetPtr Widget::create() { return std::make_shared<Widget>(); }

void Widget::setEnabled(bool enabled) {
    if (enabled_ != enabled) bumpRevision();  // a check box or slider draws its disabled look
    enabled_ = enabled;
    // Runs even when `enabled` is unchanged, so setEnabled(true) also undoes an earlier
    // setBright(false).
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    bumpRevision();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    bumpRevision();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    return localBoxContains(*this, worldPoint) && isClippingParentContainsPoint(worldPoint);
}

bool Widget::isClippingParentContainsPoint(Vec2 worldPoint) const {
    // Goes all the way to the root: one clipping ancestor that misses the point is enough to
    // refuse it, however far up. Plain nodes never clip.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<const Widget*>(p);
        if (w && w->isClippingEnabled() && !localBoxContains(*w, worldPoint)) return false;
    }
    return true;
}

Rect Widget::getWorldBox() const {
    Size s = getContentSize();
    return nodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

void Widget::setContentSize(Size size) {
    // Read before the flag is cleared below; otherwise a switch from adapting to fixed at an equal
    // size would go unnoticed.
    bool wasAdapting = ignoreSize_;
    customSize_ = size;
    ignoreSize_ = false;
    if (getContentSize() == size && !wasAdapting) return;
    Node::setContentSize(size);
    onSizeChanged();  // also when only the mode changed: a label now wraps in its box
}

// Turning adaptation on changes no size here; it only lets the next setNaturalSize() through.
// Turning it off restores customSize_.
void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    if (!ignore && getContentSize() != customSize_) {
        Node::setContentSize(customSize_);
        onSizeChanged();
    }
}

void Widget::setNaturalSize(Size size) {
    if (!ignoreSize_) return;
    // The natural size is recorded as the custom one too, so fixing the size later keeps it: an
    // image adapted to 40x30 stays 40x30 after ignoreContentAdaptWithSize(false).
    customSize_ = size;
    if (getContentSize() == size) return;
    // Calls the Node version, since the override in this class would clear ignoreSize_ and end the
    // adaptation.
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::loadSizingImage(SizingImage& image, const std::string& path) {
    auto size = path.empty() ? std::nullopt : Assets::active().imageSize(path);
    image = {path, size.has_value(), size.value_or(Size())};
    bumpRevision();
    if (image.found) setNaturalSize(image.size);
}

void Widget::setScale9(Scale9& scale9, bool enabled) {
    // Also protects prevIgnoreSize: enabling twice would otherwise save the false set by the first
    // call, and the earlier mode would be lost.
    if (scale9.enabled == enabled) return;
    scale9.enabled = enabled;
    bumpRevision();
    if (enabled) {
        scale9.prevIgnoreSize = isIgnoreContentAdaptWithSize();
        ignoreContentAdaptWithSize(false);
    } else {
        ignoreContentAdaptWithSize(scale9.prevIgnoreSize);
    }
}

// Children placed from the right, top or center depend on this size, so they are all placed again.
// An override has to call this version to keep that.
void Widget::onSizeChanged() {
    bumpRevision();
    for (const auto& c : getChildren())
        if (auto* w = dynamic_cast<Widget*>(c.get())) w->applyLayoutPlacement();
}

void Widget::setLayoutMargin(Margin margin) {
    margin_ = margin;
    applyLayoutPlacement();
}

void Widget::setLayoutAlign(AlignH h, AlignV v) {
    alignH_ = h;
    alignV_ = v;
    applyLayoutPlacement();
}

// Works with the scaled size and the anchor, as the position is where the anchor sits. In a parent
// 200 wide, a widget 50 wide at scale 2 with anchor 0.5 and right margin 10 gets x = 200 - 10 -
// 0.5 * 100 = 140, putting its right edge at 190. Rotation is not considered.
void Widget::applyLayoutPlacement() {
    Node* parent = getParent();
    if (!parent || (alignH_ == AlignH::None && alignV_ == AlignV::None)) return;
    Size ps = parent->getContentSize();
    Size s = getContentSize();
    float w = s.width * getScaleX(), h = s.height * getScaleY();
    Vec2 a = getAnchorPoint();
    Vec2 p = getPosition();
    switch (alignH_) {
        case AlignH::Left:
            p.x = margin_.left + a.x * w;
            break;
        case AlignH::Center:
            // Centering ignores the margins.
            p.x = ps.width / 2 + (a.x - 0.5f) * w;
            break;
        case AlignH::Right:
            p.x = ps.width - margin_.right - (1 - a.x) * w;
            break;
        case AlignH::None:
            break;
    }
    switch (alignV_) {
        case AlignV::Bottom:
            p.y = margin_.bottom + a.y * h;
            break;
        case AlignV::Center:
            p.y = ps.height / 2 + (a.y - 0.5f) * h;
            break;
        case AlignV::Top:
            p.y = ps.height - margin_.top - (1 - a.y) * h;
            break;
        case AlignV::None:
            break;
    }
    setPosition(p);
}

void Widget::onEnter() {
    Node::onEnter();
    // Alignment set before the widget had a parent did nothing then, so it is applied now.
    applyLayoutPlacement();
}

// --- touches

bool Widget::onTouchBegan(const Touch& touch) {
    // The move position starts at the press point, so it is meaningful before the first move.
    touchBegan_ = touchMoved_ = touch.location;
    setHighlighted(true);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    touchMoved_ = touch.location;
    setHighlighted(hitTest(touch.location));
    moveEvent();
}

void Widget::onTouchEnded(const Touch& touch) {
    touchEnded_ = touch.location;
    bool inside = hitTest(touch.location);
    // Cleared before the event fires, so a listener sees the widget already released.
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(const Touch& touch) {
    touchEnded_ = touch.location;
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::pushDownEvent() { fireTouchEvent(TouchEventType::Began); }
void Widget::moveEvent() { fireTouchEvent(TouchEventType::Moved); }
void Widget::releaseUpEvent() { fireTouchEvent(TouchEventType::Ended); }
void Widget::cancelUpEvent() { fireTouchEvent(TouchEventType::Canceled); }

void Widget::fireTouchEvent(TouchEventType type) {
    if (!touchListener_) return;
    // Replacing touchListener_ destroys the function it held; the copy keeps the running one
    // alive.
    auto callback = touchListener_;  // the callback may replace the listener
    callback(*this, type);
}

// --- cloning

WidgetPtr Widget::createCloneInstance() const { return Widget::create(); }

// Fields are written directly, so no setter side effects (such as setEnabled() overwriting the
// brightness) interfere. Highlight, touch positions, listener and revision keep the new widget's
// own values.
void Widget::copyWidgetProperties(const Widget& from) {
    touchEnabled_ = from.touchEnabled_;
    swallowTouches_ = from.swallowTouches_;
    enabled_ = from.enabled_;
    bright_ = from.bright_;
    cullChildren_ = from.cullChildren_;
    ignoreSize_ = from.ignoreSize_;
    customSize_ = from.customSize_;
    margin_ = from.margin_;
    alignH_ = from.alignH_;
    alignV_ = from.alignV_;
}

void Widget::copySpecialProperties(const Widget&) {}

void Widget::copyClonedChildren(const Widget& from) {
    for (const auto& c : from.getChildren())
        if (auto copy = cloneNodeTree(*c)) addChild(copy, copy->getLocalZOrder());
}

// The virtual createCloneInstance() decides the type of the copy. Shared properties are in place
// before copySpecialProperties() runs, and children come last, when their parent is set up.
WidgetPtr Widget::clone() const {
    WidgetPtr copy = createCloneInstance();
    copyNodePropertiesTo(*copy);
    copy->copyWidgetProperties(*this);
    copy->copySpecialProperties(*this);
    copy->copyClonedChildren(*this);
    return copy;
}

NodePtr cloneNodeTree(const Node& node) {
    if (auto* w = dynamic_cast<const Widget*>(&node)) return w->clone();
    // Compares the type name because a cast to Node would accept every subclass. A refused node
    // takes its whole subtree with it, widgets included.
    if (node.typeName() != "Node") return nullptr;  // foreign node kinds are not cloned
    auto copy = Node::create();
    copy->setName(node.getName());
    copy->setTag(node.getTag());
    copy->setPosition(node.getPosition());
    copy->setAnchorPoint(node.getAnchorPoint());
    copy->setContentSize(node.getContentSize());
    copy->setScaleX(node.getScaleX());
    copy->setScaleY(node.getScaleY());
    copy->setRotation(node.getRotation());
    copy->setOpacity(node.getOpacity());
    copy->setColor(node.getColor());
    copy->setVisible(node.isVisible());
    copy->setLocalZOrder(node.getLocalZOrder());
    for (const auto& c : node.getChildren())
        if (auto cc = cloneNodeTree(*c)) copy->addChild(cc, cc->getLocalZOrder());
    return copy;
}

}  // namespace engine::ui
