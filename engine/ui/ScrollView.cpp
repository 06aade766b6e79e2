/*
 * Moves a content container behind a clipped window and, for lists, stacks items inside it. Scroll
 * positions pass through clamp(), whose limits come from minPosition(); that first runs any
 * pending item placement, so limits match the current content. Edits to a list change items_ and
 * listed_ together and only mark placement stale. doLayout() later stacks the items and sizes the
 * container through resizeInner(), which preserves the distance scrolled from the top. Touch
 * handlers feed the drag calls, which keep an undamped position of their own until release.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// --- ScrollView

ScrollView::ScrollView() : inner_(Layout::create()) {
    touchEnabled_ = true;
    setClippingEnabled(true);
    // The qualified call attaches the container to the view itself; this class's addChild() would
    // forward to inner_ and add the container to itself.
    Node::addChild(inner_);
}

std::shared_ptr<ScrollView> ScrollView::create() { return std::make_shared<ScrollView>(); }

void ScrollView::setDirection(ScrollDirection direction) {
    direction_ = direction;
    doLayout();
}

// Y grows upwards, so the lowest y shows the top of the content. A view 100 high over content 300
// high gives -200, and y = 0 shows the bottom. Capping at 0 keeps the lower limit from exceeding
// the upper one, as std::clamp requires.
Vec2 ScrollView::minPosition() const {
    placeChildrenIfStale();
    Size view = getContentSize();
    Size in = inner_->getContentSize();
    return {std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height)};
}

Vec2 ScrollView::clamp(Vec2 p) const {
    Vec2 lo = minPosition();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

// With a view 100 high, content 300 high and y = -150, the top is scrolled 50 past the view.
// Growing to 500 gives y = 100 + 50 - 500 = -350, still 50 past. The new size must be set before
// clamp(), which reads it for the limits.
void ScrollView::resizeInner(Size size) {
    Size view = getContentSize();
    Size old = inner_->getContentSize();
    Vec2 pos = inner_->getPosition();
    float topAbove = pos.y + old.height - view.height;  // how far the content top is scrolled up
    Size s{std::max(size.width, view.width), std::max(size.height, view.height)};
    inner_->setContentSize(s);
    pos.y = view.height + topAbove - s.height;
    inner_->setPosition(clamp(pos));
}

void ScrollView::setInnerContainerSize(Size size) {
    // Pending placement has to run now: left for later, a list's layout would resize the container
    // to its items and override the size requested here.
    placeChildrenIfStale();
    // The request is kept unenlarged, so onSizeChanged() can apply it again. A request of 300
    // becomes 400 in a view of 400, and returns to 300 once the view shrinks to 200.
    innerCustom_ = size;
    resizeInner(size);
}

void ScrollView::setInnerContainerPosition(Vec2 position) { inner_->setPosition(clamp(position)); }

// Each reads the extent first: a layout after the jump would move the content.
void ScrollView::jumpToTop() { inner_->setPositionY(minPosition().y); }
void ScrollView::jumpToBottom() {
    placeChildrenIfStale();
    inner_->setPositionY(0);
}
void ScrollView::jumpToLeft() {
    placeChildrenIfStale();
    inner_->setPositionX(0);
}
void ScrollView::jumpToRight() { inner_->setPositionX(minPosition().x); }

// The percentage is inverted because the top is the negative end: with a limit of -200, 0 gives
// -200, 25 gives -150 and 100 gives 0. Horizontally the start is x = 0, so no inversion is needed
// there.
void ScrollView::jumpToPercentVertical(float percent) {
    inner_->setPositionY(minPosition().y * (1 - std::clamp(percent, 0.0f, 100.0f) / 100));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    inner_->setPositionX(minPosition().x * std::clamp(percent, 0.0f, 100.0f) / 100);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    resizeInner(innerCustom_);
    doLayout();
}

void ScrollView::addChild(const NodePtr& child) { inner_->addChild(child); }
void ScrollView::addChild(const NodePtr& child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(const NodePtr& child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(const NodePtr& child, int z, std::string name) {
    inner_->addChild(child, z, std::move(name));
}
void ScrollView::removeChild(const NodePtr& child, bool cleanup) { inner_->removeChild(child, cleanup); }
void ScrollView::removeAllChildren(bool cleanup) { inner_->removeAllChildren(cleanup); }

bool ScrollView::canScrollAlong(Vec2 delta) const {
    switch (direction_) {
        case ScrollDirection::Vertical:
            // A tie goes to vertical: a delta of (5, 5) is accepted here and refused by the strict
            // comparison for Horizontal.
            return std::fabs(delta.y) >= std::fabs(delta.x);
        case ScrollDirection::Horizontal:
            return std::fabs(delta.x) > std::fabs(delta.y);
        case ScrollDirection::Both:
            return true;
        case ScrollDirection::None:
            return false;
    }
    return false;
}

void ScrollView::beginDrag(const Touch& touch) {
    dragging_ = true;
    lastDragPoint_ = touch.location;
    rawPosition_ = inner_->getPosition();
}

// Moves without a preceding beginDrag() are ignored, since there would be no start point to
// measure from.
void ScrollView::dragTo(const Touch& touch) {
    if (!dragging_) return;
    // Both points are converted before subtracting, so the step is expressed in the view's own
    // space, like the container's position.
    Vec2 d = convertToNodeSpace(touch.location) - convertToNodeSpace(lastDragPoint_);
    lastDragPoint_ = touch.location;
    if (direction_ == ScrollDirection::Vertical || direction_ == ScrollDirection::None) d.x = 0;
    if (direction_ == ScrollDirection::Horizontal || direction_ == ScrollDirection::None) d.y = 0;
    rawPosition_ = rawPosition_ + d;
    if (!bounce_) rawPosition_ = clamp(rawPosition_);  // held at the end: moving back moves at once
    Vec2 lo = minPosition();
    // Past an end, half the excess shows. With a limit of -200, a raw 40 gives 20 and a raw -260
    // gives -230. Damping applies only to this result; rawPosition_ stays undamped, otherwise each
    // move would halve the overshoot again.
    auto follow = [&](float raw, float low) {
        if (raw > 0) return bounce_ ? raw * 0.5f : 0.0f;
        if (raw < low) return bounce_ ? low + (raw - low) * 0.5f : low;
        return raw;
    };
    inner_->setPosition(follow(rawPosition_.x, lo.x), follow(rawPosition_.y, lo.y));
}

// Any bounce overshoot is removed in one step by clamping.
void ScrollView::endDrag() {
    dragging_ = false;
    inner_->setPosition(clamp(inner_->getPosition()));
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    Widget::onTouchBegan(touch);
    beginDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    Widget::onTouchMoved(touch);
    dragTo(touch);
}

void ScrollView::onTouchEnded(const Touch& touch) {
    // Ends the drag before the base handler, so anything that handler calls sees a settled
    // position and isDragging() false.
    endDrag();
    Widget::onTouchEnded(touch);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    endDrag();
    Widget::onTouchCancelled(touch);
}

WidgetPtr ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget& from) {
    Layout::copySpecialProperties(from);
    auto& o = static_cast<const ScrollView&>(from);
    direction_ = o.direction_;
    bounce_ = o.bounce_;
    innerCustom_ = o.innerCustom_;
    // Going through the getter places the source's pending items first, so the size and position
    // copied below are the laid-out ones.
    const auto& content = o.getInnerContainer();
    inner_->setContentSize(content->getContentSize());
    inner_->setPosition(content->getPosition());
}

void ScrollView::copyClonedChildren(const Widget& from) {
    auto& o = static_cast<const ScrollView&>(from);
    for (const auto& c : o.inner_->getChildren())
        if (auto copy = cloneNodeTree(*c)) inner_->addChild(copy, copy->getLocalZOrder());
}

// --- ListView

ListView::ListView() = default;

std::shared_ptr<ListView> ListView::create() { return std::make_shared<ListView>(); }

void ListView::pushBackCustomItem(const WidgetPtr& item) { insertCustomItems({&item, 1}, items_.size()); }

void ListView::insertCustomItem(const WidgetPtr& item, std::size_t index) { insertCustomItems({&item, 1}, index); }

void ListView::pushBackCustomItems(std::span<const WidgetPtr> items) { insertCustomItems(items, items_.size()); }

// Nulls and duplicates are filtered before anything moves, and one vector insert then shifts the
// later items once. One sweep of detached items covers the whole batch, hence the break.
void ListView::insertCustomItems(std::span<const WidgetPtr> items, std::size_t index) {
    // An item taken out of the container directly is no longer listed.
    for (const auto& item : items)
        if (item && listed_.contains(item.get()) && item->getParent() != inner_.get()) {
            dropDetachedItems();
            break;
        }
    std::vector<WidgetPtr> added;
    added.reserve(items.size());
    // The set insert rejects both items already listed and repeats within the batch: {A, A, B}
    // with B listed adds A once.
    for (const auto& item : items)
        if (item && listed_.insert(item.get()).second) added.push_back(item);
    if (added.empty()) return;
    // The index is capped here, after the sweep: an append to five items passes 5, but if one was
    // dropped the list now ends at 4.
    items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), added.begin(), added.end());
    for (const auto& item : added) inner_->addChild(item, item->getLocalZOrder());
    markPlacementStale();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) return;
    // This copy keeps the item alive once the vector lets go of it, as it is still used below.
    WidgetPtr item = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    listed_.erase(item.get());
    item->removeFromParent(true);
    markPlacementStale();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    // Holding the old items until the end keeps the raw pointers in listed_ valid during removal.
    // Container children that are not items stay: a non-widget casts to null, which is never
    // listed.
    auto old = std::move(items_);
    items_.clear();
    inner_->removeChildrenIf([&](const Node& n) { return listed_.contains(dynamic_cast<const Widget*>(&n)); });
    listed_.clear();
    markPlacementStale();
}

WidgetPtr ListView::getItem(std::size_t index) const {
    const auto& items = getItems();
    return index < items.size() ? items[index] : nullptr;
}

long ListView::getIndex(const Widget* item) const {
    // Strangers and null are answered without a layout or a search. A listed item can still be
    // missed below, because getItems() may run a pending layout that drops detached items.
    if (!listed_.contains(item)) return -1;
    const auto& items = getItems();
    auto it = std::find_if(items.begin(), items.end(), [&](const WidgetPtr& w) { return w.get() == item; });
    return it == items.end() ? -1 : static_cast<long>(it - items.begin());
}

void ListView::dropDetachedItems() {
    std::erase_if(items_, [&](const WidgetPtr& w) {
        if (w->getParent() == inner_.get()) return false;
        listed_.erase(w.get());
        return true;
    });
}

// The model is held, not cloned, so later changes to it show in items created afterwards.
void ListView::setItemModel(const WidgetPtr& model) { model_ = model; }

void ListView::pushBackDefaultItem() {
    if (model_) pushBackCustomItem(model_->clone());
}

void ListView::insertDefaultItem(std::size_t index) {
    if (model_) insertCustomItem(model_->clone(), index);
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    markPlacementStale();
}

void ListView::doLayout() {
    // Must come first: resizeInner() reaches placeChildrenIfStale() through clamp(), and a flag
    // still set would start this layout again from inside itself.
    clearPlacementStale();
    dropDetachedItems();
    Size view = getContentSize();
    bool horizontal = getDirection() == ScrollDirection::Horizontal;
    float total = 0;
    for (const auto& item : items_) {
        Size s = item->getContentSize();
        total += horizontal ? s.width * item->getScaleX() : s.height * item->getScaleY();
    }
    // Margins go only between items: three items 40 high with a margin of 10 need 120 + 20 = 140.
    if (!items_.empty()) total += margin_ * static_cast<float>(items_.size() - 1);
    resizeInner(horizontal ? Size(total, view.height) : Size(view.width, total));
    // Read back because resizeInner() enlarges to the view. Items totalling 140 in a view of 200
    // start at 200, so they sit at the top.
    Size in = inner_->getContentSize();
    float cursor = horizontal ? 0 : in.height;
    for (const auto& item : items_) {
        Size s = item->getContentSize();
        float w = s.width * item->getScaleX(), h = s.height * item->getScaleY();
        Vec2 a = item->getAnchorPoint();
        if (horizontal) {
            item->setPosition(cursor + a.x * w, in.height / 2 + (a.y - 0.5f) * h);
            cursor += w + margin_;
        } else {
            // Converts the item's top edge to its anchor: at cursor 200, height 40 and anchor 0.5,
            // y is 180 and the item spans 160 to 200.
            item->setPosition(a.x * w, cursor - (1 - a.y) * h);
            cursor -= h + margin_;
        }
    }
}

void ListView::addChild(const NodePtr& child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ListView::addChild(const NodePtr& child, int z) {
    if (!child) return;
    if (auto w = std::dynamic_pointer_cast<Widget>(child)) {
        // Set beforehand, because insertCustomItems() adds the item with its own z-order.
        w->setLocalZOrder(z);
        pushBackCustomItem(w);
    } else {
        inner_->addChild(child, z);
    }
}

void ListView::addChild(const NodePtr& child, int z, int tag) {
    if (!child) return;
    child->setTag(tag);
    addChild(child, z);
}

void ListView::addChild(const NodePtr& child, int z, std::string name) {
    if (!child) return;
    child->setName(std::move(name));
    addChild(child, z);
}

// Items leave through removeItem() so that items_, listed_ and the container stay in step. Null
// and non-widget children yield index -1 and go straight to the container.
void ListView::removeChild(const NodePtr& child, bool cleanup) {
    long i = getIndex(dynamic_cast<const Widget*>(child.get()));
    if (i >= 0) {
        removeItem(static_cast<std::size_t>(i));
        return;
    }
    inner_->removeChild(child, cleanup);
}

WidgetPtr ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copySpecialProperties(const Widget& from) {
    ScrollView::copySpecialProperties(from);
    auto& o = static_cast<const ListView&>(from);
    margin_ = o.margin_;
    // Cloned so that the two lists do not share one template.
    model_ = o.model_ ? o.model_->clone() : nullptr;
}

void ListView::copyClonedChildren(const Widget& from) {
    auto& o = static_cast<const ListView&>(from);
    // Pushing the clones as items fills items_ and listed_ too, which the base version, adding
    // directly to the container, would not.
    for (const auto& item : o.items_) pushBackCustomItem(item->clone());
}

}  // namespace engine::ui
