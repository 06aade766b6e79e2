#pragma once
// Scene-graph node. A node attached under the running scene is *running*: its
// actions (and so its node-bound timers) advance whether it is visible or not.
// Detaching without clean-up pauses them until the node is attached again;
// detaching with clean-up stops them for good.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Node;
class Action;
class ActionManager;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

inline constexpr int kInvalidTag = -1;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static NodePtr create();

    // A short name of the concrete kind, for logs, renderers and checks.
    virtual std::string_view typeName() const { return "Node"; }

    // --- identity
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- geometry (position is where the anchor point sits in the parent)
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) { change(position_, p); }
    void setPosition(float x, float y) { change(position_, Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { change(position_.x, x); }
    void setPositionY(float y) { change(position_.y, y); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { change(anchor_, a); }
    Size getContentSize() const { return size_; }
    virtual void setContentSize(Size s) { change(size_, s); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) {
        change(scaleX_, s);
        change(scaleY_, s);
    }
    void setScaleX(float s) { change(scaleX_, s); }
    void setScaleY(float s) { change(scaleY_, s); }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float deg) { change(rotation_, deg); }

    // --- appearance
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { change(opacity_, o); }
    // Own opacity times every ancestor's: a fade of a parent fades its children.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { change(color_, c); }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { change(visible_, v); }
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);

    // --- tree
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int z);
    void addChild(const NodePtr& child, int z, int tag);
    void addChild(const NodePtr& child, int z, std::string name);
    // No-op when not attached.
    void removeFromParent(bool cleanup = true);
    void removeChild(const NodePtr& child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // Removes, in one pass, every child `pick` chooses.
    void removeChildrenIf(const std::function<bool(const Node&)>& pick, bool cleanup = true);
    // Children ordered by z-order, then by insertion.
    const std::vector<NodePtr>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Direct child with this tag, first match.
    NodePtr getChildByTag(int tag) const;
    // Any node below this one with this name: depth-first, first match.
    NodePtr getChildByName(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> getChildByName(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    NodePtr sharedFromThis() { return shared_from_this(); }

    // --- running state
    bool isRunning() const { return running_; }
    // Stops every action of this node and of all below it.
    virtual void cleanup();

    // --- actions
    Action* runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- coordinates
    // Maps this node's space to its parent's.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
    // The content box in the parent's coordinates.
    Rect getBoundingBox() const;

    // Called when the node joins / leaves the running scene.
    virtual void onEnter();
    virtual void onExit();

    // Advances this node's actions; the action manager calls it while running.
    void stepActions(float dt);
    bool hasActions() const { return !actions_.empty(); }

    // Lazy placement: a container that places its children itself (a list)
    // marks them stale after a change instead of placing them at once, and
    // they are placed once before they are next walked (drawn, hit, looked up
    // by name or tag) or anything below computes world coordinates.
    void placeChildrenIfStale() const {
        if (placementStale_) settlePlacement();
    }

    // Grows whenever anything a renderer draws changes, in any tree: a node's
    // geometry, look, visibility, order or children, or a widget's content.
    // A window whose picture shows one value need not draw until it grows;
    // an idle frame costs one comparison, not a walk of the scene.
    static std::uint64_t drawRevision() { return drawRevision_; }

protected:
    void markPlacementStale() {
        placementStale_ = true;
        markDrawChanged();
    }
    // Called once the children are placed by other means.
    void clearPlacementStale() { placementStale_ = false; }
    // Places the children; runs (once) when stale children are read.
    virtual void placeChildren() {}

    // Call after changing anything drawn that the setters here do not cover.
    static void markDrawChanged() { ++drawRevision_; }
    template <class T, class V>
    void change(T& field, const V& value) {
        if (field == value) return;
        field = value;
        markDrawChanged();
    }

    // Scenes give their descendants the manager that advances their actions.
    ActionManager* actionManager_ = nullptr;
    bool running_ = false;

    // Deep-copies properties (not children, not actions) into `to`.
    void copyNodePropertiesTo(Node& to) const;

private:
    void insertChild(const NodePtr& child, int z);
    void sortChildrenIfNeeded() const;
    void settlePlacement() const;
    void registerActions();
    NodePtr findByName(std::string_view name) const;

    std::string name_;
    int tag_ = kInvalidTag;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    int z_ = 0;
    std::uint64_t order_ = 0;  // insertion order among siblings

    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    mutable bool placementStale_ = false;
    std::uint64_t nextChildOrder_ = 0;

    std::vector<ActionPtr> actions_;
    bool inManager_ = false;

    inline static std::uint64_t drawRevision_ = 0;

    friend class ActionManager;
};

// The root of a tree shown by the director.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    std::string_view typeName() const override { return "Scene"; }
    void setActionManager(ActionManager* m) { actionManager_ = m; }
};
using ScenePtr = std::shared_ptr<Scene>;

}  // namespace engine
