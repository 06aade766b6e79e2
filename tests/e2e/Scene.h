#pragma once
// The widget a player sees under the running scene, by name, for the tests
// and benchmarks that drive a whole client.

#include <functional>
#include <string>

#include "engine/Engine.h"

namespace e2e {

// The last visible node (in a depth-first walk) with this name, or null.
inline engine::NodePtr findShown(engine::Engine& engine, const std::string& name) {
    engine::NodePtr found;
    std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
        for (const auto& c : n->getChildren()) {
            bool shown = true;
            for (const engine::Node* p = c.get(); p; p = p->getParent()) shown = shown && p->isVisible();
            if (c->getName() == name && shown) found = c;
            walk(c);
        }
    };
    if (auto scene = engine.director().getRunningScene()) walk(scene);
    return found;
}

}  // namespace e2e
