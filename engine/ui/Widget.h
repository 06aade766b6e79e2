#pragma once
// Base of every widget: touch state and events, hit testing, enabled/bright,
// placement by layout margins, and deep cloning of a widget tree.
//
// Widgets hold plain state; a renderer reads it. Touches come from the
// TouchDispatcher, which calls the onTouch* entry points below.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace engine::ui {

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;

enum class TouchEventType { Began, Moved, Ended, Canceled };

// One finger, in window points (origin bottom-left, y up).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

using TouchCallback = std::function<void(Widget&, TouchEventType)>;

struct Margin {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const Margin&) const = default;
};

// Placement inside the parent by margins. None keeps the position as set.
enum class AlignH { None, Left, Center, Right };
enum class AlignV { None, Top, Center, Bottom };

class Widget : public Node {
public:
    Widget();
    static WidgetPtr create();
    std::string_view typeName() const override { return "Widget"; }

    // --- touch
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A swallowing widget (the default) keeps a touch from the widgets below it.
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    // One listener per widget; a new one replaces the old.
    void addTouchEventListener(TouchCallback callback) { touchListener_ = std::move(callback); }
    bool hasTouchEventListener() const { return static_cast<bool>(touchListener_); }

    // A disabled widget takes no touches (nor do those below it). Enabling or
    // disabling also brightens or dims; setBright afterwards overrides.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed: a touch that began on it is over it now.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // The content box in world space contains the point, and so does the box
    // of every clipping ancestor.
    virtual bool hitTest(Vec2 worldPoint) const;
    bool isClippingParentContainsPoint(Vec2 worldPoint) const;
    virtual bool isClippingEnabled() const { return false; }
    // The content box in world space, axis-aligned (what a clipping widget clips to).
    Rect getWorldBox() const;
    // Children are drawn only where their boxes meet the clip in force: for a
    // container whose children draw inside their own boxes (a log's lines),
    // so that drawing a long one costs what is in sight.
    void setChildCullingEnabled(bool enabled) { cullChildren_ = enabled; }
    bool isChildCullingEnabled() const { return cullChildren_; }

    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // --- size adaptation: widgets with a natural size (image, text) follow it
    // while ignoring the set size; an explicit setContentSize fixes the size.
    void setContentSize(Size size) override;
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    Size getCustomSize() const { return customSize_; }

    // --- placement by margins in the parent's content box
    void setLayoutMargin(Margin margin);
    Margin getLayoutMargin() const { return margin_; }
    void setLayoutAlign(AlignH h, AlignV v);
    AlignH getLayoutAlignH() const { return alignH_; }
    AlignV getLayoutAlignV() const { return alignV_; }
    // Moves the widget to its aligned place (no-op without parent or align).
    void applyLayoutPlacement();

    // Deep copy of this widget and the widgets (and plain nodes) below it,
    // with every widget property; touch and event listeners are not copied.
    WidgetPtr clone() const;

    // Grows whenever what a renderer draws for this widget changes, so that a
    // rendered texture can be kept until then.
    std::uint64_t getRevision() const { return revision_; }

    // --- entry points of the touch dispatcher
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    // Released inside the hit area: Ended; elsewhere: Canceled.
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);

    void onEnter() override;

protected:
    virtual WidgetPtr createCloneInstance() const;
    // Copies the properties of `from` (of the same type) into this one.
    virtual void copySpecialProperties(const Widget& from);
    // Clones the children of `from` into this one.
    virtual void copyClonedChildren(const Widget& from);
    // Size changes from the natural size of the content, not from a caller.
    void setNaturalSize(Size size);
    virtual void onSizeChanged();

    // An image file the widget takes its natural size from (a button's normal
    // image, an image view's texture, ...).
    struct SizingImage {
        std::string path;
        bool found = false;
        Size size;  // zero while not found
    };
    // Records `path` and adapts to the image's size; "" or a missing file
    // keeps the size the widget had (the renderer draws a placeholder).
    void loadSizingImage(SizingImage& image, const std::string& path);

    // Nine-slice stretching fixes the size; turning it off again brings back
    // the size adaptation from before.
    struct Scale9 {
        bool enabled = false;
        bool prevIgnoreSize = true;
    };
    void setScale9(Scale9& scale9, bool enabled);

    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void fireTouchEvent(TouchEventType type);
    void bumpRevision() {
        ++revision_;
        markDrawChanged();
    }

    bool touchEnabled_ = false;

private:
    void copyWidgetProperties(const Widget& from);

    bool swallowTouches_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool cullChildren_ = false;
    bool ignoreSize_ = false;
    Size customSize_;
    Margin margin_;
    AlignH alignH_ = AlignH::None;
    AlignV alignV_ = AlignV::None;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchListener_;
    std::uint64_t revision_ = 0;
};

// Clones a plain node subtree (widgets below it included) through the public API.
NodePtr cloneNodeTree(const Node& node);

}  // namespace engine::ui
