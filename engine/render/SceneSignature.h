#pragma once
// A fingerprint of what a scene shows: equal fingerprints mean that drawing
// again would give the same picture. It covers the drawn state of every
// visible node (geometry, opacity, colour, order, and a widget's revision and
// touch state) by walking the whole scene; the window uses the cheaper dirty
// marks (Node::drawRevision) instead, and the tests hold the two to agree.

#include <cstdint>

#include "engine/core/Node.h"

namespace engine::render {

std::uint64_t sceneSignature(const Node* scene);

}  // namespace engine::render
