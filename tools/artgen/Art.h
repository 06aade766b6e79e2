#pragma once
// The project's own art set: every image a layout or the code names, drawn
// from one table of themes (ArtTable.cpp). A new image is a new row.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Png.h"
#include "engine/ui/Font.h"

namespace artgen {

using engine::Color3B;
using engine::render::RgbaImage;

enum class Theme {
    Panel,          // light parchment panel: dark text reads on it
    DialogFrame,    // a light panel with a double rim, for dialogs; `variant` > 0: a dark
                    // header band that many pixels tall, for a light title
    DarkFrame,      // a dark panel with a gold rim: light text (alerts) reads on it; `variant` 1
                    // tinted violet
    ListRow,        // a light row of a list; `variant` 1: the chosen row, 2: an open group, 3: an entry in it
    Button,         // `colour` face; `variant` 0 normal, 1 pressed, 2 disabled
    Tab,            // `variant` 0 normal, 1 selected
    CheckBox,       // the box
    CheckCross,     // the mark drawn over a chosen box
    ProgressTrack,  // the groove behind a bar
    ProgressFill,   // the filled part of a bar
    QualityFrame,   // a frame around an icon; `variant` the quality 0..5
    Icon,           // `variant` an IconKind; `label` a glyph or short word
    Portrait,       // `variant` job 1..3 + 10 for a woman; `label` under it
    Spinner,        // the loading ring
    Shine,          // a soft ring of light drawn around a badge (blended additively), clear
                    // in the middle so that the badge's own mark reads through it
    Banner,         // a dark strip across the screen for broadcasts
    Splash,         // the full-screen picture shown at start
    Backdrop,       // a full-screen scene behind screens; light text reads on it
    BitmapFont,     // the page of a bitmap font: `label` its characters in one line as tall as
                    // the page, `variant` the face (engine::ui::FontFace) + 10 slanted,
                    // `colour` the fill
};

// Icons by what they show; each kind has its colour.
enum IconKind { Gear = 0, Item, Currency, Skill, Buff, Building };

struct ArtRow {
    std::string path;  // from the resource root; .png or .jpg
    int width = 0, height = 0;
    Theme theme = Theme::Panel;
    int variant = 0;
    Color3B colour{200, 200, 200};
    std::string label;
};

// The whole set, in one table.
const std::vector<ArtRow>& artTable();

// The colours of the gear qualities, lowest to highest (the last: artifacts).
extern const Color3B kQualityColours[6];

// Draws one row's picture.
RgbaImage paint(const ArtRow& row, engine::ui::FontCache& fonts);

// A BitmapFont row's page and its glyph file (the BMFont text format the
// engine reads), which lies beside the page: fntPathOf(row).
struct BitmapFontFiles {
    RgbaImage page;
    std::string fnt;
};
BitmapFontFiles bitmapFont(const ArtRow& row, engine::ui::FontCache& fonts);
std::string fntPathOf(const ArtRow& row);

}  // namespace artgen
