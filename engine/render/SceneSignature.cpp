/*
 * Folds the drawn state of a node tree into one 64-bit number. The walk goes depth first and feeds
 * each value into a single Hasher passed along by reference, so the order of the mixes is part of
 * the result. Node addresses are mixed in too, so signatures compare only within one run of the
 * program.
 */
#include "engine/render/SceneSignature.h"

#include <bit>
#include <cstring>

#include "engine/ui/Widget.h"

namespace engine::render {
namespace {

struct Hasher {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    void mix(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    void mix(float f) { mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
};

void walk(const Node& n, Hasher& h) {
    h.mix(reinterpret_cast<std::uintptr_t>(&n));
    h.mix(static_cast<std::uint64_t>(n.isVisible()));
    // A hidden node adds just its address and flag; changes below it leave the signature alone.
    if (!n.isVisible()) return;
    Vec2 p = n.getPosition(), a = n.getAnchorPoint();
    Size s = n.getContentSize();
    h.mix(p.x);
    h.mix(p.y);
    h.mix(a.x);
    h.mix(a.y);
    h.mix(s.width);
    h.mix(s.height);
    h.mix(n.getScaleX());
    h.mix(n.getScaleY());
    h.mix(n.getRotation());
    Color3B c = n.getColor();
    h.mix(static_cast<std::uint64_t>(n.getOpacity()) | c.r << 8 | c.g << 16 | static_cast<std::uint64_t>(c.b) << 24);
    h.mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(n.getLocalZOrder())));
    if (const auto* w = dynamic_cast<const ui::Widget*>(&n)) {
        h.mix(w->getRevision());
        h.mix(static_cast<std::uint64_t>(w->isHighlighted()) | static_cast<std::uint64_t>(w->isBright()) << 1 |
              static_cast<std::uint64_t>(w->isEnabled()) << 2);
    }
    const auto& children = n.getChildren();
    // Without the count, A holding B and C would feed the same sequence of nodes as A holding a B
    // that holds C.
    h.mix(static_cast<std::uint64_t>(children.size()));
    for (const auto& child : children) walk(*child, h);
}

}  // namespace

std::uint64_t sceneSignature(const Node* scene) {
    Hasher h;
    if (scene) walk(*scene, h);
    return h.h;
}

}  // namespace engine::render
