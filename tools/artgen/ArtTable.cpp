// Every image the client names, with the size its layout shows it at. A
// nine-sliced image is drawn at the smallest size it is shown (its corners
// stay, its middle stretches); other images at the size they are shown.
#include <fmt/format.h>

#include <tuple>

#include "tools/artgen/Art.h"

namespace artgen {

const Color3B kQualityColours[6] = {{96, 96, 96},  {71, 179, 56},  {0, 125, 247},
                                    {184, 0, 239}, {227, 144, 60}, {227, 144, 60}};

namespace {

constexpr Color3B kBlue{52, 112, 196};
constexpr Color3B kGreen{58, 150, 70};
constexpr Color3B kRed{186, 62, 52};
// Dark enough that a white title reads on the face.
constexpr Color3B kOrange{196, 112, 32};

// A button's three looks: path.png, path_pressed.png, path_disabled.png;
// `mark` is drawn on the face.
void button(std::vector<ArtRow>& rows, const std::string& stem, int w, int h, Color3B colour,
            const std::string& mark = "") {
    rows.push_back({stem + ".png", w, h, Theme::Button, 0, colour, mark});
    rows.push_back({stem + "_pressed.png", w, h, Theme::Button, 1, colour, mark});
    rows.push_back({stem + "_disabled.png", w, h, Theme::Button, 2, colour, mark});
}

std::vector<ArtRow> build() {
    std::vector<ArtRow> r;
    // Start-up: the splash and the squat-screen background behind the game area.
    r.push_back({"res/ui/images/img_02.png", 640, 960, Theme::Splash, 0, {}, ""});
    r.push_back({"res/ipad_img_02.jpg", 1440, 960, Theme::Backdrop, 1, {}, ""});
    r.push_back({"res/ui/images/login_bg.jpg", 640, 960, Theme::Backdrop, 0, {}, ""});
    // Alerts and dialogs.
    // Alerts write white text; dialogs black text under a light title.
    r.push_back({"res/ui/images/img_alert_bg.png", 563, 300, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_dialog_bg.png", 580, 720, Theme::DialogFrame, 84, {}, ""});
    r.push_back({"res/ui/images/img_loading.png", 90, 90, Theme::Spinner, 0, {}, ""});
    r.push_back({"res/ui/images/img_241.png", 640, 75, Theme::Banner, 0, {}, ""});
    button(r, "res/ui/images/btn_alert_yes", 160, 70, kGreen);
    button(r, "res/ui/images/btn_alert_cancel", 160, 70, kRed);
    button(r, "res/ui/images/btn_common", 240, 72, kBlue);
    // Login.
    r.push_back({"res/ui/images/img_156.png", 480, 56, Theme::ListRow, 0, {}, ""});
    r.push_back({"res/ui/images/img_157.png", 480, 56, Theme::ListRow, 1, {}, ""});
    r.push_back({"res/ui/images/img_156_01.png", 480, 56, Theme::ListRow, 2, {}, ""});
    r.push_back({"res/ui/images/img_156_02.png", 480, 56, Theme::ListRow, 3, {}, ""});
    button(r, "res/ui/images/btn_close", 56, 56, kRed, "X");
    button(r, "res/ui/images/btn_choose", 240, 50, kBlue);
    button(r, "res/ui/images/btn_login", 260, 80, kOrange);
    button(r, "res/ui/images/btn_change_account", 240, 56, kBlue);
    // The updater's bar.
    r.push_back({"res/ui/images/img_update_bar.png", 520, 24, Theme::ProgressFill, 0, {}, ""});
    // The player's portraits and heads by job and sex (sex 1, then the other),
    // and the job and class icons.
    const char* jobs[] = {"Warrior", "Hunter", "Mage"};
    const int pictures[2][3] = {{5, 1, 3}, {6, 2, 4}};
    for (int sex = 0; sex < 2; ++sex)
        for (int job = 1; job <= 3; ++job) {
            int n = pictures[sex][job - 1];
            r.push_back({fmt::format("res/hero/imghero_{:03}.jpg", n),
                         445,
                         788,
                         Theme::Portrait,
                         job + 10 * sex,
                         {},
                         jobs[job - 1]});
            r.push_back({fmt::format("res/hero/hero_{:03}.png", n), 100, 100, Theme::Portrait, job + 10 * sex, {}, ""});
        }
    // Hero portraits by portrait index: a man and a woman of each job in turn.
    for (int job = 1; job <= 3; ++job)
        for (int sex = 0; sex < 2; ++sex)
            r.push_back({fmt::format("res/hero/p_{}.png", (job - 1) * 2 + sex + 1),
                         100,
                         100,
                         Theme::Portrait,
                         job + 10 * sex,
                         {},
                         ""});
    // The hero roster's slot frames (the selected hero's, the others') and its battle button.
    r.push_back({"res/ui/images/img_120.png", 124, 124, Theme::QualityFrame, 4, {}, ""});
    r.push_back({"res/ui/images/img_121.png", 124, 124, Theme::QualityFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_08.png", 64, 64, Theme::Icon, Skill, {}, "War"});
    r.push_back({"res/ui/images/img_07.png", 64, 64, Theme::Icon, Skill, {}, "Hunt"});
    r.push_back({"res/ui/images/img_09.png", 64, 64, Theme::Icon, Skill, {}, "Mage"});
    // The job names as pictures, beside a profile's job icon (text_04 Hunter, 05 Warrior, 06 Mage).
    r.push_back({"res/ui/icon/text_04.png", 90, 32, Theme::Icon, Skill, {}, "Hunter"});
    r.push_back({"res/ui/icon/text_05.png", 90, 32, Theme::Icon, Skill, {}, "Warrior"});
    r.push_back({"res/ui/icon/text_06.png", 90, 32, Theme::Icon, Skill, {}, "Mage"});
    const char* classes[] = {"Bers", "Pal", "Beast", "Rang", "Arc", "Conj"};
    for (int c = 0; c < 6; ++c)
        r.push_back({fmt::format("res/ui/images/img_{}.png", 380 + c), 64, 64, Theme::Icon, Buff, {}, classes[c]});
    // Title badges by title type 2, 3 and 4, in the quality colours of those grades.
    r.push_back({"res/ui/images/img_232.png", 48, 48, Theme::QualityFrame, 2, {}, ""});
    r.push_back({"res/ui/images/img_231.png", 48, 48, Theme::QualityFrame, 3, {}, ""});
    r.push_back({"res/ui/images/img_275.png", 48, 48, Theme::QualityFrame, 4, {}, ""});
    // Character creation: a portrait's plain and chosen frame.
    r.push_back({"res/ui/images/img_148.png", 140, 140, Theme::QualityFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_153.png", 140, 140, Theme::QualityFrame, 4, {}, ""});
    // Tiles: quality frames by grade (5: suit pieces and top runes), the empty
    // slot, sockets and their gem marks by gem type 1..4, the lock; the glow
    // and "new" sheets are one picture each (res/effects/*.plist name every
    // frame on it).
    for (int q = 0; q <= 5; ++q)
        r.push_back({fmt::format("res/ui/images/img_{}.png", 36 + q), 100, 100, Theme::QualityFrame, q, {}, ""});
    r.push_back({"res/ui/icon/icon_18.png", 80, 80, Theme::Icon, Gear, {}, ""});
    r.push_back({"res/equip/0.png", 80, 80, Theme::Icon, Gear, {}, ""});
    r.push_back({"res/ui/icon/icon_28.png", 16, 16, Theme::QualityFrame, 0, {}, ""});
    // The guide marker on a button that leads to a tutorial topic.
    r.push_back({"res/ui/icon/icon_26.png", 40, 40, Theme::Icon, Item, {}, "!"});
    const IconKind gemKinds[] = {Currency, Item, Skill, Buff};
    for (int type = 1; type <= 4; ++type)
        r.push_back(
            {fmt::format("res/ui/icon/icon_{}.png", 28 + type), 16, 16, Theme::Icon, gemKinds[type - 1], {}, ""});
    r.push_back({"res/ui/images/img_340.png", 24, 24, Theme::Icon, Building, {}, ""});
    r.push_back({"res/effects/main-equip.png", 110, 110, Theme::QualityFrame, 5, {}, ""});
    r.push_back({"res/effects/main-equip3.png", 110, 110, Theme::QualityFrame, 3, {}, ""});
    // Around every badge it is put on: the bar's and the markers' (30 to 64 wide).
    r.push_back({"res/effects/new.png", 72, 44, Theme::Shine, 0, {}, ""});
    // The equipment screen and the gear detail: gear icons by slot, job (1 to
    // 3, amulets and rings 1 only) and tier (picindex = slot x 100 + tier x 10
    // + job), the slot titles, the class images (none, then classes 4 to 9),
    // the medal's stars (empty, full) and the medal's glow.
    const std::pair<int, const char*> gearSlots[] = {{1, "Wpn"},     {2, "Off"},  {3, "Helm"},  {5, "Chest"},
                                                     {6, "Belt"},    {7, "Legs"}, {8, "Boots"}, {10, "Glove"},
                                                     {12, "Amulet"}, {14, "Ring"}};
    for (const auto& [slot, word] : gearSlots) {
        const int jobs = slot == 12 || slot == 14 ? 1 : 3;
        for (int tier = 0; tier <= 4; ++tier)
            for (int job = 1; job <= jobs; ++job)
                r.push_back({fmt::format("res/equip/{}.png", slot * 100 + tier * 10 + job),
                             80,
                             80,
                             Theme::Icon,
                             Gear,
                             {},
                             word});
    }
    const std::pair<int, const char*> slotTitles[] = {{1, "Main-H"},  {2, "Off-H"},    {3, "Helm"},  {5, "Chest"},
                                                      {6, "Belt"},    {7, "Leggings"}, {8, "Boots"}, {10, "Gloves"},
                                                      {12, "Amulet"}, {14, "Ring"}};
    for (const auto& [slot, title] : slotTitles)
        r.push_back({fmt::format("res/ui/icon/title_{:02d}.png", slot), 120, 40, Theme::Icon, Building, {}, title});
    r.push_back({"res/ui/images/img_389.png", 92, 92, Theme::Icon, Gear, {}, "?"});
    const int classImages[] = {367, 368, 369, 370, 372, 373};
    for (int c = 0; c < 6; ++c)
        r.push_back(
            {fmt::format("res/ui/images/img_{}.png", classImages[c]), 92, 92, Theme::Icon, Buff, {}, classes[c]});
    r.push_back({"res/ui/images/img_387.png", 36, 36, Theme::Icon, Gear, {}, "\u2606"});
    r.push_back({"res/ui/images/img_388.png", 36, 36, Theme::Icon, Currency, {}, "\u2605"});
    r.push_back({"res/effects/senior.png", 120, 120, Theme::QualityFrame, 4, {}, ""});
    // The advanced class's dialogs: the two rows of the class choice, the
    // medal's stars (unlit, lit) and the banners of the star-up choice and
    // of the class change's skill pick.
    r.push_back({"res/ui/images/img_364.jpg", 560, 220, Theme::Banner, 2, {}, ""});
    r.push_back({"res/ui/images/img_365.jpg", 560, 220, Theme::Banner, 5, {}, ""});
    r.push_back({"res/ui/images/img_376.png", 40, 40, Theme::Icon, Gear, {}, "\u2606"});
    r.push_back({"res/ui/images/img_377.png", 40, 40, Theme::Icon, Currency, {}, "\u2605"});
    r.push_back({"res/ui/images/img_378.jpg", 540, 110, Theme::Banner, 3, {}, ""});
    r.push_back({"res/ui/images/img_418.jpg", 540, 110, Theme::Banner, 4, {}, ""});
    // The battle screen: the fight area's backdrop, fighter panels (player side,
    // monster side), their bars and marks, the fight pictures by kind, the
    // outcome stamps, the countdown's pulse and badges, its buttons and the
    // hit flash; the farming maps' monsters.
    r.push_back({"res/ui/images/img_battle_bg.jpg", 640, 590, Theme::Backdrop, 2, {}, ""});
    r.push_back({"res/ui/images/img_127.png", 270, 110, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_128.png", 270, 110, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_129.png", 84, 84, Theme::QualityFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_130.png", 84, 84, Theme::Icon, Buff, {}, "X"});
    r.push_back({"res/ui/images/img_132.png", 40, 24, Theme::Icon, Currency, {}, "BOSS"});
    r.push_back({"res/ui/images/img_133.png", 24, 24, Theme::Icon, Item, {}, ""});
    r.push_back({"res/ui/images/img_134.png", 36, 36, Theme::Icon, Currency, {}, "!"});
    r.push_back({"res/ui/images/img_135.png", 16, 16, Theme::Icon, Buff, {}, ""});
    r.push_back({"res/ui/images/img_bar_track.png", 160, 20, Theme::ProgressTrack, 0, {}, ""});
    r.push_back({"res/ui/images/img_bar_hp.png", 160, 20, Theme::ProgressFill, 0, {}, ""});
    r.push_back({"res/ui/images/img_bar_trace.png", 160, 20, Theme::ProgressFill, 1, {}, ""});
    r.push_back({"res/ui/images/img_bar_mp.png", 160, 10, Theme::ProgressFill, 2, {}, ""});
    r.push_back({"res/ui/images/img_131_01.png", 90, 90, Theme::Icon, Skill, {}, "VS"});
    r.push_back({"res/ui/images/img_131_02.png", 90, 90, Theme::Icon, Currency, {}, "BOSS"});
    r.push_back({"res/ui/images/img_131_03.png", 90, 90, Theme::Icon, Buff, {}, "PK"});
    r.push_back({"res/ui/images/img_191.png", 220, 110, Theme::Icon, Building, {}, "VICTORY"});
    r.push_back({"res/ui/images/img_192.png", 220, 110, Theme::Icon, Buff, {}, "DEFEAT"});
    r.push_back({"res/ui/images/img_193.png", 96, 96, Theme::Spinner, 0, {}, ""});
    r.push_back({"res/ui/images/img_194.png", 60, 30, Theme::Icon, Currency, {}, "BOSS"});
    r.push_back({"res/ui/images/img_202.png", 60, 30, Theme::Icon, Buff, {}, "PK"});
    r.push_back({"res/ui/images/img_204.png", 90, 50, Theme::Icon, Building, {}, "GO"});
    r.push_back({"res/effects/p102.png", 84, 84, Theme::Spinner, 0, {}, ""});
    button(r, "res/ui/button/btn_battle", 120, 52, kBlue);
    button(r, "res/ui/button/btn_chat", 110, 52, kGreen);
    button(r, "res/ui/button/btn_tips", 56, 56, kOrange);
    r.push_back({"res/ui/button/btn_196.png", 56, 56, Theme::Icon, Item, {}, "Aa"});
    r.push_back({"res/ui/button/btn_197.png", 56, 56, Theme::Icon, Skill, {}, "Mic"});
    // The chat panel: the senders' sex icons (1, 2), the voice bubble's ground
    // and speaker frames, unplayed and played, the input field and the
    // recording mark.
    r.push_back({"res/ui/images/img_284.png", 24, 24, Theme::Icon, Skill, {}, "\u2642"});
    r.push_back({"res/ui/images/img_283.png", 24, 24, Theme::Icon, Buff, {}, "\u2640"});
    r.push_back({"res/ui/images/img_325_01.png", 100, 38, Theme::Button, 0, kGreen, ""});
    r.push_back({"res/ui/images/img_326_01.png", 100, 38, Theme::Button, 2, kGreen, ""});
    const char* waves[] = {")", "))", ")))"};
    for (int f = 0; f < 3; ++f) {
        r.push_back({fmt::format("res/ui/images/img_325_0{}.png", f + 2), 28, 28, Theme::Icon, Skill, {}, waves[f]});
        r.push_back({fmt::format("res/ui/images/img_326_0{}.png", f + 2), 28, 28, Theme::Icon, Gear, {}, waves[f]});
    }
    r.push_back({"res/ui/images/img_110.png", 421, 41, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_speak.png", 120, 120, Theme::Icon, Buff, {}, "REC"});
    for (int m = 1; m <= 6; ++m)
        r.push_back({fmt::format("res/monster/{}.png", m), 84, 84, Theme::Portrait, 1 + (m % 3), {}, ""});
    // The gem purchase: the first-purchase badge of a pack.
    r.push_back({"res/ui/images/img_first_buy.png", 60, 40, Theme::Icon, Currency, {}, "1st"});
    // The bottom bar's badges, the header's gold and gem marks, and the
    // settings' checkboxes.
    r.push_back({"res/ui/images/img_badge_new.png", 30, 30, Theme::Icon, Buff, {}, "!"});
    r.push_back({"res/ui/images/img_badge_full.png", 56, 26, Theme::Icon, Currency, {}, "FULL"});
    // The "new" badge of a map row and of the friends button.
    r.push_back({"res/ui/images/img_badge_word_new.png", 48, 24, Theme::Icon, Buff, {}, "new"});
    r.push_back({"res/ui/images/img_header_coin.png", 36, 36, Theme::Icon, Currency, {}, "G"});
    r.push_back({"res/ui/images/img_header_gem.png", 36, 36, Theme::Icon, Item, {}, "\u25c6"});
    r.push_back({"res/ui/images/img_check_box.png", 40, 40, Theme::CheckBox, 0, {}, ""});
    r.push_back({"res/ui/images/img_check_cross.png", 40, 40, Theme::CheckCross, 0, {}, ""});
    // Special cultivation: a growth's groove, its bar in the two styles (above
    // 60 % of the cap or not) and the marks of a rise and a fall behind it.
    r.push_back({"res/ui/images/img_growth_track.png", 336, 42, Theme::ProgressTrack, 0, {}, ""});
    r.push_back({"res/ui/images/img_growth_bar.png", 336, 42, Theme::ProgressFill, 0, {}, ""});
    r.push_back({"res/ui/images/img_growth_bar_1.png", 336, 42, Theme::Button, 0, kBlue, ""});
    r.push_back({"res/ui/images/img_growth_up.png", 336, 42, Theme::Button, 0, {150, 230, 120}, ""});
    r.push_back({"res/ui/images/img_growth_down.png", 336, 42, Theme::Button, 0, {220, 90, 80}, ""});
    // The leaderboards: a banner per board, the badges of the first three places.
    for (int kind = 1; kind <= 7; ++kind)
        r.push_back({fmt::format("res/ui/images/img_{}.jpg", 262 + kind), 570, 100, Theme::Banner, kind, {}, ""});
    for (int place = 1; place <= 3; ++place) {
        std::string badge = fmt::format("res/ui/images/img_{}.png", 177 + place);
        r.push_back({badge, 60, 60, Theme::Icon, Currency, {}, std::to_string(place)});
    }
    // The world map: its rows (plain and farmed), the farmed-map marker, the
    // boss buttons (challenge, sweep), the maps' pictures, the teaser's picture
    // and locked boss; the boss-fight popup's panel.
    r.push_back({"res/ui/images/img_140.png", 553, 145, Theme::ListRow, 0, {}, ""});
    r.push_back({"res/ui/images/img_139.png", 553, 145, Theme::ListRow, 1, {}, ""});
    r.push_back({"res/ui/images/img_map_cur.png", 96, 30, Theme::Icon, Skill, {}, "FARM"});
    r.push_back({"res/ui/button/btn_116.png", 96, 96, Theme::Icon, Currency, {}, "BOSS"});
    r.push_back({"res/ui/button/btn_164.png", 96, 96, Theme::Icon, Building, {}, "SWEEP"});
    for (int m = 1; m <= 12; ++m)
        r.push_back({fmt::format("res/map/map_{:03}.jpg", m), 200, 125, Theme::Backdrop, m, {}, ""});
    r.push_back({"res/map/map_101.jpg", 200, 125, Theme::Icon, Item, {}, "?"});
    r.push_back({"res/map/map_102.jpg", 96, 96, Theme::Icon, Gear, {}, "LOCK"});
    r.push_back({"res/ui/images/img_boss_fall.png", 560, 60, Theme::DarkFrame, 0, {}, ""});
    // The tutorial dialog: the band its title sits on.
    r.push_back({"res/ui/images/img_guide_head.png", 360, 64, Theme::Button, 0, kOrange, ""});
    // The fight record viewer's badges; the cross-server battlefield's entries,
    // the waiting dialog's two button looks and the records' outcome badges.
    r.push_back({"res/ui/images/img_301.png", 90, 45, Theme::Icon, Building, {}, "WIN"});
    r.push_back({"res/ui/images/img_302.png", 90, 45, Theme::Icon, Buff, {}, "LOSE"});
    r.push_back({"res/ui/images/img_402.jpg", 540, 126, Theme::Panel, 0, {}, ""});
    r.push_back({"res/ui/images/img_403.jpg", 540, 126, Theme::ListRow, 0, {}, ""});
    r.push_back({"res/ui/images/img_404.jpg", 540, 126, Theme::ListRow, 0, {}, ""});
    r.push_back({"res/ui/button/btn_102.png", 200, 70, Theme::Button, 0, kRed, ""});
    r.push_back({"res/ui/button/btn_104.png", 200, 70, Theme::Button, 0, kGreen, ""});
    r.push_back({"res/ui/button/btn_103.png", 200, 70, Theme::Button, 0, kBlue, ""});
    r.push_back({"res/ui/images/img_394.png", 90, 40, Theme::Icon, Building, {}, "WIN"});
    r.push_back({"res/ui/images/img_395.png", 90, 40, Theme::Icon, Buff, {}, "LOSE"});
    // The main page: its backdrop and panel, the feature buttons, the
    // experience bar, gold and gem marks, the ring behind the fight button;
    // the buff icons (0 the empty slot) of the buff row and the buff list.
    r.push_back({"res/ui/images/img_main_bg.jpg", 640, 960, Theme::Backdrop, 0, {}, ""});
    r.push_back({"res/ui/images/img_main_panel.png", 120, 80, Theme::Panel, 0, {}, ""});
    button(r, "res/ui/button/btn_main_feature", 140, 100, kBlue);
    button(r, "res/ui/button/btn_main_battle", 150, 100, kOrange);
    button(r, "res/ui/button/btn_main_pay", 40, 40, kGreen);
    r.push_back({"res/ui/images/img_exp_back.png", 60, 22, Theme::ProgressTrack, 0, {}, ""});
    r.push_back({"res/ui/images/img_exp_bar.png", 60, 22, Theme::ProgressFill, 1, {}, ""});
    r.push_back({"res/ui/images/img_main_gold.png", 30, 30, Theme::Icon, Currency, {}, "G"});
    r.push_back({"res/ui/images/img_main_gem.png", 30, 30, Theme::Icon, Skill, {}, "D"});
    r.push_back({"res/ui/images/img_circle.png", 210, 210, Theme::Spinner, 0, {}, ""});
    r.push_back({"res/ui/images/img_buff_row.png", 120, 84, Theme::DarkFrame, 0, {}, ""});
    const char* buffs[] = {"", "Atk", "Def", "Exp", "Gold"};
    for (int b = 0; b < 5; ++b)
        r.push_back({fmt::format("res/buff/{}.png", b), 64, 64, Theme::Icon, Buff, {}, buffs[b]});
    // The Sky Tower and the Zuduvoz Aroza: the lock of a closed difficulty and
    // the icons of the bosses' skills.
    r.push_back({"res/ui/images/img_tower_lock.png", 64, 28, Theme::Icon, Building, {}, "LOCK"});
    for (int sid : {11, 951, 952, 953, 954, 955, 956})
        r.push_back({fmt::format("res/skill/{}.png", sid), 72, 72, Theme::Icon, Skill, {}, ""});
    // The skill screen and the choice: the players' skills by base id (the
    // jobs' six and the classes' own), the rows, the order badge and button,
    // the tabs of the four fight modes (chosen, not chosen).
    for (int job = 1; job <= 3; ++job)
        for (int n = 1; n <= 6; ++n)
            r.push_back({fmt::format("res/skill/{}.png", job * 100 + n), 72, 72, Theme::Icon, Skill, {},
                         std::to_string(n)});
    for (int cls = 4; cls <= 9; ++cls)
        for (int n = 1; n <= 5; ++n)
            r.push_back({fmt::format("res/skill/{}.png", cls * 100 + n), 72, 72, Theme::Icon, Buff, {},
                         fmt::format("{}-{}", cls, n)});
    // Skill mastery: the runes by class 1 to 9 and grade (res/skill/1<class>0<grade>)
    // and the rune piece, the draw's headers and name plate, the fusion's
    // empty slot and turning sun, the grade buttons (chosen, not chosen).
    const char* runeClasses[] = {"W", "H", "M", "Bk", "Pa", "BM", "Ra", "Ar", "Co"};
    for (int cls = 1; cls <= 9; ++cls)
        for (int grade = 1; grade <= 5; ++grade)
            r.push_back({fmt::format("res/skill/1{}0{}.png", cls, grade), 100, 100, Theme::Icon, Skill, {},
                         fmt::format("{}{}", runeClasses[cls - 1], grade)});
    r.push_back({"res/skill/1001.png", 100, 100, Theme::Icon, Item, {}, "Pcs"});
    r.push_back({"res/ui/images/img_315.png", 300, 60, Theme::Banner, 1, {}, "Ten Runes"});
    r.push_back({"res/ui/images/img_316.png", 300, 60, Theme::Banner, 2, {}, "One Rune"});
    r.push_back({"res/ui/images/img_309.png", 190, 80, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_321.png", 100, 100, Theme::QualityFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_322.png", 220, 220, Theme::Shine, 0, {}, ""});
    r.push_back({"res/ui/button/btn_151.png", 100, 56, Theme::Tab, 1, {}, ""});
    r.push_back({"res/ui/button/btn_186.png", 100, 56, Theme::Tab, 0, {}, ""});
    r.push_back({"res/ui/images/img_skill_row.png", 580, 86, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_72.png", 44, 44, Theme::QualityFrame, 4, {}, ""});
    button(r, "res/ui/button/btn_117", 64, 56, kGreen);
    r.push_back({"res/ui/button/btn_105.png", 140, 56, Theme::Tab, 1, {}, ""});
    r.push_back({"res/ui/button/btn_106.png", 140, 56, Theme::Tab, 0, {}, ""});
    // The gear picker: its rows and header, the header's corner and the corners
    // of gear the player or a hero wears (the slot icons are the equipment
    // screen's slot titles).
    r.push_back({"res/ui/images/img_gear_row.png", 570, 150, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_146.png", 570, 150, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_65.png", 40, 40, Theme::Icon, Currency, {}, "\u2605"});
    r.push_back({"res/ui/images/img_351.png", 56, 56, Theme::Icon, Currency, {}, "P"});
    r.push_back({"res/ui/images/img_352.png", 56, 56, Theme::Icon, Skill, {}, "H"});
    // Gem icons by gem id: type (the attribute raised) x 100 + level.
    const char* gemMarks[] = {"S", "D", "I", "V"};
    for (int type = 1; type <= 4; ++type)
        for (int level = 1; level <= 15; ++level) {
            std::string icon = fmt::format("res/item/{}.png", type * 100 + level);
            r.push_back({icon, 64, 64, Theme::Icon, Item, {}, fmt::format("{}{}", gemMarks[type - 1], level)});
        }
    // The other items' icons by the item table's picture number (`imgs`).
    const std::tuple<int, IconKind, const char*> items[] = {
        {1, Currency, "G"},     {2, Currency, "\u25C6"}, {3, Item, "Ess"},      {4, Gear, "Art"},
        {5, Skill, "EXP"},      {6, Gear, "Gear"},       {7, Building, "Hon"},  {8, Building, "Rep"},
        {9, Skill, "Pcs"},      {10, Item, "Dust"},      {11, Currency, "BOSS"}, {12, Item, "Bag"},
        {13, Currency, "Bag+"}, {18, Building, "Smelt"}, {21, Gear, "Key"},     {22, Item, "Key"},
        {23, Currency, "Key"},  {31, Gear, "Chest"},     {32, Item, "Chest"},   {33, Currency, "Chest"},
        {41, Gear, "Drill"},    {42, Item, "Drill"},     {43, Currency, "Drill"}, {51, Buff, "Fire"},
        {52, Building, "Earth"}, {53, Skill, "Wind"},    {54, Item, "Water"},   {61, Skill, "Med"},
        {62, Item, "Med+"},     {63, Currency, "Med++"}, {71, Skill, "2xEXP"},  {72, Currency, "Gold"},
        {73, Buff, "Luck"},
    };
    for (const auto& [imgs, kind, mark] : items)
        r.push_back({fmt::format("res/item/{}.png", imgs), 64, 64, Theme::Icon, kind, {}, mark});
    // The socket dialog's marks of an open empty socket and of one not drilled
    // yet, and the gem upgrade's fortune bar.
    r.push_back({"res/ui/images/img_gem_open.png", 60, 60, Theme::Icon, Item, {}, "+"});
    r.push_back({"res/ui/images/img_gem_nosock.png", 60, 60, Theme::Icon, Gear, {}, "X"});
    r.push_back({"res/ui/images/img_luck_track.png", 420, 30, Theme::ProgressTrack, 0, {}, ""});
    r.push_back({"res/ui/images/img_luck_bar.png", 420, 30, Theme::ProgressFill, 1, {}, ""});
    // The item popup: the discount badges (8, 5 and 1 tenths) and the gold and gem price icons.
    const std::pair<int, const char*> badges[] = {{208, "-20%"}, {209, "-50%"}, {210, "-90%"}};
    for (const auto& [n, mark] : badges)
        r.push_back({fmt::format("res/ui/images/img_{}.png", n), 52, 52, Theme::Icon, Currency, {}, mark});
    r.push_back({"res/ui/icon/icon_01.png", 36, 36, Theme::Icon, Currency, {}, "G"});
    r.push_back({"res/ui/icon/icon_02.png", 36, 36, Theme::Icon, Currency, {}, "\u25C6"});
    // The shop: the money strip, the two tabs' banners, the tiles (plain and
    // VIP) and the VIP mark.
    r.push_back({"res/ui/images/img_shop_header.png", 560, 56, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_shop_daily.png", 560, 44, Theme::Banner, 1, {}, ""});
    r.push_back({"res/ui/images/img_shop_secret.png", 560, 44, Theme::Banner, 3, {}, ""});
    r.push_back({"res/ui/images/img_shop_tile.png", 180, 220, Theme::DarkFrame, 0, {}, ""});
    r.push_back({"res/ui/images/img_207.png", 180, 220, Theme::DarkFrame, 1, {}, ""});
    r.push_back({"res/ui/images/img_shop_vip.png", 52, 30, Theme::Icon, Currency, {}, "VIP"});
    // The guilds: the emblem of a guild in the list, the dark line of the
    // ranking (its first three lines are gold, magenta and light blue).
    r.push_back({"res/ui/images/img_club_icon.png", 76, 76, Theme::Icon, Building, {}, "\u2691"});
    r.push_back({"res/ui/images/img_club_rank_row.png", 560, 64, Theme::DarkFrame, 0, {}, ""});
    // The events board: the banners the stand-in server lists (by picture key)
    // and the update notice of a banner newer than the client.
    int bannerScene = 1;
    for (const char* key : {"10_32", "10_31", "10_13", "20_04", "09_01", "20_01", "20_02", "21_01"})
        r.push_back({fmt::format("res/ui/img_activity/images_{}.jpg", key), 520, 150, Theme::Backdrop, bannerScene++,
                     {}, ""});
    // The manor: the five buildings and the empty plot, the lock of a closed
    // building and the dark plate its level label sits on.
    const char* buildings[] = {"City", "Smithy", "Market", "Train", "Mine", ""};
    for (int b = 1; b <= 6; ++b)
        r.push_back({fmt::format("res/ui/manor/build_{}.png", b), 160, 160, Theme::Icon, Building, {}, buildings[b - 1]});
    r.push_back({"res/ui/manor/img_lock.png", 80, 80, Theme::Icon, Buff, {}, "LOCK"});
    r.push_back({"res/ui/manor/img_plate.png", 150, 36, Theme::DarkFrame, 0, {}, ""});
    // The damage numbers' bitmap fonts (glyph files beside the pages), a face
    // and colour each: hits and misses, critical hits, heals, mana.
    const char* digits = "0123456789+-";
    r.push_back({"res/ui/bmtfont.proj/battlered.png", 440, 42, Theme::BitmapFont, 1, {236, 64, 52}, "0123456789+-MIS"});
    r.push_back({"res/ui/bmtfont.proj/battleyellow.png", 480, 50, Theme::BitmapFont, 12, {255, 204, 40}, digits});
    r.push_back({"res/ui/bmtfont.proj/battlegreen.png", 380, 42, Theme::BitmapFont, 3, {84, 216, 84}, digits});
    r.push_back({"res/ui/bmtfont.proj/battleblue.png", 350, 40, Theme::BitmapFont, 0, {72, 164, 255}, digits});
    return r;
}

}  // namespace

const std::vector<ArtRow>& artTable() {
    static const std::vector<ArtRow> rows = build();
    return rows;
}

}  // namespace artgen
