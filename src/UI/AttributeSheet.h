#pragma once
// The attribute sheet's page, one build for the player's sheet and the
// hero's: every attribute with what it yields, the combat percentages against
// enemies of the sheet's level, and the artifact, element, enchanting and
// medal lines. The figures are computed apart from the page, by whose sheet
// it is, and read nothing but the records they are given.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/Functions.h"

namespace engine::ui {
class RichText;
class ScrollView;
}  // namespace engine::ui

namespace game {

class Client;
struct PartnerRecord;

struct SheetFigures {
    long long level = 0;
    std::string name;
    std::string className;
    double power = 0;
    // The main attribute 1..3, whose bracket carries the damage runs.
    long long mainAttr = 0;
    // Effective values V(p), which the brackets and percentages read, and
    // shown values S(p), printed after a prop's name.
    std::map<int, double> effective;
    std::map<int, std::string> shown;
    // Artifact prop -> total; the separator after the prop's name.
    std::map<int, double> artifacts;
    std::string artifactSeparator = ": ";
    // Enchant prop -> total in percent.
    std::map<int, double> enchants;
    // The element and medal sections: the player's own sheet only.
    bool ownSections = false;
    std::map<long long, long long> elementLevels;
    std::vector<long long> medalSkills;
    int medalFactor = 1;
};

// The signed-in player's figures, from the record as the equipment screen last left it.
SheetFigures playerSheet(Client& client);
// A hero's figures at the player's level, with the gear it wears.
SheetFigures heroSheet(Client& client, const PartnerRecord& hero);

// The page's runs, in order.
RichElements attributePage(Client& client, const SheetFigures& f);
// Replaces what the view shows with the page, hanging from the top, scrolled to the top.
std::shared_ptr<engine::ui::RichText> showAttributePage(Client& client, engine::ui::ScrollView& view,
                                                        const SheetFigures& f);

}  // namespace game
