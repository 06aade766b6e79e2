#pragma once
// The help pages: each a function that builds a new list of rich-text runs,
// shown by HelpDialog. A page is headings (size 30, green) and body lines
// (size 25, white, most beginning "· "), its sections separated and the page
// closed by an empty line.

#include "src/Functions.h"

namespace game {

class HelpText {
public:
    // The Sky Tower.
    static RichElements helpTower();
    // The Zuduvoz Aroza.
    static RichElements AbyssHelp();
};

}  // namespace game
