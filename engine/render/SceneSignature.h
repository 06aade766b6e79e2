#pragma once
// A fingerprint of what a scene shows: equal fingerprints on two frames mean
// that drawing again would give the same picture, so an idle window can skip
// the redraw. It covers the drawn state of every visible node (geometry,
// opacity, colour, order, and a widget's revision and touch state).

#include <cstdint>

#include "engine/core/Node.h"

namespace engine::render {

std::uint64_t sceneSignature(const Node* scene);

}  // namespace engine::render
