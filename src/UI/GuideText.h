#pragma once
// Every text of the tutorial: the titles and tips of the topics, the steps of
// the boss tutorial and the introduction a new account reads.

#include <string>

#include "src/Functions.h"

namespace game::guide_text {

// The topic's title; "More Help" for a topic without one.
std::string title(const std::string& id);
// The topic's tip, built anew on each call; `bossStep` chooses the tip of the
// boss tutorial. A topic without a tip, or a step outside 0..8, gives the
// pointer to the help pages.
RichElements tip(const std::string& id, long long bossStep);
// The introduction before the character creation.
RichElements introduction();

}  // namespace game::guide_text
