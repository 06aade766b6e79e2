/*
 * Builds the pages of the in-game help as lists of rich-text elements. Small helpers append a
 * heading, body rows and the closing blank row; simplePage makes a one-section page from them, and
 * section adds one more section to a page that already exists. Pages with coloured words inside a
 * row push those runs by hand and then break the row themselves. The wording and its figures are
 * literals, so a changed game rule has to be written in here by hand. Only the main page depends
 * on outside state: it asks the platform whether to show its contact row.
 */
#include "src/UI/HelpText.h"

#include "src/Platform.h"

#include <initializer_list>
#include <string>

namespace game {

namespace {

// kCondition further down has the same value but marks words inside a body row, so the two can be
// changed apart.
constexpr engine::Color3B kHeading{0, 255, 0};
constexpr engine::Color3B kBody{255, 255, 255};
// Marks the two rare titles on the tower page.
constexpr engine::Color3B kRareTitle{255, 204, 0};

// Makes a new element on each call, so no break element sits in two places of a page.
engine::ui::RichElementPtr br() { return engine::ui::RichElementNewLine::create(); }

// A heading and its line break.
void heading(RichElements& page, const std::string& text) {
    page.push_back(RTE(text, 30, kHeading));
    page.push_back(br());
}

// One body line of a single run.
void line(RichElements& page, const std::string& text) {
    // Rows built by hand further down repeat the size 25 and this colour; they have to follow if
    // either changes here, or the rows of a page will differ.
    page.push_back(RTE(text, 25, kBody));
    page.push_back(br());
}

// The empty line that ends a section.
void endSection(RichElements& page) { page.push_back(br()); }

// Pages of one section: a heading and its lines, each line a "· " line.
RichElements simplePage(const std::string& title, std::initializer_list<const char*> lines, const char* mark = "· ") {
    // The last line has already ended its row, so the break from endSection shows as a blank one.
    // A page of four lines comes to 2 + 4 * 2 + 1 = 11 elements.
    RichElements page;
    heading(page, title);
    // The mark is put in front here, so the texts passed in carry none. The std::string is needed
    // because two char pointers cannot be added.
    for (const char* l : lines) line(page, std::string(mark) + l);
    endSection(page);
    return page;
}

// Does for an existing page what simplePage does for a new one. It appends and leaves earlier
// content alone, so sections appear in the order of the calls.
void section(RichElements& page, const std::string& title, std::initializer_list<const char*> lines,
             const char* mark = "· ") {
    heading(page, title);
    for (const char* l : lines) line(page, std::string(mark) + l);
    endSection(page);
}

// Bullet of the advanced-class, suit and manor pages, passed as simplePage's last argument in
// place of the default mark.
constexpr const char* kRound = "● ";
constexpr engine::Color3B kContact{0, 204, 255};
// On the jewel upgrade page this marks the words about sure success, while kRisk marks those about
// losing the jewels.
constexpr engine::Color3B kCondition{0, 255, 0};
constexpr engine::Color3B kRisk{255, 0, 0};

}  // namespace

RichElements HelpText::helpChuancheng() {
    // Each string in the inner braces becomes one row. A comma lost between two of them would
    // still compile and join them into a single row, since neighbouring literals are merged.
    return simplePage("Transfer",
                      {"Transfer moves an artifact's attributes onto a normal gear of the same slot.",
                       "The artifact is used up; the normal gear becomes an artifact of the same tier.",
                       "The gear keeps its own enhancement level, gems and enchantment.",
                       "Transfer costs gold; the cost grows with the artifact's tier."});
}

RichElements HelpText::helpQianghua() {
    return simplePage("Enhancement",
                      {"Enhancement raises a gear's main attribute. Each level costs more gold than the last.",
                       "A gear can be enhanced up to Lv.25.",
                       "Enhancement never fails and is never lost.",
                       "When every worn gear reaches a level, artifacts gain their outfit bonus for that level."});
}

RichElements HelpText::helpEnchant() {
    // Lv.30 agrees with the level from which GameUI::levelGuides gives the "enchant" topic; the
    // two have to change together.
    return simplePage("Enchanting",
                      {"Enchanting adds one extra attribute to a gear, chosen from the attributes of its slot.",
                       "An enchantment has four levels: green, blue, purple and orange.",
                       "Enchanting again replaces the attribute; its level can be raised with enchanting stones.",
                       "Enchanting opens at Lv.30."});
}

RichElements HelpText::helpFriendShre() {
    return simplePage("Invite and Share",
                      {"Invite friends with your invitation code: each friend who joins gives you both a gift.",
                       "When your invited friends reach certain levels, you receive more rewards.",
                       "Share the game once a day to receive gems.",
                       "Rewards are sent by mail."});
}

RichElements HelpText::helpRonglian() {
    // The smelting points named here are what helpDaZao spends, so a new name for them has to go
    // into both pages.
    return simplePage("Smelting",
                      {"Smelting breaks unwanted gear into smelting points.",
                       "Better gear gives more points: orange gives the most, white the fewest.",
                       "Locked and worn gear cannot be smelted.",
                       "Smelting points forge new gear in the forge."});
}

RichElements HelpText::helpDaZao() {
    // Here the quality is the random part. The page on forging with special materials, where the
    // result is an artifact and its attribute is drawn, is helpTeShuDaZao.
    return simplePage("Forging",
                      {"Forging spends smelting points to make a new gear of the chosen slot.",
                       "The gear's level follows your level; its quality is drawn at random.",
                       "The more points you spend at once, the better the chance of a high quality.",
                       "Forged gear goes into your bag."});
}

RichElements HelpText::helpTunshi() {
    return simplePage("Devour",
                      {"An artifact can devour other artifacts to gain experience.",
                       "Enough experience raises the artifact's tier, and with it its artifact attribute.",
                       "Artifacts of a higher tier give more experience.",
                       "Devoured artifacts are gone for good."});
}

RichElements HelpText::helpXilian() {
    return simplePage("Reset",
                      {"Reset draws new secondary attributes for a gear.",
                       "The number of attributes stays; their kinds and values change.",
                       "Lock an attribute to keep it through a reset; each lock raises the cost.",
                       "The gear's main attribute, enhancement and gems are not touched."});
}

RichElements HelpText::helpSkill() {
    // The limit of four active skills is spelled out as a word, so a search for the digit will
    // miss it.
    return simplePage("Skills",
                      {"Each class learns its own skills as it levels up.",
                       "Upgrade a skill with gold and skill points to raise its effect.",
                       "Choose up to four active skills for battle; passive skills always work.",
                       "Skills are used by themselves in battle when their MP cost can be paid."});
}

// Takes the platform because the contact row depends on it; the sections below are the same for
// everyone.
RichElements HelpText::helpMain(const Platform& platform) {
    RichElements page;
    const std::string& channel = platform.platformType;
    // The contact row needs a normal platform and a channel that is none of the three named. On
    // channel "pp", for example, the page starts directly with the blank row.
    if (platform.platformIsNormal() && channel != "cmgame" && channel != "yxjd" && channel != "pp") {
        page.push_back(RTE("Any question, please contact us.", 30, kContact));
        page.push_back(br());
    }
    // Stands outside the condition, so the page opens with this spacer whether or not the contact
    // row is there. The text carries its own newline and needs no br().
    page.push_back(RTE(" \n", 30, kContact));
    section(page, "Farming and Levelling",
            {"Your hero fights by itself, one fight after another, on the farming map.",
             "Fights give experience, gold, essence and gear, even while you are away.",
             "Beat a map's Guardian Boss to open the next map."});
    section(page, "Classes",
            {"Warriors fight up close and last long; STR raises their damage.",
             "Hunters strike fast and often; DEX raises their damage.",
             "Mages cast powerful spells; INT raises their damage."});
    // This section is put together by hand because its quality row mixes colours, which section()
    // cannot do. The order of heading, rows and endSection has to match what section() does, or
    // the spacing will differ.
    heading(page, "Gear");
    // line() adds no mark, so the bullet is part of the text here, unlike in the lists given to
    // section().
    line(page, "· Gear raises your attributes. Wear the best gear of each slot.");
    // No break follows this run: the quality names continue on the same row, and the br() after
    // the loop ends it.
    page.push_back(RTE("· Qualities from low to high: ", 25, kBody));
    // Names and colours are matched by index, so both arrays need the same order and length. The
    // last two colours are equal: Orange and Artifact differ by the word alone.
    const char* qualities[] = {"White", "Green", "Blue", "Purple", "Orange", "Artifact"};
    const engine::Color3B colours[] = {{96, 96, 96},  {71, 179, 56},  {0, 125, 247},
                                       {184, 0, 239}, {227, 144, 60}, {227, 144, 60}};
    // Each name but the last gets a trailing space as separator: i = 0 gives "White ", i = 5 gives
    // "Artifact". Both 6 and 5 are written out and have to grow with the arrays.
    for (int i = 0; i < 6; ++i) page.push_back(RTE(std::string(qualities[i]) + (i < 5 ? " " : ""), 25, colours[i]));
    page.push_back(br());
    line(page, "· Enhance, enchant and socket gems to make your gear stronger.");
    endSection(page);
    section(page, "Skills",
            {"Learn and upgrade skills on the skills screen.", "Choose which active skills you take into battle."});
    // Lv.15 is also the level at which GameUI::levelGuides gives the "partner" topic, so the two
    // belong together.
    section(page, "Heroes",
            {"Heroes fight beside you from Lv.15.", "Train your heroes and give them gear to raise their power."});
    section(page, "Mall", {"Buy items with gold or gems in the mall.", "Special offers change from time to time."});
    section(page, "Arena",
            {"Challenge other players in the arena to climb the ranking.",
             "Your rank earns honour every day; spend it in the honour shop."});
    return page;
}

RichElements HelpText::helpGemEmbed() {
    // Four sockets and one jewel of each kind fit the four attributes named in the first row; a
    // change to one of these numbers touches the others.
    return simplePage("Embedding",
                      {"Jewels are embedded in a gear's sockets to raise STR, DEX, INT or STA.",
                       "A gear holds at most one jewel of each kind.",
                       "Drill a socket to open a new one; a gear has at most four sockets.",
                       "A jewel can be taken out again without being lost."});
}

RichElements HelpText::helpGemUp() {
    // simplePage does not fit here, as it gives a row one colour and two of these rows highlight
    // their middle part.
    RichElements page;
    heading(page, "Jewel Upgrade");
    // By this rule a jewel of level 3 stands for 3 * 3 = 9 jewels of level 1, when each step uses
    // three.
    line(page, "· Three jewels of one kind and level make one jewel of the next level.");
    // Three runs make up this row: plain, highlighted, plain. The spaces at the joins belong to
    // the strings; without the one after "upgrade" the words would run together.
    page.push_back(RTE("· An upgrade ", 25, kBody));
    page.push_back(RTE("always succeeds when you use three jewels", 25, kCondition));
    page.push_back(RTE(".", 25, kBody));
    // Rows pushed run by run need their own break, or the next bullet would continue on this row.
    page.push_back(br());
    page.push_back(RTE("· Upgrading with fewer jewels and luck stones ", 25, kBody));
    page.push_back(RTE("may fail, and the jewels used are then lost", 25, kRisk));
    page.push_back(RTE(".", 25, kBody));
    page.push_back(br());
    line(page, "· Jewels go up to Lv.15.");
    endSection(page);
    return page;
}

RichElements HelpText::helpGvg() {
    return simplePage("Team Battle",
                      {"Team battles pit ten players against ten.",
                       "Sign up with your guild during the sign-up hours; the fight is computed at the set time.",
                       "Every member of the winning side receives rewards.",
                       "Your power and your heroes' power decide your place in the line."});
}

RichElements HelpText::helpClub() {
    // Each section brings its own closing blank row, so nothing is pushed between them.
    RichElements page;
    section(page, "Guild",
            {"Join a guild or found your own from Lv.20.", "Donate gold and gems to raise the guild's level.",
             "A higher guild level opens more members, buildings and skills."});
    section(page, "Monster Invasion",
            {"Monsters attack the guild every day at set hours.",
             "Members fight them together; rewards follow the damage each member dealt."});
    section(page, "Management",
            {"The Guild Master appoints officers and accepts new members.",
             "Officers can accept members and start guild events.", "An inactive Guild Master can be replaced."});
    return page;
}

RichElements HelpText::helpClubPvp() {
    // This is the contest of guild against guild; the battle of ten against ten has its page in
    // helpGvg.
    RichElements page;
    section(page, "Guild War",
            {"Guilds sign up for war each week.", "Members fight the members of the rival guild one by one.",
             "The guild with more wins takes the war."});
    section(page, "Rewards",
            {"Every member of the winning guild receives war rewards.",
             "The best guilds of the season receive extra rewards and titles."});
    return page;
}

RichElements HelpText::helpClubSkill() {
    // The wording keeps two purses apart: guild funds pay for the Guild Master's upgrade, a
    // member's own contribution for learning. The contribution is also what helpClubExchange
    // spends, so the terms have to stay the same there.
    return simplePage("Guild Skills",
                      {"Guild skills raise the attributes of every member.",
                       "The Guild Master upgrades them with guild funds.",
                       "Members learn them with their own contribution.",
                       "A skill's highest level follows the guild's level."});
}

RichElements HelpText::helpClubBuild() {
    return simplePage("Guild Buildings",
                      {"Buildings give the guild its services: the shop, the skills and the hall.",
                       "Upgrade buildings with guild funds.",
                       "A higher hall allows more members and higher buildings."});
}

RichElements HelpText::helpClubExchange() {
    return simplePage("Guild Shop",
                      {"Spend your contribution on goods in the guild shop.",
                       "A higher shop level offers better goods.",
                       "Goods are restocked every day."});
}

RichElements HelpText::helpTeShuDaZao() {
    // The artifact is the stated result here and chance decides its attribute, while in helpDaZao
    // chance decides the quality. The texts cannot stand in for each other.
    return simplePage("Special Forging",
                      {"Special forging makes an artifact from special forging materials.",
                       "The artifact's attribute is drawn at random from those of its slot.",
                       "Materials are won from Bosses, events and the Sky Tower."});
}

RichElements HelpText::helpHonorExchange() {
    return simplePage("Honour Exchange",
                      {"Honour is won in the arena.",
                       "Exchange honour for gear, materials and items in the honour shop.",
                       "Refresh the goods with gems to see new ones."});
}

RichElements HelpText::helpPartnerZhuanjing() {
    return simplePage("Special Cultivation",
                      {"Special cultivation raises one attribute of a hero.",
                       "Each cultivation costs cultivation items and gold.",
                       "An attribute's highest value follows the hero's level."});
}

RichElements HelpText::helpPartnerSkill() {
    // The lock is described as in helpXilian: it keeps one entry through the draw, and each lock
    // raises the cost.
    return simplePage("Hero Skills",
                      {"Every hero has skills of its own.", "Refresh a hero's skills to draw new ones.",
                       "Lock a skill to keep it through a refresh; each lock raises the cost."});
}

RichElements HelpText::InfluenceHelp() {
    return simplePage("League",
                      {"Guilds join leagues to fight together.",
                       "A league's power is the power of all its guilds.",
                       "League members share the rewards of league battles."});
}

RichElements HelpText::InfluenceSetInfoHelp() {
    return simplePage("League Management",
                      {"The league leader sets the league's name, banner and notice.",
                       "The leader accepts or removes member guilds.",
                       "Officers help the leader run the league."});
}

RichElements HelpText::InfluenceGrpClashHelp() {
    // The heading, not the method's name, tells which page appears: this one shows "Leaders'
    // Trial", and InfluenceGrpClashInfoHelp shows "Field Battle".
    return simplePage("Leaders' Trial",
                      {"The leaders of the leagues meet in a trial of strength.",
                       "Each leader fights with their best heroes.",
                       "The winner's league earns extra rewards for every member."});
}

RichElements HelpText::InfluenceGrpClashInfoHelp() {
    return simplePage("Field Battle",
                      {"League members fight on the battlefield for its strongholds.",
                       "Holding a stronghold gives points to your league over time.",
                       "The league with the most points when the battle ends wins."});
}

RichElements HelpText::SkillUpgradeHelp() {
    // This page is about runes and mastery; the upgrade with gold and skill points is told in
    // helpSkill.
    return simplePage("Skill Runes",
                      {"Runes raise the mastery of a skill beyond its normal levels.",
                       "Each skill takes its own kind of rune.",
                       "A higher mastery strengthens the skill's effect."});
}

RichElements HelpText::Activity31Help() {
    // The method's name carries just a number, so the heading is the place to see which event the
    // page belongs to.
    return simplePage("World Level",
                      {"The world level follows the levels of the strongest players of the server.",
                       "Players below the world level gain more experience from fights.",
                       "Reach the world level's goals to claim the event's rewards."});
}

RichElements HelpText::helpPowerEle() {
    // The second section explains how the element levels named in the first one go up, so their
    // order matters to a reader.
    RichElements page;
    section(page, "Elements",
            {"Elements add fire, ice, lightning and poison to your attacks.",
             "Each element raises one attribute when its level goes up."});
    section(page, "Research",
            {"Research raises an element's level with element crystals.",
             "Crystals are won from fights, Bosses and events."});
    return page;
}

RichElements HelpText::helpActivity34() {
    // Both sections rest on the same count, the gems bought during the event: the first turns it
    // into a bonus, the second into a rank.
    RichElements page;
    section(page, "Gem Bonus",
            {"During the event, every gem purchase gives bonus gems.",
             "The more gems you buy, the higher your bonus."});
    section(page, "Leaderboard Rewards",
            {"Players are ranked by the gems they bought during the event.",
             "The top players receive extra rewards by mail when the event ends."});
    return page;
}

RichElements HelpText::SeniorStart() {
    // kRound has to come after the closed inner braces. Inside them it would become a row of its
    // own, and the rows would keep the default dot.
    return simplePage("Class Advance",
                      {"From Lv.50 your class can advance to one of two advanced classes.",
                       "Complete the class quests to advance.",
                       "An advanced class learns new skills and wears its own suit."},
                      kRound);
}

RichElements HelpText::SeniorNext() {
    return simplePage("Advanced Medal",
                      {"The advanced medal raises the power of your advanced class.",
                       "Upgrade it with medal fragments.",
                       "Each medal level opens or improves a medal skill."},
                      kRound);
}

RichElements HelpText::MeltHelp() {
    // No mark is passed to section, so this page keeps the default dot, unlike the advanced-class
    // pages around it.
    RichElements page;
    section(page, "Smithing",
            {"Smithing refines a gear's attributes with smithing materials.",
             "A refined attribute is raised by a factor shown on the gear."});
    section(page, "Kinds of Smithing",
            {"Normal smithing raises one attribute a little, at low cost.",
             "Master smithing raises every attribute, at a higher cost."});
    return page;
}

RichElements HelpText::SeniorChange() {
    return simplePage("Change of Advanced Class",
                      {"An advanced class can be changed to the other advanced class of its job.",
                       "The change keeps your level and gear; advanced skills are chosen again.",
                       "A change costs gems."},
                      kRound);
}

RichElements HelpText::SuitHelp() {
    // Read by its numbers, a suit piece has 120 where other gear has 100, and five worn pieces
    // meet the steps at 3 and 5 but not the one at 8.
    return simplePage("Suits",
                      {"Each advanced class has its own suit of eight pieces.",
                       "Suit pieces have 20% stronger attributes than other gear.",
                       "Wearing 3, 5 and 8 pieces of the suit improves one of your class's skills each."},
                      kRound);
}

RichElements HelpText::ManorMine() {
    // Three pages form a chain: ore from here becomes smithing materials in ManorSmithy, and
    // MeltHelp tells how these refine gear. A renamed good has to change in each of them.
    return simplePage("Mine",
                      {"The mine produces ore over time.", "Upgrade the mine to produce more and store more.",
                       "Collect the ore before the store is full."},
                      kRound);
}

RichElements HelpText::ManorSmithy() {
    return simplePage("Smithy",
                      {"The smithy turns ore into smithing materials.", "A higher smithy works faster.",
                       "Smithing materials refine your gear."},
                      kRound);
}

RichElements HelpText::ManorMarket() {
    return simplePage("Market",
                      {"The market sells goods for gold every few hours.", "Upgrade the market to offer better goods.",
                       "Goods you do not buy are replaced when the market restocks."},
                      kRound);
}

RichElements HelpText::ManorMajor() {
    // That the City's level caps the other buildings is also said in the tutorial tip GuideBuild1,
    // so both texts have to change together.
    return simplePage("City",
                      {"The City is the heart of your manor.",
                       "Its level sets the highest level of every other building.",
                       "Upgrading the City takes time and gold."},
                      kRound);
}

RichElements HelpText::ManorTrain() {
    return simplePage("Training",
                      {"Training researches lasting bonuses to your attributes.",
                       "Each research takes time and resources.", "Only one research runs at a time."},
                      kRound);
}

RichElements HelpText::helpTower() {
    // Built from the single helpers instead of section(), because the last section holds a row
    // with coloured titles. Each heading therefore needs its own endSection before the next one
    // starts.
    RichElements page;
    heading(page, "Sky Tower");
    // Three difficulties of 13 floors make 39 floors in all.
    line(page, "· The Sky Tower opens at Lv.40. Each difficulty, Normal, Difficult and Nightmare, has 13 floors.");
    line(page, "· A floor must be beaten before the next floor of its difficulty can be challenged.");
    // The two literals have no comma between them, so they form one string and one row.
    line(page,
         "· Every floor can be challenged once a day. After a challenge the tower needs a short rest; "
         "20 gems end it at once.");
    line(page, "· Harder difficulties open as you grow stronger, and their Bosses give better rewards.");
    endSection(page);
    heading(page, "Sweep and reset");
    line(page, "· Sweep settles every floor you have beaten and not yet fought today, all at once.");
    // At 20 gems a floor the cap of 300 is reached with 15 floors; a sweep of 20 floors costs 300,
    // not 400.
    line(page, "· A sweep costs 20 gems a floor (300 at most) below VIP 1, and is free from VIP 1.");
    line(page, "· From VIP 5 the tower can be reset once a day after every reachable floor was fought.");
    endSection(page);
    heading(page, "Rewards");
    line(page, "· Each Boss gives experience, gold, essence and gear; some give rare items.");
    // Five runs share this row so that the two titles can stand out in their own colour. The break
    // comes after the full stop.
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
    // Lv.50 agrees with the level from which GameUI::levelGuides gives the "abyss" topic; a new
    // opening level has to go into both.
    line(page, "· The Zuduvoz Aroza opens at Lv.50. It is a climb without a last floor.");
    // Floor 1 thus has a Boss of level 51, and floor 10 one of level 60.
    line(page, "· Each floor has one Boss, chosen for you alone; its level is the floor plus 50.");
    line(page, "· Win to go up one floor. Every lost try weakens the Boss by 3% for your next try.");
    endSection(page);
    heading(page, "Challenges");
    line(page, "· You have 3 free challenges a day, and may climb at most 3 floors a day.");
    // The price follows the number of the challenge within the day: the 5th costs 80, the 6th 150,
    // the 7th 250, and from the 8th on each costs 400. Six challenges in a day come to 30 + 80 +
    // 150 = 260 gems.
    line(page, "· More challenges cost gems: 30 for the 4th, then 80, 150, 250, and 400 for every later one.");
    endSection(page);
    heading(page, "Rewards");
    line(page, "· A won fight gives one reward drawn from the Boss's reward pool.");
    // The gems are ten times the floor number, so the top amount of 1000 belongs to floor 100.
    line(page, "· Every tenth floor gives gems: 100 for floor 10, 200 for floor 20, up to 1000.");
    line(page, "· The ranking lists the climbers who reached the highest floors.");
    endSection(page);
    return page;
}

}  // namespace game
