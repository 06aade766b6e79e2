#pragma once
// What a player sees of a scene, by widget name: the front-most visible
// widget of a name (as a tap would reach it), the text it shows, and the
// names on screen. For scripts that drive the program and for diagnostics.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace engine::ui {

// The last one drawn of the nodes named `name` whose own and every
// ancestor's visibility is on; null when none.
NodePtr findFrontVisible(Node& scene, std::string_view name);

// The text a node shows: a label's or a button's text, a rich text's plain
// text (a line break as "\n"), a field's shown text (a password masked);
// nullopt for a node that shows no text.
std::optional<std::string> visibleText(const Node& node);

// The lines a scroll or list view shows, top to bottom: each child of its
// content whose box lies at least partly in the view's window, as the text it
// shows (a row without a text of its own: the texts of its visible widgets,
// joined by blanks), line breaks made blanks; rows that show no text are
// left out. nullopt for a node that is no scroll view.
std::optional<std::vector<std::string>> visibleLines(const Node& node);

// The names of the visible named nodes, in draw order (back to front).
std::vector<std::string> visibleNames(Node& scene);

}  // namespace engine::ui
