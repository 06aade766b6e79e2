/*
 * Draws a scene with the software renderer, keeps for each line of text the pixels of its box just
 * before and just after it was drawn, and turns those records into fault messages. One cached
 * drawing, matched by client, scene, size and draw revision, serves the checks made on an
 * unchanged scene. The text checks judge the recorded lines; the reach check asks the touch
 * dispatcher who gets a tap, and draws the view alone only when it has found a large cover. A
 * reference to the cached drawing must be used up before another drawing is asked for.
 */
#include "tests/support/Legibility.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/Widget.h"

namespace testing_support {

namespace {

using engine::Color4B;
using engine::Node;
using engine::render::PixelRect;
using engine::render::RgbaImage;
using engine::render::SceneRenderer;

constexpr double kMinContrast = 3.0;
// Compared with a tolerance of 0.01, so a text that scaling brings to 13.995 still passes.
constexpr float kMinPoints = 14;
// An outline this wide (pixels) is the ground the letters stand on.
constexpr float kMinOutline = 1.5f;
// Line boxes are a line skip tall, a little more than the letters.
constexpr int kPanelSlack = 3;
// Share of a text's letters that may be drawn over, and share of a cover's
// taps that may land where nothing is drawn.
constexpr double kMaxCoveredInk = 0.15;
constexpr double kMaxBlankCover = 0.2;
// A cover takes at least this share of the window.
constexpr double kCoverShare = 0.5;
// Pixels a channel must move to count as changed.
constexpr int kChanged = 40;
// The ground a view is drawn alone on: a colour no view uses.
constexpr std::uint8_t kKey[3] = {255, 0, 255};

// The two pixel buffers cover the same box in the same layout, so one byte offset names the same
// pixel in both. The node is not owned: a record is of use only while the scene's nodes live.
struct DrawnLine {
    const Node* node = nullptr;
    std::string text;
    PixelRect box;
    Color4B colour, outlineColour;
    float pixelSize = 0, outline = 0;
    std::vector<std::uint8_t> before, after;  // the box's pixels around the line's drawing
};

// The image is the finished scene, while each line keeps the pixels of its own moment; comparing
// the two shows what was drawn later.
struct Drawing {
    RgbaImage image;
    std::vector<DrawnLine> lines;
};

// Copies the box row by row into a buffer without gaps, four bytes a pixel: a box of 10 by 4 gives
// 160 bytes. Nothing is clipped here, so the box must lie within the image.
std::vector<std::uint8_t> pixelsOf(const RgbaImage& img, const PixelRect& r) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(r.w) * r.h * 4);
    for (int y = r.y; y < r.y + r.h; ++y) {
        const std::uint8_t* row = img.pixels.data() + (static_cast<std::size_t>(y) * img.width + r.x) * 4;
        out.insert(out.end(), row, row + static_cast<std::size_t>(r.w) * 4);
    }
    return out;
}

// The scene at one pixel a point, each line of text seen as it is drawn.
// `ground`: the canvas's colour before the scene is drawn (black by default).
Drawing draw(TestClient& tc, Node& scene, engine::Size points, std::optional<Color4B> ground = std::nullopt) {
    engine::render::SoftwareCanvas canvas(static_cast<int>(std::lround(points.width)),
                                          static_cast<int>(std::lround(points.height)));
    auto& files = tc.engine().files();
    SceneRenderer renderer(
        canvas, [&](const std::string& n) { return files.fullPathForFilename(n); }, tc.engine().fonts());
    Drawing d;
    // The first callback opens a record with the pixels under the line, and the second completes
    // it through the last element of the list, so both calls for one line must come before the
    // next line starts. Both skip an empty box; if only one did, the second would write into
    // another line's record.
    renderer.setTextObserver({[&](const SceneRenderer::TextLine& l) {
                                  if (l.box.empty()) return;
                                  d.lines.push_back({l.node,
                                                     std::string(l.text),
                                                     l.box,
                                                     l.colour,
                                                     l.outlineColour,
                                                     l.pixelSize,
                                                     l.outline,
                                                     pixelsOf(canvas.image(), l.box),
                                                     {}});
                              },
                              [&](const SceneRenderer::TextLine& l) {
                                  if (l.box.empty()) return;
                                  d.lines.back().after = pixelsOf(canvas.image(), l.box);
                              }});
    if (ground) {
        canvas.clear(*ground);
        renderer.draw(scene, engine::render::Viewport::fit(points, points.width, points.height));
    } else {
        renderer.render(&scene, points);
    }
    d.image = canvas.image();
    return d;
}

// sRGB channel values made linear.
double channel(std::uint8_t v) {
    // Built once, at the first call, because the median needs three lookups for every pixel of a
    // box. For example, 10 is 0.039 of full scale, so it takes the linear branch and becomes about
    // 0.003; 255 becomes 1.
    static const auto table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[v];
}
// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored: a translucent
// colour has to be laid over its ground first.
double luminance(Color4B c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
// The order of the arguments does not matter. White against black gives 1.05 / 0.05 = 21, two
// equal colours give 1, and the added 0.05 keeps the divisor above zero.
double contrast(Color4B a, Color4B b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `c` with its alpha laid over an opaque ground.
Color4B over(Color4B c, Color4B ground) {
    // A weighted mean, rounded: a channel of 255 at alpha 128 over 0 gives 128. Alpha 255 keeps
    // the colour and alpha 0 leaves the ground.
    auto mix = [&](std::uint8_t f, std::uint8_t g) {
        return static_cast<std::uint8_t>(std::lround((f * c.a + g * (255 - c.a)) / 255.0));
    };
    return {mix(c.r, ground.r), mix(c.g, ground.g), mix(c.b, ground.b), 255};
}

// The pixel of median luminance.
Color4B medianColour(const std::vector<std::uint8_t>& px) {
    // Each luminance carries the byte offset of its pixel, so the answer is a colour that occurs
    // in the box and not a blend of several. Only the middle element has to be in place, hence no
    // full sort; with an even count it is the upper middle one, index 2 of 4.
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        order.emplace_back(luminance({px[i], px[i + 1], px[i + 2], 255}), i);
    if (order.empty()) return {0, 0, 0, 255};
    auto mid = order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2);
    std::nth_element(order.begin(), mid, order.end());
    std::size_t i = mid->second;
    return {px[i], px[i + 1], px[i + 2], 255};
}

// One channel is enough, and alpha is not looked at. A move of exactly 40 does not count, 41 does.
bool changed(const std::uint8_t* a, const std::uint8_t* b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(a[k]) - int(b[k])) > kChanged) return true;
    return false;
}

// The share of the line's letters that something drawn after it changed.
double coveredInk(const DrawnLine& l, const RgbaImage& final) {
    std::vector<std::uint8_t> now = pixelsOf(final, l.box);
    std::size_t ink = 0, covered = 0;
    for (std::size_t i = 0; i + 3 < l.after.size() && i + 3 < now.size(); i += 4) {
        // Only pixels that the line itself changed are ink; the gaps between letters say nothing
        // about covering. Letters too close to their ground to register leave no ink, and the
        // share is then 0.
        if (!changed(&l.before[i], &l.after[i])) continue;
        ++ink;
        if (changed(&l.after[i], &now[i])) ++covered;
    }
    // With 200 pixels of ink and 30 of them changed later the share is 0.15, which the caller
    // still accepts, since it reports only what is above the limit.
    return ink ? static_cast<double>(covered) / static_cast<double>(ink) : 0;
}

// A node counts as inside itself, so a check on a single label finds that label's own lines.
bool inside(const Node* n, const Node& root) {
    for (; n; n = n->getParent())
        if (n == &root) return true;
    return false;
}

bool chainVisible(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Its name, else its kind under the nearest named node that holds it.
std::string widgetName(const Node* n) {
    if (!n->getName().empty()) return n->getName();
    std::string kind(n->typeName());
    for (const Node* p = n->getParent(); p; p = p->getParent())
        if (!p->getName().empty()) return p->getName() + "/" + kind;
    return kind;
}

// The highest named node holding it below the game area's holders: the root of its view.
std::string ownerOf(const Node* n) {
    std::string owner;
    // Every named ancestor overwrites the one before, so the highest wins: for a list in a shop in
    // gameRoot the answer is the shop. The loop stops before the node without a parent, whose name
    // is therefore not used.
    for (; n && n->getParent(); n = n->getParent())
        if (!n->getName().empty() && n->getName() != "gameRoot" && n->getName() != "mainBackUI") owner = n->getName();
    return owner.empty() ? "the scene" : owner;
}

std::string colourText(Color4B c) { return fmt::format("({}, {}, {})", c.r, c.g, c.b); }
std::string rectText(const PixelRect& r) { return fmt::format("{},{} {}x{}", r.x, r.y, r.w, r.h); }

std::string excerpt(const std::string& s) {
    constexpr std::size_t kMax = 48;
    if (s.size() <= kMax) return s;
    // The cut moves back over UTF-8 continuation bytes so that no character is split: if one takes
    // bytes 47 to 49, the cut goes from 48 to 47 and the whole character is left out.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut) + "…";
}

// The box of a node in canvas pixels (one pixel a point, y down).
PixelRect pixelBox(const Node& n, float height) {
    engine::Size s = n.getContentSize();
    engine::AffineTransform m = n.nodeToWorldTransform();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // All four corners are transformed, because rotation or a negative scale can make any of them
    // the outermost. World y points up and canvas y down: in a window 640 high, a node from y 100
    // to 150 covers rows 490 to 540.
    for (engine::Vec2 p : {engine::Vec2{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}}) {
        engine::Vec2 w = m.apply(p);
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, height - w.y);
        maxY = std::max(maxY, height - w.y);
    }
    // The edges are rounded and the size is taken from them, so nodes that share an edge still
    // share it in pixels. Edges at 10.4 and 20.6 give x 10 and width 11.
    int x0 = static_cast<int>(std::lround(minX)), y0 = static_cast<int>(std::lround(minY));
    return {x0, y0, static_cast<int>(std::lround(maxX)) - x0, static_cast<int>(std::lround(maxY)) - y0};
}

// Decides two things: which ancestor is the panel of a text, and which large touch layers are
// exempt from the check for blank covers. A kind of node added here changes both.
bool drawsGround(const Node& n) {
    if (dynamic_cast<const engine::ui::Button*>(&n)) return true;
    if (auto* v = dynamic_cast<const engine::ui::ImageView*>(&n)) return !v->getTexturePath().empty();
    if (auto* l = dynamic_cast<const engine::ui::Layout*>(&n))
        return !l->getBackGroundImage().empty() ||
               (l->getBackGroundColorType() == engine::ui::BackGroundColorType::Solid &&
                l->getBackGroundColorOpacity() > 0);
    return false;
}

// The nearest node holding the text that draws a ground (a button holds its own title); null: the window.
const Node* panelOf(const Node* text) {
    // The search ends before the node without a parent, so the scene's root is not taken as a
    // panel even if it draws; the window stands in for it.
    const Node* n = dynamic_cast<const engine::ui::Button*>(text) ? text : text->getParent();
    for (; n && n->getParent(); n = n->getParent())
        if (drawsGround(*n)) return n;
    return nullptr;
}

// The slack applies to each side separately: a panel from 100 to 200 accepts a text from 97 to
// 203.
bool holds(const PixelRect& outer, const PixelRect& in) {
    return in.x >= outer.x - kPanelSlack && in.y >= outer.y - kPanelSlack &&
           in.x + in.w <= outer.x + outer.w + kPanelSlack && in.y + in.h <= outer.y + outer.h + kPanelSlack;
}

std::vector<std::string> faultsOf(const Drawing& d, const Node& within, std::string_view view, unsigned checks) {
    std::vector<std::string> out;
    // Faults with the same wording are reported once, in the order in which they were first found.
    std::set<std::string> seen;
    auto add = [&](std::string f) {
        if (seen.insert(f).second) out.push_back(std::move(f));
    };
    const PixelRect window{0, 0, d.image.width, d.image.height};
    for (const DrawnLine& l : d.lines) {
        if (!inside(l.node, within)) continue;
        // Drawn transparent on purpose (an input box over a label), or fading in or out.
        if (l.colour.a < 128) continue;
        // The ground comes from the pixels before the line was drawn, so the letters do not
        // influence it. Translucent ink is blended with it first, to compare the colour that the
        // player sees.
        Color4B ground = medianColour(l.before);
        Color4B ink = over(l.colour, ground);
        double ratio = contrast(ink, ground);
        // The better of the two ratios counts. White letters on white have a ratio of 1, but a
        // black outline 2 pixels wide raises it to 21.
        if (l.outline >= kMinOutline) ratio = std::max(ratio, contrast(ink, over(l.outlineColour, ground)));
        std::string who = fmt::format("{}: {} \"{}\" in {} on {}", view, widgetName(l.node), excerpt(l.text),
                                      colourText(ink), colourText(ground));
        if ((checks & kContrast) && ratio < kMinContrast)
            add(fmt::format("{}: contrast {:.2f} : 1, below {} : 1", who, ratio, kMinContrast));
        if ((checks & kSize) && l.pixelSize < kMinPoints - 0.01f)
            add(fmt::format("{}: {:.1f} points tall as shown, below {}", who, l.pixelSize, kMinPoints));
        if (checks & kInPanel) {
            const Node* panel = panelOf(l.node);
            PixelRect box = panel ? pixelBox(*panel, static_cast<float>(d.image.height)) : window;
            if (!holds(box, l.box))
                add(fmt::format("{}: its box {} leaves its panel {} at {}", who, rectText(l.box),
                                panel ? widgetName(panel) : std::string("the window"), rectText(box)));
        }
        if (checks & kUncovered) {
            double share = coveredInk(l, d.image);
            if (share > kMaxCoveredInk)
                add(fmt::format("{}: {:.0f} % of its letters are drawn over", who, share * 100));
        }
    }
    return out;
}

// The drawing of a scene, kept while nothing drawn changes.
struct Cache {
    // Only compared by address, never dereferenced, so it may outlive the client.
    const TestClient* client = nullptr;
    // Weak, so that the cache does not keep a scene alive. Once the scene is gone this locks to
    // null and cannot match a new scene at the same address.
    std::weak_ptr<Node> scene;
    engine::Size points;
    std::uint64_t revision = 0;
    Drawing drawing;
    // What expectReadable has already failed the test for. A redraw of the same scene keeps the
    // list; another client, scene or size empties it.
    std::set<std::string> reported;
};

// A single slot for the whole test program: a drawing of another scene replaces the last one, and
// going back to the first scene draws it again.
Cache& cache() {
    static Cache c;
    return c;
}

const Drawing& drawingOf(TestClient& tc, Node& scene, engine::Size points) {
    Cache& c = cache();
    bool same = c.client == &tc && c.scene.lock().get() == &scene && c.points.width == points.width &&
                c.points.height == points.height;
    if (!same) c.reported.clear();
    if (!same || c.revision != Node::drawRevision()) {
        c.drawing = draw(tc, scene, points);
        c.client = &tc;
        c.scene = scene.weak_from_this();
        c.points = points;
        // Read after the drawing, so that a revision advanced by the drawing itself does not make
        // the result look stale at the next call.
        c.revision = Node::drawRevision();
    }
    return c.drawing;
}

const Drawing& drawingOf(TestClient& tc) {
    return drawingOf(tc, *tc.engine().director().getRunningScene(), tc.engine().director().getWinSize());
}

// The view alone on the key colour: every other node on its way to the
// scene is hidden while it is drawn. The scene is left as it was drawn.
RgbaImage drawAlone(TestClient& tc, Node& view) {
    Cache& c = cache();
    // Hiding and showing nodes can advance the draw revision although the scene ends as it began.
    // A cache that was current is marked current again at the end; one that was already stale must
    // stay so.
    bool fresh = c.revision == Node::drawRevision();
    std::vector<std::pair<Node*, bool>> hidden;
    Node* top = &view;
    for (; top->getParent(); top = top->getParent())
        for (const auto& sibling : top->getParent()->getChildren())
            if (sibling.get() != top) {
                // The earlier visibility is kept with the node, so a sibling that was hidden
                // before is not shown by the restore.
                hidden.emplace_back(sibling.get(), sibling->isVisible());
                sibling->setVisible(false);
            }
    // Drawn from the topmost node, so the view keeps its place under its ancestors' transforms.
    // This bypasses the cache, whose drawing of the whole scene stays intact.
    RgbaImage image =
        draw(tc, *top, tc.engine().director().getWinSize(), Color4B{kKey[0], kKey[1], kKey[2], 255}).image;
    for (auto [node, visible] : hidden) node->setVisible(visible);
    if (fresh) c.revision = Node::drawRevision();
    return image;
}

bool takesTouches(const engine::ui::Widget& w) {
    if (!w.isTouchEnabled()) return false;
    // A hidden node anywhere up the chain blocks touches, and so does a disabled widget; plain
    // nodes have only their visibility checked.
    for (const Node* n = &w; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (auto* p = dynamic_cast<const engine::ui::Widget*>(n); p && !p->isEnabled()) return false;
    }
    return true;
}

// Parents come before their children. The starting node is not added, so a caller that wants it
// adds it first.
void widgetsUnder(const engine::NodePtr& n, std::vector<std::shared_ptr<engine::ui::Widget>>& out) {
    for (const auto& c : n->getChildren()) {
        if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(c)) out.push_back(w);
        widgetsUnder(c, out);
    }
}

std::string writePicture(const RgbaImage& image, const std::string& name) {
    auto out = std::filesystem::path(::testing::TempDir()) / (name + ".png");
    // A failed write fails the test without ending it, and the path is still returned.
    EXPECT_EQ(engine::render::writePng(out, image), "");
    ::testing::Test::RecordProperty(name, out.string());
    return out.string();
}

void expectNone(const std::vector<std::string>& faults) {
    for (const auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace

std::vector<std::string> illegibleTexts(TestClient& tc, const Node& within, std::string_view view, unsigned checks) {
    return faultsOf(drawingOf(tc), within, view, checks);
}

std::vector<std::string> unreachableWidgets(TestClient& tc, const Node& view, std::string_view viewName) {
    std::vector<std::string> out;
    auto scene = tc.engine().director().getRunningScene();
    if (!scene) return out;
    // Constness is dropped because drawing the view alone needs a mutable node; the visibility it
    // changes on the way is put back.
    auto root = const_cast<Node&>(view).sharedFromThis();
    std::vector<std::shared_ptr<engine::ui::Widget>> widgets;
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(root)) widgets.push_back(w);
    widgetsUnder(root, widgets);

    engine::Size win = tc.engine().director().getWinSize();
    std::vector<std::shared_ptr<engine::ui::Widget>> covers;
    for (const auto& w : widgets) {
        if (!takesTouches(*w)) continue;
        engine::Size s = w->getContentSize();
        engine::Vec2 centre = w->convertToWorldSpace({s.width / 2, s.height / 2});
        if (!w->hitTest(centre)) continue;  // scrolled out of its list
        auto target = engine::ui::TouchDispatcher::findTarget(*scene, centre);
        // A tap that finds no target is not reported here, nor is one that goes to another widget
        // of the same view, such as a button lying on its panel.
        if (target && !inside(target.get(), view))
            out.push_back(fmt::format("{}: {} is covered at its centre ({:.0f}, {:.0f}) by {} of {}", viewName,
                                      widgetName(w.get()), centre.x, centre.y, widgetName(target.get()),
                                      ownerOf(target.get())));
        // A cover that draws its own ground (a dimmed layer) shows what it does.
        if (w->isSwallowTouches() && !drawsGround(*w) &&
            static_cast<double>(s.width * s.height) >= kCoverShare * win.width * win.height)
            covers.push_back(w);
    }
    // Most of the cost is in the extra drawing below, so it is skipped when no cover needs it.
    if (covers.empty()) return out;

    // Where a cover takes the tap, the view must draw something.
    RgbaImage own = drawAlone(tc, *root);
    constexpr int kStep = 32;
    for (const auto& cover : covers) {
        int taps = 0, blank = 0;
        // Probes the centres of 32-pixel cells: a window of 960 by 640 gives 30 by 20, so 600
        // points.
        for (int y = kStep / 2; y < own.height; y += kStep)
            for (int x = kStep / 2; x < own.width; x += kStep) {
                // Image rows count down and touch points count up: row 16 in a window 640 high is
                // y 624.
                engine::Vec2 p{static_cast<float>(x), win.height - static_cast<float>(y)};
                // Only taps that this cover really receives count, so the areas of buttons above
                // it do not distort its share.
                if (engine::ui::TouchDispatcher::findTarget(*scene, p) != cover) continue;
                ++taps;
                const std::uint8_t* px = own.pixels.data() + (static_cast<std::size_t>(y) * own.width + x) * 4;
                // A pixel still close to the key colour means that the view drew nothing visible
                // there.
                if (!changed(px, kKey)) ++blank;
            }
        // A cover that receives no probe is skipped, which also avoids dividing by zero. Of 100
        // taps, 20 blank ones pass and 21 are a fault.
        if (taps && static_cast<double>(blank) / taps > kMaxBlankCover)
            out.push_back(
                fmt::format("{}: {} takes the taps over the window but draws nothing at {:.0f} % of them: "
                            "a player cannot see why a tap does nothing",
                            viewName, widgetName(cover.get()), 100.0 * blank / taps));
    }
    return out;
}

void expectReadable(const Node& node) {
    TestClient* tc = TestClient::showing(node);
    if (!tc || !chainVisible(&node)) return;
    // The whole scene is drawn, so the ground includes what other views put under the text, but
    // only lines under this node are judged.
    for (auto& f : faultsOf(drawingOf(*tc), node, ownerOf(&node), kContrast))
        if (cache().reported.insert(f).second) ADD_FAILURE() << f;
}

// Returned as a copy, so a test can keep one window and compare it with a later one after the
// cache has been redrawn.
engine::render::RgbaImage window(TestClient& tc) { return drawingOf(tc).image; }

std::string picture(TestClient& tc, const std::string& name) { return writePicture(drawingOf(tc).image, name); }

std::string shot(TestClient& tc, const std::string& name) {
    auto scene = tc.engine().director().getRunningScene();
    if (!scene) return picture(tc, name);
    return shot(tc, name, *scene, tc.engine().director().getWinSize());
}

std::string shot(TestClient& tc, const std::string& name, engine::Node& scene, engine::Size points) {
    const Drawing& d = drawingOf(tc, scene, points);
    // These failures do not end the test, so the picture is written for a faulty screen too.
    // Covered letters are not checked here; that takes a call to illegibleTexts.
    expectNone(faultsOf(d, scene, name, kContrast | kSize | kInPanel));
    return writePicture(d.image, name);
}

engine::render::RgbaImage drawScene(TestClient& tc, const std::string& name, engine::Node& scene, engine::Size points) {
    const Drawing& d = drawingOf(tc, scene, points);
    writePicture(d.image, name);
    return d.image;
}

}  // namespace testing_support
