/*
 * Lays out a sequence of text, image and node elements as positioned runs, wrapping them when a
 * width is set. Edits to the elements or the size only set dirty_ and bump the revision;
 * formatText() does the work later, when the size is asked for, and returns at once if nothing
 * changed. It goes in two passes: elements are first placed left to right into lines, then the
 * finished lines get their heights and vertical positions. Custom nodes become children of the
 * widget, and placedNodes_ remembers them so that later passes can detach those no longer listed.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// Moves on by whole UTF-8 characters: p runs ahead on trial and pos follows only past a space, so
// the view returned never starts inside a character. Text of nothing but spaces gives an empty
// view.
std::string_view skipLeadingSpaces(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t p = pos;
        if (!utf8::isSpace(utf8::next(s, p))) break;
        pos = p;
    }
    return s.substr(pos);
}

struct LineBox {
    float width = 0;
    float height = 0;
    float minHeight = 0;  // the line skip of text that touched the line, even empty text
    // Indexes into runs_, not pointers, because runs_ may reallocate while it grows.
    std::vector<std::size_t> runs;
};

}  // namespace

RichText::RichText() { Widget::ignoreContentAdaptWithSize(true); }

std::shared_ptr<RichText> RichText::create() { return std::make_shared<RichText>(); }

void RichText::pushBackElement(const RichElementPtr& element) { insertElement(element, elements_.size()); }

void RichText::insertElement(const RichElementPtr& element, std::size_t index) {
    if (!element) return;
    // An index past the end appends.
    elements_.insert(elements_.begin() + static_cast<long>(std::min(index, elements_.size())), element);
    dirty_ = true;
    bumpRevision();
}

void RichText::removeElement(std::size_t index) {
    if (index >= elements_.size()) return;
    // Keeps the element at hand past the erase, which must come first: detachNode() searches
    // elements_ for other uses of the node and would find this one.
    RichElementPtr el = elements_[index];
    elements_.erase(elements_.begin() + static_cast<long>(index));
    detachNode(el);
    dirty_ = true;
    bumpRevision();
}

// Removes the first occurrence only; an element listed twice stays once.
void RichText::removeElement(const RichElementPtr& element) {
    auto it = std::find(elements_.begin(), elements_.end(), element);
    if (it != elements_.end()) removeElement(static_cast<std::size_t>(it - elements_.begin()));
}

void RichText::removeAllElements() {
    // The list is emptied before detaching, so that detachNode() finds no remaining use of a node
    // and a node listed twice is let go too.
    auto old = std::move(elements_);
    elements_.clear();
    for (auto& el : old) detachNode(el);
    dirty_ = true;
    bumpRevision();
}

void RichText::detachNode(const RichElementPtr& element) {
    if (!element || element->getType() != RichElementType::CustomNode) return;
    const NodePtr& node = static_cast<const RichElementCustomNode&>(*element).getNode();
    if (!node) return;
    // The same node may be listed twice; detach it only when no element uses it any more.
    for (const auto& e : elements_)
        if (e->getType() == RichElementType::CustomNode &&
            static_cast<const RichElementCustomNode&>(*e).getNode() == node)
            return;
    // A node that has since moved to another parent is left there.
    if (node->getParent() == this) node->removeFromParent(true);
    std::erase(placedNodes_, node);
}

void RichText::setContentSize(Size size) {
    Widget::setContentSize(size);
    dirty_ = true;
    bumpRevision();
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    dirty_ = true;
    bumpRevision();
}

Size RichText::getVirtualRendererSize() {
    formatText();
    return getContentSize();
}

void RichText::formatText() {
    if (!dirty_) return;
    dirty_ = false;
    FontCache& fonts = FontCache::active();
    Assets& assets = Assets::active();
    // Zero means no wrapping: lines then end only at newlines and NewLine elements.
    const float wrap = !isIgnoreContentAdaptWithSize() && getCustomSize().width > 0 ? getCustomSize().width : 0;

    runs_.clear();
    std::vector<LineBox> lines(1);
    float x = 0;
    float lastSkip = 0;
    auto newLine = [&] {
        lines.emplace_back();
        x = 0;
    };
    auto place = [&](RichRun run, float w, float h) {
        run.line = lines.size() - 1;
        // y stays 0 here; it depends on the heights of all lines and is filled in at the end.
        run.rect = Rect(x, 0, w, h);
        x += w;
        LineBox& line = lines.back();
        line.width = x;
        line.height = std::max(line.height, h);
        line.runs.push_back(runs_.size());
        runs_.push_back(std::move(run));
    };
    auto boxed = [&](RichRun run, Size s) {  // images and nodes wrap as a whole
        // With wrap 100 and x 80, a box 30 wide goes to the next line. At x 0 it stays even if
        // wider than the wrap, since a new line would give it no more room.
        if (wrap > 0 && x > 0 && x + s.width > wrap) newLine();
        place(std::move(run), s.width, s.height);
    };

    std::vector<NodePtr> nodes;
    for (std::size_t ei = 0; ei < elements_.size(); ++ei) {
        const RichElement& el = *elements_[ei];
        RichRun base;
        base.kind = el.getType();
        base.element = ei;
        base.tag = el.getTag();
        base.color = el.getColor();
        base.opacity = el.getOpacity();
        switch (el.getType()) {
            case RichElementType::Text: {
                auto& t = static_cast<const RichElementText&>(el);
                base.fontName = t.getFontName();
                base.fontSize = t.getFontSize();
                float skip = fonts.lineSkip(t.getFontName(), t.getFontSize());
                lastSkip = skip;
                std::string_view text = t.getText();
                // One turn for each stretch between newlines: "ab\n\ncd" gives "ab", an empty one
                // and "cd", so three lines. The first stretch continues the current line, and the
                // empty one still gets its height from minHeight.
                for (std::size_t start = 0, para = 0;; ++para) {
                    if (para > 0) newLine();
                    lines.back().minHeight = std::max(lines.back().minHeight, skip);
                    std::size_t nl = text.find('\n', start);
                    std::string_view rest = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
                    while (!rest.empty()) {
                        LineBreak br;
                        if (wrap <= 0) {
                            br = {rest.size(), rest.size(), fonts.lineWidth(rest, t.getFontName(), t.getFontSize())};
                        } else {
                            br = fonts.breakLine(rest, t.getFontName(), t.getFontSize(), wrap - x,
                                                 lines.back().runs.empty());
                        }
                        // Nothing was consumed, so the same text is tried again with the full
                        // width. Its leading spaces go, or the new line would start with a gap.
                        if (br.take == 0 && br.next == 0) {  // the line is full: go on below
                            newLine();
                            lines.back().minHeight = skip;
                            rest = skipLeadingSpaces(rest);
                            continue;
                        }
                        if (br.take > 0) {
                            RichRun run = base;
                            run.text = std::string(rest.substr(0, br.take));
                            place(std::move(run), br.width, skip);
                        }
                        // next may exceed take, and what lies between is dropped at the break: for
                        // "ab cd" with take 2 and next 3, "ab" is placed and "cd" goes on.
                        rest.remove_prefix(br.next);
                        if (!rest.empty()) {
                            newLine();
                            lines.back().minHeight = skip;
                        }
                    }
                    if (nl == std::string_view::npos) break;
                    start = nl + 1;
                }
                break;
            }
            case RichElementType::Image: {
                auto& img = static_cast<const RichElementImage&>(el);
                auto size = assets.imageSize(img.getFilePath());
                RichRun run = base;
                // An image of unknown size keeps its run, with an empty path and a zero-size box.
                if (size) run.imagePath = img.getFilePath();
                boxed(std::move(run), size.value_or(Size()));
                break;
            }
            case RichElementType::CustomNode: {
                auto& c = static_cast<const RichElementCustomNode&>(el);
                const NodePtr& node = c.getNode();
                // The widget can't be its own child.
                if (!node || node.get() == this) break;
                Size s = node->getContentSize();
                // A mirrored node has a negative scale but still takes up room: width 40 at scale
                // -0.5 needs 20.
                s = {std::fabs(s.width * node->getScaleX()), std::fabs(s.height * node->getScaleY())};
                RichRun run = base;
                run.node = node;
                nodes.push_back(node);
                boxed(std::move(run), s);
                break;
            }
            case RichElementType::NewLine:
                newLine();
                break;
        }
    }

    // Lines stack from the top; empty lines keep the height of the text before them.
    float total = 0, widest = 0;
    for (auto& line : lines) {
        line.height = std::max(line.height, line.minHeight);
        if (line.height == 0 && line.runs.empty()) line.height = lastSkip;
        total += line.height;
        widest = std::max(widest, line.width);
    }
    float top = total;
    for (auto& line : lines) {
        float bottom = top - line.height;
        for (std::size_t r : line.runs) runs_[r].rect.origin.y = bottom;
        top = bottom;
    }
    lineCount_ = lines.size();

    // Custom nodes live as children, at their slots.
    for (auto& old : placedNodes_)
        if (std::find(nodes.begin(), nodes.end(), old) == nodes.end() && old->getParent() == this)
            old->removeFromParent(true);
    placedNodes_.clear();
    for (const auto& run : runs_) {
        if (!run.node) continue;
        if (run.node->getParent() != this) Node::addChild(run.node);
        // A node is positioned by its anchor: in a slot at x 10, 40 wide, an anchor of 0.5 puts it
        // at 30.
        Vec2 a = run.node->getAnchorPoint();
        run.node->setPosition(run.rect.origin.x + a.x * run.rect.size.width,
                              run.rect.origin.y + a.y * run.rect.size.height);
        // A node listed twice has two runs but is one child, recorded once; it ends up at the
        // later slot.
        if (std::find(placedNodes_.begin(), placedNodes_.end(), run.node) == placedNodes_.end())
            placedNodes_.push_back(run.node);
    }

    // Node's setter is called by name because the one of this class would set dirty_ again, and
    // the layout would never count as done. A wrapped text reports the full wrap width, even if
    // its lines are shorter.
    Node::setContentSize({wrap > 0 ? wrap : widest, total});
    onSizeChanged();
}

WidgetPtr RichText::createCloneInstance() const { return RichText::create(); }

void RichText::copySpecialProperties(const Widget& from) {
    auto& o = static_cast<const RichText&>(from);
    for (const auto& el : o.elements_) {
        if (el->getType() != RichElementType::CustomNode) {
            elements_.push_back(el);  // text and images are immutable values: shared
            continue;
        }
        auto& c = static_cast<const RichElementCustomNode&>(*el);
        // A node has a single parent, so the clone needs its own copy of the tree. An element
        // without a node, or whose node yields no copy, is left out.
        if (auto copy = c.getNode() ? cloneNodeTree(*c.getNode()) : nullptr)
            elements_.push_back(RichElementCustomNode::create(c.getTag(), c.getColor(), c.getOpacity(), copy));
    }
    dirty_ = true;
    bumpRevision();
}

}  // namespace engine::ui
