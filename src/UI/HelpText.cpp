#include "src/UI/HelpText.h"

#include <initializer_list>
#include <string>

namespace game {

namespace {

constexpr engine::Color3B kHeading{0, 255, 0};
constexpr engine::Color3B kBody{255, 255, 255};
constexpr engine::Color3B kRareTitle{255, 204, 0};

engine::ui::RichElementPtr br() { return engine::ui::RichElementNewLine::create(); }

// A heading and its line break.
void heading(RichElements& page, const std::string& text) {
    page.push_back(RTE(text, 30, kHeading));
    page.push_back(br());
}

// One body line of a single run.
void line(RichElements& page, const std::string& text) {
    page.push_back(RTE(text, 25, kBody));
    page.push_back(br());
}

// The empty line that ends a section.
void endSection(RichElements& page) { page.push_back(br()); }

}  // namespace

RichElements HelpText::helpTower() {
    RichElements page;
    heading(page, "Sky Tower");
    line(page, "· The Sky Tower opens at Lv.40. Each difficulty, Normal, Difficult and Nightmare, has 13 floors.");
    line(page, "· A floor must be beaten before the next floor of its difficulty can be challenged.");
    line(page,
         "· Every floor can be challenged once a day. After a challenge the tower needs a short rest; "
         "20 gems end it at once.");
    line(page, "· Harder difficulties open as you grow stronger, and their Bosses give better rewards.");
    endSection(page);
    heading(page, "Sweep and reset");
    line(page, "· Sweep settles every floor you have beaten and not yet fought today, all at once.");
    line(page, "· A sweep costs 20 gems a floor (300 at most) below VIP 1, and is free from VIP 1.");
    line(page, "· From VIP 5 the tower can be reset once a day after every reachable floor was fought.");
    endSection(page);
    heading(page, "Rewards");
    line(page, "· Each Boss gives experience, gold, essence and gear; some give rare items.");
    page.push_back(RTE("· The first player to beat the top floors earns the rare titles ", 25, kBody));
    page.push_back(RTE("Tower Conqueror", 25, kRareTitle));
    page.push_back(RTE(" and ", 25, kBody));
    page.push_back(RTE("Sky Sovereign", 25, kRareTitle));
    page.push_back(RTE(".", 25, kBody));
    page.push_back(br());
    line(page, "· Each floor shows the player who holds its record.");
    endSection(page);
    return page;
}

RichElements HelpText::AbyssHelp() {
    RichElements page;
    heading(page, "Zuduvoz Aroza");
    line(page, "· The Zuduvoz Aroza opens at Lv.50. It is a climb without a last floor.");
    line(page, "· Each floor has one Boss, chosen for you alone; its level is the floor plus 50.");
    line(page, "· Win to go up one floor. Every lost try weakens the Boss by 3% for your next try.");
    endSection(page);
    heading(page, "Challenges");
    line(page, "· You have 3 free challenges a day, and may climb at most 3 floors a day.");
    line(page, "· More challenges cost gems: 30 for the 4th, then 80, 150, 250, and 400 for every later one.");
    endSection(page);
    heading(page, "Rewards");
    line(page, "· A won fight gives one reward drawn from the Boss's reward pool.");
    line(page, "· Every tenth floor gives gems: 100 for floor 10, 200 for floor 20, up to 1000.");
    line(page, "· The ranking lists the climbers who reached the highest floors.");
    endSection(page);
    return page;
}

}  // namespace game
