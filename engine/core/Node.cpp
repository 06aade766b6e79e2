/*
 * Keeps the tree of nodes and steps their actions. A parent owns its children through shared
 * pointers, while parent_ is a plain back pointer that is cleared on removal. Entering and leaving
 * walk down the tree, and a child gets the action manager before its onEnter(). A running node
 * with actions is listed in the ActionManager, whose update() steps it and drops it once it stops
 * running or has no actions left. Hooks and actions may change the tree or the lists midway, so
 * several loops work on copies and look things up again.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Action.h"

namespace engine {

Node::Node() = default;

Node::~Node() {
    // Children also owned elsewhere outlive this node and would keep a dangling parent_.
    for (auto& c : children_) c->parent_ = nullptr;
}

NodePtr Node::create() { return std::make_shared<Node>(); }

std::uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    // Truncates at each level: 128 inside a parent of 128 shows as 128 * 128 / 255 = 64.
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<std::uint8_t>(o);
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    markDrawChanged();
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::addChild(const NodePtr& child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(const NodePtr& child, int z) { insertChild(child, z); }

void Node::addChild(const NodePtr& child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, z);
}

void Node::addChild(const NodePtr& child, int z, std::string name) {
    if (!child) return;
    child->name_ = std::move(name);
    insertChild(child, z);
}

void Node::insertChild(const NodePtr& child, int z) {
    if (!child || child.get() == this) return;
    // Detaches without cleanup, so the actions of a moved child survive. Adding a child again to
    // the same parent gives it a new order_ and so puts it last among equal z.
    if (child->parent_) child->removeFromParent(false);
    child->parent_ = this;
    child->z_ = z;
    child->order_ = nextChildOrder_++;
    children_.push_back(child);
    childrenDirty_ = true;
    markDrawChanged();
    if (running_) {
        child->actionManager_ = actionManager_;
        child->onEnter();
    }
}

void Node::removeFromParent(bool cleanupChild) {
    if (parent_) parent_->removeChild(sharedFromThis(), cleanupChild);
}

void Node::removeChild(const NodePtr& child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    // While removeAllChildren() or removeChildrenIf() lets a child go, it still has parent_ but is
    // off the list; a hook that removes it again ends here instead of exiting it twice.
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    NodePtr keep = child;  // may be the last owner
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    // The exit may have removed or moved the child already.
    if (child->parent_ != this) return;
    child->parent_ = nullptr;
    // Searches again because the hooks may have changed children_.
    if (auto it = std::find(children_.begin(), children_.end(), child); it != children_.end()) children_.erase(it);
    markDrawChanged();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (auto c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild) {
    // The list is emptied before the hooks run, so children they add here are kept.
    auto old = std::move(children_);
    children_.clear();
    markDrawChanged();
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanupChild) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeChildrenIf(const std::function<bool(const Node&)>& pick, bool cleanupChild) {
    std::vector<NodePtr> gone;
    // Only picks and unlinks; the hooks run after the erase, when children_ may change freely.
    std::erase_if(children_, [&](const NodePtr& c) {
        if (!pick(*c)) return false;
        gone.push_back(c);
        return true;
    });
    if (gone.empty()) return;
    markDrawChanged();
    for (auto& c : gone) {
        if (c->running_) c->onExit();
        if (cleanupChild) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->order_ < b->order_;
    });
    childrenDirty_ = false;
}

void Node::settlePlacement() const {
    placementStale_ = false;  // first: placing may read the children
    // Placement is state the node computes late, like the sorted order.
    const_cast<Node*>(this)->placeChildren();
}

const std::vector<NodePtr>& Node::getChildren() const {
    placeChildrenIfStale();
    sortChildrenIfNeeded();
    return children_;
}

NodePtr Node::getChildByTag(int tag) const {
    for (const auto& c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

NodePtr Node::findByName(std::string_view name) const {
    // Depth first in sorted order: a match deep below an earlier sibling wins over a later direct
    // child.
    for (const auto& c : getChildren()) {
        if (c->name_ == name) return c;
        if (auto found = c->findByName(name)) return found;
    }
    return nullptr;
}

NodePtr Node::getChildByName(std::string_view name) const {
    // An empty name would otherwise match the first unnamed node.
    if (name.empty()) return nullptr;
    return findByName(name);
}

void Node::cleanup() {
    stopAllActions();
    for (const auto& c : children_) c->cleanup();
}

void Node::onEnter() {
    running_ = true;
    if (!actions_.empty()) registerActions();
    // Children may change while entering (a hook adds one); iterate a copy.
    auto kids = children_;
    for (auto& c : kids) {
        // Skips children that a hook took away in the meantime.
        if (c->parent_ != this) continue;
        c->actionManager_ = actionManager_;
        c->onEnter();
    }
}

void Node::onExit() {
    running_ = false;
    auto kids = children_;
    for (auto& c : kids)
        if (c->running_) c->onExit();
}

void Node::registerActions() {
    // inManager_ keeps a node to one entry, so its actions step once per frame. Without a manager
    // the actions wait for a later onEnter() or runAction().
    if (inManager_ || !actionManager_) return;
    actionManager_->add(this);
}

Action* Node::runAction(const ActionPtr& action) {
    if (!action) return nullptr;
    actions_.push_back(action);
    action->startWithTarget(this);
    if (running_) registerActions();
    return action.get();
}

void Node::stopAllActions() {
    auto old = std::move(actions_);
    actions_.clear();
    for (auto& a : old) a->stop();
}

void Node::stopAction(Action* action) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const ActionPtr& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    // The list may hold the last reference, which erase() would drop before stop().
    ActionPtr keep = *it;
    actions_.erase(it);
    keep->stop();
}

void Node::stopActionByTag(int tag) {
    // Untagged actions carry kInvalidTag, so it must not select them.
    if (tag == kInvalidTag) return;
    if (auto* a = getActionByTag(tag)) stopAction(a);
}

void Node::stopAllActionsByTag(int tag) {
    if (tag == kInvalidTag) return;
    while (auto* a = getActionByTag(tag)) stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : actions_)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const { return actions_.size(); }

void Node::stepActions(float dt) {
    if (actions_.empty()) return;
    // An action may stop others, itself, or remove the node: step a snapshot
    // and keep only those still listed.
    auto snapshot = actions_;
    for (auto& a : snapshot) {
        if (std::find(actions_.begin(), actions_.end(), a) == actions_.end()) continue;
        a->step(dt);
        if (a->isDone()) {
            auto it = std::find(actions_.begin(), actions_.end(), a);
            if (it != actions_.end()) {
                actions_.erase(it);
                a->stop();
            }
        }
        // A node that left the scene midway keeps its remaining actions, unless cleaned up, until
        // it runs again.
        if (!running_) break;
    }
}

AffineTransform Node::nodeToParentTransform() const {
    // The minus makes a positive rotation_ turn clockwise when y points up.
    float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
    // translate(position) * rotate * scale * translate(-anchor)
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // Makes the anchor land on position_: unrotated, with width 100, anchor 0.5, scale 2 and
    // position 10, tx is 10 - 2 * 50 = -90, so local x 50 maps to 10.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    // Settles every ancestor before any transform is read, since placing children may move this
    // node or one above it.
    for (const Node* p = parent_; p; p = p->parent_) p->placeChildrenIfStale();
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const { return nodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height)); }

// Leaves out parent, children, actions and order_. z_ is written directly, so a parent already
// holding `to` is not told to sort again.
void Node::copyNodePropertiesTo(Node& to) const {
    to.name_ = name_;
    to.tag_ = tag_;
    to.position_ = position_;
    to.anchor_ = anchor_;
    to.size_ = size_;
    to.scaleX_ = scaleX_;
    to.scaleY_ = scaleY_;
    to.rotation_ = rotation_;
    to.opacity_ = opacity_;
    to.color_ = color_;
    to.visible_ = visible_;
    to.z_ = z_;
}

std::shared_ptr<Scene> Scene::create() {
    auto s = std::make_shared<Scene>();
    return s;
}

// --- ActionManager

void ActionManager::add(Node* node) {
    node->inManager_ = true;
    // A weak reference: being listed does not keep a node alive.
    nodes_.push_back(node->weak_from_this());
}

void ActionManager::update(float dt) {
    // Nodes added during this pass start on the next frame.
    std::size_t n = nodes_.size();
    // Goes by index, since add() may grow nodes_ during a step and invalidate iterators.
    for (std::size_t i = 0; i < n; ++i) {
        NodePtr node = nodes_[i].lock();  // keeps it alive while its actions run
        if (node && node->running_ && node->actionManager_ == this) node->stepActions(dt);
    }
    // Drop nodes that died, stopped running or have nothing left to run.
    auto keep = nodes_.begin();
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        NodePtr node = it->lock();
        if (node && node->running_ && node->actionManager_ == this && !node->actions_.empty()) {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        } else if (node) {
            // Cleared so that a later runAction() or onEnter() can list the node again.
            node->inManager_ = false;
        }
    }
    nodes_.erase(keep, nodes_.end());
}

}  // namespace engine
