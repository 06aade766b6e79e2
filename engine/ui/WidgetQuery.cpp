#include "engine/ui/WidgetQuery.h"

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine::ui {
namespace {

// Visible nodes in draw order: children below z 0, the node, the rest.
void walkVisible(Node& node, const std::function<void(Node&)>& visit) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walkVisible(*children[i], visit);
    visit(node);
    for (; i < children.size(); ++i) walkVisible(*children[i], visit);
}

}  // namespace

NodePtr findFrontVisible(Node& scene, std::string_view name) {
    Node* found = nullptr;
    walkVisible(scene, [&](Node& n) {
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
        for (const auto& e : r->getElements()) {
            if (const auto* t = dynamic_cast<const RichElementText*>(e.get())) all += t->getText();
            if (dynamic_cast<const RichElementNewLine*>(e.get())) all += "\n";
        }
        return all;
    }
    return std::nullopt;
}

std::vector<std::string> visibleNames(Node& scene) {
    std::vector<std::string> out;
    walkVisible(scene, [&](Node& n) {
        if (!n.getName().empty()) out.push_back(n.getName());
    });
    return out;
}

}  // namespace engine::ui
