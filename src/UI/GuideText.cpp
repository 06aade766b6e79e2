/*
 * Holds the tutorial's wording and builds it into coloured text runs on request. title and tip
 * take the same topic id and look it up in one table, which pairs the id with a title and a
 * builder function; the id "boss" is handled before the lookup because its tip also needs a step.
 * An unknown id falls to a general title and tip, so callers get text for any string. Nothing is
 * cached or changed between calls.
 */
#include "src/UI/GuideText.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace game::guide_text {

namespace {

// Size of the tips alone; introduction sets its own sizes.
constexpr int kTipSize = 30;
constexpr engine::Color3B kWhite{255, 255, 255};
// Names the button, tab, screen, currency or feature a tip sends the player to.
constexpr engine::Color3B kRed{255, 0, 0};

// A tip reads in pieces that alternate plain and highlighted, plain first:
// tipOf({"Tap ", "Quick Combat", " to ..."}).
RichElements tipOf(std::initializer_list<const char*> pieces) {
    // The colour flips after each piece, so position alone decides it: pieces 1, 3 and 5 are
    // white, pieces 2 and 4 red.
    RichElements runs;
    bool highlighted = false;
    for (const char* piece : pieces) {
        // An empty piece yields no run but still flips the colour below, which lets a tip begin
        // highlighted: {"", "Elements", " are open..."} gives a red run first.
        if (*piece) runs.push_back(RTE(piece, kTipSize, highlighted ? kRed : kWhite));
        highlighted = !highlighted;
    }
    return runs;
}

// Stands in for an unknown topic and for a boss step out of range, so neither ends in an empty
// tip.
RichElements GuideFallback() { return tipOf({"You may find more tips in Help on the Main Page."}); }

// Steps 0 to 8 have their own tips; a negative step, or 9 and above, takes the default. tip passes
// the number on unchanged, so a further step needs a case here and no other edit in this code.
RichElements GuideBoss(long long step) {
    switch (step) {
        case 0:
            return tipOf({"This boss is too strong for now. Tap ", "Quick Combat",
                          " on the battle screen to win experience, gold and gear at once, then try again."});
        case 1:
            return tipOf({"Better gear wins boss fights. Tap ", "Main", " on the bottom bar and then ", "Mall",
                          " to buy superior gear."});
        case 2:
            return tipOf({"Open a worn gear's details and tap ", "Enhance", " to make it stronger. ", "Essence",
                          " comes from boss challenges, and all of it comes back when the gear is sold or smelted."});
        case 3:
            // The commas and the " and " are pieces of their own, so that the four attribute names
            // fall on the highlighted places.
            return tipOf({"Open a worn gear's details and tap ", "Reset", " to roll its secondary attributes again: ",
                          "Strength", ", ", "Dexterity", ", ", "Intelligence", " and ", "Stamina", "."});
        case 4:
            return tipOf({"Your heroes fight beside you. Open ", "Heroes", " and ", "Cultivate",
                          " them to make them stronger."});
        case 5:
            return tipOf({"Open an artifact's details and let it ", "Devour",
                          " other artifacts to raise its artifact attributes."});
        case 6:
            return tipOf({"Embed ", "Gems", " into your worn gear. ", "Hammers", " forged in ", "Smelting",
                          " drill the sockets a gear is missing."});
        case 7:
            return tipOf({"Open an artifact's details and tap ", "Transfer",
                          " to move a low-level artifact's attributes onto high-level normal gear."});
        case 8:
            return tipOf(
                {"Upgrade your ", "Jewels", ": open the ", "Items", " tab of the ", "Bag", " and tap a jewel."});
        default:
            return GuideFallback();
    }
}

RichElements GuideBattle() {
    return tipOf({"Your hero fights ", "automatically", ", one battle after another, and goes on while you are ",
                  "away", ". Come back to collect what it won."});
}

RichElements GuideMap() {
    return tipOf({"Tap ", "Boss Challenge", " to fight the boss of this map. Beat it to open the ", "next map", "."});
}

RichElements GuideSkill() {
    return tipOf({"Open ", "Skills", " and tap ", "Change",
                  " to equip the skills you have learnt. In battle they are cast in their order, with a ",
                  "normal attack", " between one skill and the next."});
}

RichElements GuidePartner() {
    return tipOf({"Open ", "Heroes", " and tap ", "Battle", " to bring a resting hero into the fight. A hero wears ",
                  "gear", " up to its own ", "level", "."});
}

RichElements GuideDelEquipNew() {
    return tipOf({"Your bag is full. ", "Smelt", " the gear you do not need: it gives better gear or ",
                  "smelting points", ", which pay for ", "Forging", "."});
}

RichElements GuideSkillUpgrade() {
    return tipOf({"Skill ", "Mastery", " is open. ", "Skill runes", " improve your skills."});
}

RichElements GuideSkillUpgradeBag() {
    return tipOf({"A ", "skill rune", " has arrived in your ", "Bag", ". Tap it to read its details: it equips an ",
                  "advanced skill", "."});
}

RichElements GuidePowerEle() { return tipOf({"", "Elements", " are open. They give you ", "permanent bonuses", "."}); }

RichElements GuideEnchant() { return tipOf({"", "Enchanting", " is open. Enchant your worn gear for extra power."}); }

RichElements GuideSenior() {
    return tipOf({"The ", "Advanced Class", " is open. Choose one of the two classes of your job."});
}

RichElements GuideCrossBattle() {
    return tipOf({"The ", "Cross-Server Battlefield", " is open to the ", "top 100", " of the ", "Arena", "."});
}

RichElements GuideAbyss() {
    return tipOf({"The ", "Zuduvoz Aroza", " is open. Climb it and defeat its bosses for rewards."});
}

RichElements GuideMelt() { return tipOf({"Gear ", "Smithing", " is open. Smith your best gear into better."}); }

RichElements GuideSuit() {
    return tipOf({"", "Suit Forging", " is open. A whole suit strengthens some of your ", "skills", "."});
}

RichElements GuideBuild() {
    return tipOf({"You have been awarded a ", "Domain", "! Tap ", "Manor", " on the main page to rule it."});
}

RichElements GuideBuild1() {
    return tipOf(
        {"The ", "City", " is the base of your domain. Its level caps the other buildings and opens new ones."});
}

RichElements GuideBuild2() {
    return tipOf({"Tap ", "Upgrade", " to level a building. Building takes time, and ", "Gems", " finish it at once."});
}

// The members' order matters, as kTopics fills them by position. text points to a builder instead
// of holding finished runs, so a tip is made only when asked for and the table can be constexpr.
struct TopicText {
    std::string_view id;
    const char* title;
    RichElements (*text)();
};

// Ids match by exact spelling, case included. The builders' numbers run one behind the ids: build1
// takes GuideBuild, build2 GuideBuild1 and build3 GuideBuild2.
constexpr TopicText kTopics[] = {
    {"battle", "About Auto Farming", GuideBattle},
    {"map", "About Map", GuideMap},
    {"skill", "Skills", GuideSkill},
    {"partner", "About Heroes", GuidePartner},
    {"delequipnew", "About Smelting", GuideDelEquipNew},
    {"skillupgrade", "Skill Mastery", GuideSkillUpgrade},
    {"skillupgradeBag", "Skill rune details", GuideSkillUpgradeBag},
    {"powerEle", "Element details", GuidePowerEle},
    {"enchant", "More Help", GuideEnchant},
    {"senior", "Advanced Class Intro", GuideSenior},
    {"crossBattle", "About Cross-Server Battlefield", GuideCrossBattle},
    {"abyss", "About Zuduvoz Aroza", GuideAbyss},
    {"melt", "More Help", GuideMelt},
    {"suit", "More Help", GuideSuit},
    {"build1", "Domain Help", GuideBuild},
    {"build2", "Domain Help", GuideBuild1},
    {"build3", "Domain Help", GuideBuild2},
};

// Walks the table in order, so the first match wins. The pointer leads into the constant table and
// stays valid after the call; null means that the id has no row.
const TopicText* findTopic(const std::string& id) {
    for (const auto& t : kTopics)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace

std::string title(const std::string& id) {
    // "boss" has no row in kTopics, so without this test it would read "More Help".
    if (id == "boss") return "Defeated";
    const TopicText* t = findTopic(id);
    return t ? t->title : "More Help";
}

RichElements tip(const std::string& id, long long bossStep) {
    // The step is read for "boss" alone: tip("map", 5) and tip("map", 0) give the same text.
    if (id == "boss") return GuideBoss(bossStep);
    const TopicText* t = findTopic(id);
    return t ? t->text() : GuideFallback();
}

RichElements introduction() {
    constexpr int size = 25;
    // heading and red hold the same colour under two names, so either can be changed alone.
    constexpr engine::Color3B heading{255, 38, 38};
    constexpr engine::Color3B green{0, 255, 38};
    constexpr engine::Color3B red{255, 38, 38};
    constexpr engine::Color3B pink{255, 0, 216};
    // Runs follow one another on a row until one whose text ends in a newline. Whoever moves a
    // sentence has to move its newline too: the pink "arena.\n" ends its own row.
    return {
        RTE("Welcome, hero!\n", 40, heading),
        RTE("From the moment your character exists it ", size, kWhite),
        RTE("fights by itself", size, green),
        RTE(" for experience, gold and gear.\n", size, kWhite),
        RTE("The fighting goes on while you are ", size, kWhite),
        RTE("logged out", size, green),
        RTE(": log in again to collect everything it won.\n", size, kWhite),
        RTE("Your part is to choose the ", size, kWhite),
        RTE("best gear", size, red),
        RTE(" for your character and your heroes.\n", size, kWhite),
        RTE("Then take on the bosses of the maps and the other players of the ", size, kWhite),
        RTE("arena.\n", size, pink),
        RTE("Create your character and give it a try!\n", size, kWhite),
    };
}

}  // namespace game::guide_text
