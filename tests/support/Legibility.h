#pragma once
// What a player can read and reach, checked on the scene as the software
// renderer draws it, at one pixel a point:
//
// - every visible line of text (drawn at half its opacity or more: below, it
//   is fading in or out) stands out from the median colour of what lies
//   under its box (what was drawn before it) by a contrast ratio of at least
//   3 : 1, the usual floor for large text; an outline of 1.5 pixels or more
//   is the ground its letters stand on;
// - it is at least 14 points tall as shown (11 pixels in a window at 0.8);
// - its box stays inside its panel: the nearest widget holding it that draws
//   a ground (the window when none does);
// - nothing drawn after it covers its letters;
// - a touchable widget is not covered at its centre by another view's
//   touchable widget;
// - a layer that takes the taps over most of the window shows that it does
//   (a dimmed ground): nothing takes a tap where nothing is drawn.
//
// Every fault is one line naming the view and the widget: for a text, the
// text and both colours; for a covered widget, the widget over it. The
// readers of Fixtures.h apply the contrast check to every rich text they
// read; `shot` applies the checks of texts to a whole window.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Png.h"
#include "tests/support/TestClient.h"

namespace testing_support {

enum TextCheck : unsigned {
    kContrast = 1,
    kSize = 2,
    kInPanel = 4,
    kUncovered = 8,
    kAllTextChecks = kContrast | kSize | kInPanel | kUncovered,
};

// The texts under `within` that fail the checks, drawn on the running scene
// of the client (at its window size). `view` names them in the faults.
std::vector<std::string> illegibleTexts(TestClient& tc, const engine::Node& within, std::string_view view,
                                        unsigned checks = kAllTextChecks);

// The touchable widgets under `view` (a view's root on the running scene)
// covered at their centre by a touchable widget that is not the view's, and
// the view's widgets that take taps over most of the window where the view
// draws nothing.
std::vector<std::string> unreachableWidgets(TestClient& tc, const engine::Node& view, std::string_view viewName);

// Fails the test with each contrast fault of the rich texts under the node,
// when it is shown on the running scene of a live TestClient; each fault once
// per client.
void expectReadable(const engine::Node& node);

// The window as the player sees it now.
engine::render::RgbaImage window(TestClient& tc);
// The window drawn to `<name>.png` under the test's temporary directory; its
// path, also recorded as a test property.
std::string picture(TestClient& tc, const std::string& name);
// The picture, with every visible text of the window checked for contrast,
// size and panel: a test that shows a screen gets its verdict from it.
std::string shot(TestClient& tc, const std::string& name);
// The same for a scene of the test's own, drawn at `points` (its fonts and
// files are the client's).
std::string shot(TestClient& tc, const std::string& name, engine::Node& scene, engine::Size points);
// A scene of the test's own drawn at `points`, also to `<name>.png`.
engine::render::RgbaImage drawScene(TestClient& tc, const std::string& name, engine::Node& scene, engine::Size points);

}  // namespace testing_support
