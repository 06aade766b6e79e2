/*
 * Answers what a scene shows, by name and by text, reading the node tree directly. walkVisible()
 * sets the draw order that the name searches and the row texts rely on, so "front-most" means
 * visited last. visibleLines() works from the boxes instead: it keeps the rows that overlap the
 * view's window and sorts them by height.
 */
#include "engine/ui/WidgetQuery.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine::ui {
namespace {

// Visible nodes in draw order: children below z 0, the node, the rest.
void walkVisible(Node& node, const std::function<void(Node&)>& visit) {
    // A hidden node ends the walk for everything below it, whatever the children's own flags say.
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    // One index serves both loops, which needs the children sorted by z: with -1, 0 and 2 the
    // order is -1, the node itself, 0, 2.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walkVisible(*children[i], visit);
    visit(node);
    for (; i < children.size(); ++i) walkVisible(*children[i], visit);
}

}  // namespace

NodePtr findFrontVisible(Node& scene, std::string_view name) {
    Node* found = nullptr;
    walkVisible(scene, [&](Node& n) {
        // Each match replaces the one before, leaving the last drawn. Only visibility from `scene`
        // downward counts.
        if (n.getName() == name) found = &n;
    });
    return found ? found->sharedFromThis() : nullptr;
}

std::optional<std::string> visibleText(const Node& node) {
    if (const auto* t = dynamic_cast<const Text*>(&node)) return t->getString();
    if (const auto* b = dynamic_cast<const Button*>(&node)) return b->getTitleText();
    if (const auto* t = dynamic_cast<const TextBMFont*>(&node)) return t->getString();
    if (const auto* f = dynamic_cast<const TextInput*>(&node)) return f->getDisplayedText();
    if (const auto* r = dynamic_cast<const RichText*>(&node)) {
        std::string all;
        // Elements other than text and line breaks add nothing.
        for (const auto& e : r->getElements()) {
            if (const auto* t = dynamic_cast<const RichElementText*>(e.get())) all += t->getText();
            if (dynamic_cast<const RichElementNewLine*>(e.get())) all += "\n";
        }
        return all;
    }
    return std::nullopt;
}

namespace {

// What a row shows: its own text, else its visible widgets' texts in draw order.
std::string rowText(Node& row) {
    // An empty text of its own still counts: the row then yields "" and its children are not
    // asked.
    if (auto own = visibleText(row)) return *own;
    std::string all;
    walkVisible(row, [&](Node& n) {
        if (&n == &row) return;
        auto t = visibleText(n);
        if (!t || t->empty()) return;
        all += (all.empty() ? "" : " ") + *t;
    });
    return all;
}

std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Trailing breaks and blanks are gone by now, so "a\nb\n" becomes "a b" with no blank at the
    // end.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

std::optional<std::vector<std::string>> visibleLines(const Node& node) {
    const auto* view = dynamic_cast<const ScrollView*>(&node);
    if (!view) return std::nullopt;
    const auto& inner = view->getInnerContainer();
    const Vec2 offset = inner->getPosition();
    const Size window = view->getContentSize();
    std::vector<std::pair<float, std::string>> shown;  // top edge, text
    for (const auto& child : inner->getChildren()) {
        if (!child->isVisible()) continue;
        // Lays the text out first, because the box read next depends on its size.
        if (auto* rt = dynamic_cast<RichText*>(child.get())) rt->formatText();
        Rect box = child->getBoundingBox();
        // Shifts the box from the content's coordinates to the view's: with a content y of -50, a
        // row from 40 to 60 lands at -10 to 10 and is still partly in sight.
        box.origin = box.origin + offset;
        // A box that merely touches an edge of the window counts as outside.
        if (box.maxY() <= 0 || box.minY() >= window.height || box.maxX() <= 0 || box.minX() >= window.width) continue;
        std::string text = oneLine(rowText(*child));
        if (!text.empty()) shown.emplace_back(box.maxY(), std::move(text));
    }
    // y points up, so the largest top edge comes first; rows with equal tops keep their child
    // order.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& [top, text] : shown) out.push_back(std::move(text));
    return out;
}

// A name carried by several visible nodes appears once for each of them.
std::vector<std::string> visibleNames(Node& scene) {
    std::vector<std::string> out;
    walkVisible(scene, [&](Node& n) {
        if (!n.getName().empty()) out.push_back(n.getName());
    });
    return out;
}

}  // namespace engine::ui
