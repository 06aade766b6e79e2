#pragma once
// Draws a running scene onto a canvas: one walk over the tree in draw order
// (children below z 0, the node, the rest), every widget kind by its state.
// Opacity and colour cascade from parents; rotation and scale come from the
// node transforms. An image missing on disk is logged once by name and drawn
// as a placeholder rectangle labelled with its file name; nothing the scene
// holds makes drawing fail.
//
// Text lines are rasterised at the size they are shown in pixels (the
// viewport's scale), rendered once and kept as textures keyed by what they show
// (text, font, size, colours, outline): a label keeps its texture until one
// of those (or its wrap width, which changes its lines) changes. Textures not
// drawn for a while are dropped.
//
// A text observer sees every line of text as it is drawn, for checks of what a
// player can read: called just before the line is drawn (the canvas holds what
// lies under it) and just after.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Canvas.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Font.h"

namespace engine::render {

class SceneRenderer {
public:
    struct Stats {
        std::uint64_t textTexturesCreated = 0;
        std::uint64_t imageTexturesCreated = 0;
        std::uint64_t quads = 0;  // drawn in the last frame
        std::uint64_t nodesVisited = 0;  // visible nodes walked in the last frame
    };

    // `resolve` maps resource names to files ("" when missing). The canvas
    // and the font cache must outlive the renderer.
    SceneRenderer(Canvas& canvas, ui::PathResolver resolve, ui::FontCache& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the canvas and draws the scene, its design area of `points`
    // fitted into the canvas. A null scene leaves the canvas black.
    void render(Node* scene, Size points);
    // One line of text where it is drawn.
    struct TextLine {
        const Node* node = nullptr;  // the label, button, field or rich text drawing it
        std::string_view text;
        PixelRect box;            // the line's box in canvas pixels, cut by the clip (empty: clipped away)
        Color4B colour;           // as drawn, with the cascaded colour and opacity
        float pixelSize = 0;      // the font size in canvas pixels
        float outline = 0;        // the outline's width in canvas pixels; 0: none
        Color4B outlineColour;
    };
    struct TextObserver {
        std::function<void(const TextLine&)> before, after;
    };
    void setTextObserver(TextObserver observer) { textObserver_ = std::move(observer); }

    // Only the scene's draw calls, on whatever the canvas holds.
    void draw(Node& scene, const Viewport& viewport);
    // Forgets every cached image and text texture.
    void purge();

    const Stats& stats() const { return stats_; }
    std::size_t cachedTextTextures() const { return texts_.size(); }
    Canvas& canvas() { return canvas_; }

    // The walk's state at one node (public for the drawing helpers).
    struct Ctx {
        AffineTransform m;  // node space to canvas pixels
        float opacity = 1;  // 0..1, cascaded
        Color3B colour;     // cascaded tint
    };

private:
    struct TextEntry {
        TexturePtr texture;
        int pad = 0;
        std::uint64_t lastUsed = 0;
    };

    void visit(Node& node, const Ctx& parent);
    // A child of a culling container that lies wholly outside the clip.
    bool outsideClip(Node& child, const Ctx& parent) const;
    // Draws the node's own content; may change the context its children get.
    void drawSelf(Node& node, Ctx& ctx);
    void pushClip(const Ctx& ctx, const Rect& box);
    void popClip();

    friend class DrawOps;
    Canvas& canvas_;
    ui::PathResolver resolve_;
    ui::FontCache& fonts_;
    std::map<std::string, TexturePtr> images_;  // null: missing or unreadable
    std::map<std::string, TextEntry> texts_;
    std::vector<PixelRect> clips_;
    std::uint64_t frame_ = 0;
    float textScale_ = 1;  // pixels a point of this frame's viewport
    TextObserver textObserver_;
    const Node* drawing_ = nullptr;  // the node whose own content is being drawn
    bool placeholderText_ = false;   // the label of a missing image's stand-in: not the scene's text
    Stats stats_;
};

}  // namespace engine::render
