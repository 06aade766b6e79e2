#pragma once
// Scroll views and lists. The view's content size is the visible window; the
// content lives in an inner container (a Layout, anchor (0, 0)) at least as
// large as the view, moved by dragging and clamped so that it always covers
// the view. Content is top-anchored: growing the inner container keeps what
// is at the top of the view in place.
//
// addChild / removeChild / removeAllChildren / getChildren called on a
// ScrollView (or ListView) act on the content, as callers expect; the
// scene-graph view (Node&) still shows the inner container as the only child.

#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

enum class ScrollDirection { None, Vertical, Horizontal, Both };

class ScrollView : public Layout {
public:
    ScrollView();  // takes touches, clips, scrolls vertically
    static std::shared_ptr<ScrollView> create();
    std::string_view typeName() const override { return "ScrollView"; }

    void setDirection(ScrollDirection direction);
    ScrollDirection getDirection() const { return direction_; }
    // Bounce: the content follows a drag past its ends (damped) and settles
    // back when released. Without it, a drag stops at the ends.
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }

    const std::shared_ptr<Layout>& getInnerContainer() const {
        placeChildrenIfStale();
        return inner_;
    }
    // Smaller than the view counts as the view's size.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const { return getInnerContainer()->getContentSize(); }
    // Clamped to the scrollable range.
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const { return getInnerContainer()->getPosition(); }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top (left), 100 = bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);

    // --- the content
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int z);
    void addChild(const NodePtr& child, int z, int tag);
    void addChild(const NodePtr& child, int z, std::string name);
    void removeChild(const NodePtr& child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    const std::vector<NodePtr>& getChildren() const { return getInnerContainer()->getChildren(); }
    std::size_t getChildrenCount() const { return inner_->getChildrenCount(); }

    // --- dragging (the touch dispatcher also drives it when it takes a drag
    // over from a widget inside)
    bool canScrollAlong(Vec2 delta) const;
    void beginDrag(const Touch& touch);
    void dragTo(const Touch& touch);
    void endDrag();
    bool isDragging() const { return dragging_; }

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;
    void copyClonedChildren(const Widget& from) override;
    void onSizeChanged() override;
    // Lower-left limits of the inner container's position (upper limits are 0).
    Vec2 minPosition() const;
    Vec2 clamp(Vec2 p) const;
    // Resizes the inner container keeping the content's top edge in place.
    void resizeInner(Size size);

    std::shared_ptr<Layout> inner_;

private:
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = false;
    Size innerCustom_;
    bool dragging_ = false;
    Vec2 lastDragPoint_;
    Vec2 rawPosition_;  // where the drag would put the content unclamped
};

// Items are placed lazily: a change of the list marks it, and the items are
// stacked once, before the list is drawn, touched or looked into, or its
// extent, its items or their places are read; filling a list of N rows costs
// N row inserts and one layout.
class ListView : public ScrollView {
public:
    ListView();
    static std::shared_ptr<ListView> create();
    std::string_view typeName() const override { return "ListView"; }

    // A null item, or one listed already, is ignored.
    void pushBackCustomItem(const WidgetPtr& item);
    // An index past the end appends.
    void insertCustomItem(const WidgetPtr& item, std::size_t index);
    // Several at once, in their order, in one move of the items after them.
    void pushBackCustomItems(std::span<const WidgetPtr> items);
    void insertCustomItems(std::span<const WidgetPtr> items, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<WidgetPtr>& getItems() const {
        placeChildrenIfStale();
        return items_;
    }
    WidgetPtr getItem(std::size_t index) const;
    // -1 when not an item of this list.
    long getIndex(const Widget* item) const;

    // A template cloned by the default-item calls.
    void setItemModel(const WidgetPtr& model);
    const WidgetPtr& getItemModel() const { return model_; }
    void pushBackDefaultItem();
    void insertDefaultItem(std::size_t index);

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }

    // Stacks the items (top-down, or left to right) with the margin between
    // them and sizes the inner container to them, now. Changes of the list
    // have it done before the next read; call it after resizing an item.
    void doLayout() override;
    void refreshView() { doLayout(); }

    // Widgets added to a list become items.
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int z);
    void addChild(const NodePtr& child, int z, int tag);
    void addChild(const NodePtr& child, int z, std::string name);
    void removeChild(const NodePtr& child, bool cleanup = true);
    // Removes every item (with clean-up).
    void removeAllChildren(bool = true) { removeAllItems(); }

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& from) override;
    void copyClonedChildren(const Widget& from) override;
    void placeChildren() override { doLayout(); }

private:
    // Forgets items taken out of the container directly.
    void dropDetachedItems();

    std::vector<WidgetPtr> items_;
    std::unordered_set<const Widget*> listed_;  // the items, for the duplicate check
    WidgetPtr model_;
    float margin_ = 0;
};

}  // namespace engine::ui
