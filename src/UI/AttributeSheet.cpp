/*
 * Computes the figures of an attribute sheet and turns them into coloured text runs. playerSheet
 * and heroSheet each fill a SheetFigures from the user record: an effective number and a shown
 * text for each prop in kSheetProps, plus the artifact and enchanting totals of the worn gear.
 * Page reads those figures together with the prop and skill tables and appends its runs in reading
 * order. The two stages meet in SheetFigures, so a new prop has to be entered there before Page
 * can print it; until then it prints as 0. showAttributePage puts the finished runs into a scroll
 * view.
 */
#include "src/UI/AttributeSheet.h"

#include <fmt/printf.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/Bonus.h"
#include "src/Model/Partner.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/User.h"

namespace game {

namespace {

// The props whose values the page prints or reads.
constexpr int kSheetProps[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 26, 27, 31};

constexpr engine::Color3B kHeadColour{0, 204, 255};
constexpr engine::Color3B kPowerColour{255, 153, 0};
constexpr engine::Color3B kLabelColour{173, 142, 185};
constexpr engine::Color3B kValueColour{0, 255, 0};
constexpr engine::Color3B kHeadingColour{255, 255, 255};
constexpr engine::Color3B kArtifactNameColour{255, 38, 38};
constexpr engine::Color3B kArtifactValueColour{108, 180, 120};
constexpr int kLine = 25;     // a prop's name and total
constexpr int kDetail = 20;   // bracketed effects and the element, enchanting and medal lines
constexpr int kHeading = 30;

// No figure of the page is NaN or infinite: such a value counts 0.
double finite(double v) { return std::isfinite(v) ? v : 0; }

// The number a prop's unsigned text holds ("12" -> 12, "1.5%" -> 1.5).
double shownNumber(const User& user, int prop, double value) {
    // The value goes through its display text and back, so a sum built on the result starts from
    // the figure the player sees, with whatever rounding that text has.
    std::string text = user.getPropStr3(prop, finite(value));
    if (!text.empty() && text.back() == '%') text.pop_back();
    return textNum(text);
}

// The gear records in the slots of `slots` (slot -> gear id) that the player record holds.
std::vector<const GearRecord*> wornGear(const User& user, const std::map<long long, long long>& slots) {
    // The pointers lead into user.userEquips, so they hold just as long as those records stay in
    // the map; the sheet functions use them at once and keep none.
    std::vector<const GearRecord*> out;
    for (const auto& [slot, eid] : slots) {
        // An id of 0 marks a slot with nothing in it. An id without a stored record is passed over
        // as well, so the result can be shorter than the slot list and may be empty.
        if (eid == 0) continue;
        auto it = user.userEquips.find(eid);
        if (it != user.userEquips.end()) out.push_back(&it->second);
    }
    return out;
}

// Builds one page from one set of figures. It keeps references to the user, the tables and the
// figures, so all three must outlive it, and it serves a single build, because build moves the
// collected runs out.
class Page {
public:
    Page(Client& client, const SheetFigures& f) : user_(client.user()), cfg_(client.configData()), f_(f) {}

    RichElements build() {
        // The same level is printed here and used in combat() for the percentages, which is why
        // the battle heading names it.
        const long long L = f_.level;
        add(fmt::sprintf("Lv.%d %s [%s]\n", L, f_.name, f_.className), kLine, kHeadColour);
        add(fmt::sprintf("Power: %d\n", whole(f_.power)), kLine, kPowerColour);
        label("Attributes: Total Attributes [Effective]\n");
        spacer();
        heading("Basic Attributes:\n");
        attributes();
        for (int p : {26, 27}) namedTotal(p);
        spacer();
        heading("Battle Attributes:");
        label("[ Against Lv.");
        value(std::to_string(L));
        label("Enemies ]\n");
        for (int p : {10, 11}) namedTotal(p);
        combat();
        artifacts();
        // A hero's figures leave ownSections false, so the element and medal parts drop out while
        // enchanting, which lies between them, is printed for both kinds of sheet.
        if (f_.ownSections) elements();
        enchanting();
        if (f_.ownSections) medal();
        return std::move(runs_);
    }

private:
    // A prop without an entry counts 0, and so does one that is NaN or infinite, so the formulas
    // below start from finite numbers.
    double V(int p) const {
        auto it = f_.effective.find(p);
        return it == f_.effective.end() ? 0 : finite(it->second);
    }
    std::string S(int p) const {
        auto it = f_.shown.find(p);
        return it == f_.shown.end() ? "0" : it->second;
    }
    std::string P2(int p, double x) const { return user_.getPropStr2(p, finite(x)); }
    // Takes a share, not a percentage: 0.25 prints as "25.0%". A share that became infinite or NaN
    // through a zero divisor prints as "0.0%".
    static std::string pct(double x) { return fmt::sprintf("%0.1f%%", 100 * finite(x)); }
    std::string propName(int p) const {
        const PropRow* row = findRow(cfg_.cfg_equip_prop, p);
        return row ? row->name : "";
    }

    void add(std::string text, int size, engine::Color3B colour) { runs_.push_back(RTE(std::move(text), size, colour)); }
    void label(std::string text, int size = kLine) { add(std::move(text), size, kLabelColour); }
    void value(std::string text, int size = kLine) { add(std::move(text), size, kValueColour); }
    void detail(std::string l, std::string v) {
        label(std::move(l), kDetail);
        value(std::move(v), kDetail);
    }
    void heading(std::string text) { add(std::move(text), kHeading, kHeadingColour); }
    void spacer() { runs_.push_back(onDarkGround(RTE(" \n"))); }

    void namedTotal(int p) {
        label(propName(p) + ": ");
        value(S(p) + "\n");
    }

    // The Min DMG and Max DMG runs, in the bracket of the main attribute only.
    void damage(int p) {
        // With a main attribute of 2 and V(2) = 300, the DEX bracket gets a minimum of 150 and a
        // maximum of 300, and the STR and INT brackets get neither.
        if (f_.mainAttr != p) return;
        detail(" Min DMG", P2(p, 0.5 * V(p)));
        detail(" Max DMG", P2(p, V(p)));
    }

    void attributes() {
        label("STR: ");
        value(S(1));
        // The text is kept because HIT is worked out from it rather than from V(1), so the two
        // figures in the bracket agree after rounding. A text of "50" gives a HIT of 30.
        const std::string resis = P2(1, V(1));
        detail(" [ PH.RESIS ", resis);
        detail(" HIT", numText(textNum(resis) * 0.6));
        damage(1);
        label(" ]\n", kDetail);

        label("DEX: ");
        value(S(2));
        // The whole of DEX counts towards CRI and a fifth of it towards Dodge: 50 DEX yields 50
        // and 10.
        detail(" [ CRI ", P2(2, V(2)));
        detail("Dodge", P2(2, 0.2 * V(2)));
        damage(2);
        label(" ]\n", kDetail);

        label("INT: ");
        value(S(3));
        detail(" [ Magic RESIS", P2(3, V(3)));
        // A negative INT regenerates nothing.
        detail("Regeneration/turn", P2(3, V(3) > 0 ? std::sqrt(V(3)) : 0));
        label("MP", kDetail);
        damage(3);
        label(" ]\n", kDetail);

        label("STA: ");
        value(S(4));
        // Each point of STA is worth 10 HP and 1 TEN, so 30 STA shows 300 and 30. There is no
        // damage call here, since STA is not one of the main attributes 1 to 3.
        detail(" [ HP", P2(4, 10 * V(4)));
        detail("TEN", P2(4, V(4)));
        label(" ]\n", kDetail);
    }

    void combat() {
        // Shares have the form x / (k + x), which nears 1 as x grows but does not reach it. The
        // constant k rises with the level, so the same value is worth less against stronger
        // enemies. At level 10 rating is 3 * 10 * 11 + 50 = 380 and resisting is 1100, so 380 ARM
        // gives 50.0% and 1100 PH.RESIS also gives 50.0%.
        const double L = static_cast<double>(f_.level);
        const double rating = 3 * L * (L + 1) + 50;
        const double resisting = 100 * (L + 1);
        auto decreases = [this](const char* name, int p, double share, const char* what) {
            label(name);
            value(S(p));
            detail(" [ Decreases ", pct(share));
            label(what, kDetail);
            label(" ]\n", kDetail);
        };
        decreases("ARM: ", 5, V(5) / (rating + V(5)), "Incoming Damage");
        decreases("PH.RESIS: ", 31, V(31) / (resisting + V(31)), "Incoming Physical Damage");
        decreases("Magic RESIS: ", 6, V(6) / (resisting + V(6)), "Incoming Magic Damage");

        // Damage skills get half the chance of a normal attack. At level 10, a V(12) of 380 gives
        // 50.0% and 25.0%.
        const double c = V(12) / (rating + V(12));
        label("CRI: ");
        value(S(12));
        detail(" [ Normal Attack ", pct(c));
        detail("/Damage Skills", pct(c / 2));
        // Prop 13 is held in hundredths of a percent on top of a base of 180%: a value of 2000
        // adds 20 and prints "200.0%". It is already in percent, so it must not go through pct,
        // which would multiply by 100 again.
        detail(" chance to cause ", fmt::sprintf("%0.1f%%", finite(180 + V(13) * 0.01)));
        label(" DMG ]\n", kDetail);

        auto plain = [this](const char* name, int p, const char* effect) {
            label(name);
            value(S(p));
            label(effect, kDetail);
        };
        plain("HIT: ", 7, " [ Increases Attack Accuracy ]\n");
        plain("EVA: ", 8, " [ Increases Evasion to Normal Attacks ]\n");
        plain("TEN: ", 9, " [ Decreases Chance of Taking CRI Strike ]\n");
    }

    void artifacts() {
        spacer();
        heading("Artifact Attributes:\n");
        for (const auto& [p, total] : f_.artifacts) {
            const double v = finite(total);
            add(propName(p) + f_.artifactSeparator, kLine, kArtifactNameColour);
            std::string text = user_.getPropStr3(p, v);
            // Three props also say how much of a defence they ignore, on the curve v / (v + 100):
            // 25 gives 20.0% and 100 gives 50.0%. The share is worked out for each prop but used
            // for 46, 47 and 49 alone.
            const double ignored = v / (v + 100);
            if (p == 46) text += " (Ignore " + pct(ignored) + "PH.RESIS)";
            if (p == 47) text += " (Ignore " + pct(ignored) + "Magic RESIS)";
            if (p == 49) text += " (Ignore " + pct(ignored) + " Armor)";
            add(text + "\n", kLine, kArtifactValueColour);
        }
    }

    void elements() {
        // The level decides on the heading alone. The lines below depend on the element levels,
        // whatever the player's level is.
        if (f_.level >= 20) {
            spacer();
            heading("Element: \n");
        }
        for (const auto& [element, n] : f_.elementLevels) {
            // Elements outside 1 to 4 are dropped here, which is what lets the default case below
            // stand for element 4.
            if (n == 0 || element < 1 || element > 4) continue;
            // Element and level share one key, with the level in the last four digits: element 2
            // at level 7 looks up 20007.
            const long long key = element * 10000 + n;
            // The percentages below are stored in hundredths, so a value of 1500 prints as 15%.
            // The damage and armor figures are flat amounts and are not divided.
            auto sv = [&](int p) { return finite(elementSvalue(cfg_, key, p)); };
            auto d = [](double v) { return whole(v); };
            std::string extra;
            switch (element) {
                case 1:
                    detail("Fire Lv.", fmt::sprintf("%d", n));
                    label(": ", kDetail);
                    detail("Min DMG", fmt::sprintf("+%d", d(sv(10))));
                    detail("Max DMG", fmt::sprintf("+%d", d(sv(11))));
                    extra = fmt::sprintf("Attacks ignore armor +%d%% ", d(sv(16) / 100));
                    break;
                case 2:
                    detail("Earth Lv.", fmt::sprintf("%d", n));
                    label(": ", kDetail);
                    detail("Armor", fmt::sprintf("+%d", d(sv(5))));
                    extra = fmt::sprintf("%d%% chance to stun the attacker when takes damage.", d(sv(50) / 100));
                    break;
                case 3:
                    detail("Wind Lv.", fmt::sprintf("%d", n));
                    label(": ", kDetail);
                    detail("Extra ", fmt::sprintf("%d%%", d(sv(36) / 100)));
                    detail("Dodge rate, Magic RESIS ", fmt::sprintf("+%d%%", d(sv(34) / 100)));
                    extra = fmt::sprintf("+%d%% chance to ignore debuff.", d(sv(21) / 100));
                    break;
                default:
                    detail("Water Lv.", fmt::sprintf("%d", n));
                    label(": ", kDetail);
                    detail("HP", fmt::sprintf("+%d%%", d(sv(39) / 100)));
                    extra = fmt::sprintf("Odds and effects of debuffs initiated by skills + %d%%", d(sv(51) / 100));
                    break;
            }
            // The extra effect is put together at each level but shown from element level 5 on.
            if (n >= 5) {
                label("（", kDetail);
                value(extra, kDetail);
                label("）", kDetail);
            }
            label(" \n", kDetail);
        }
    }

    void enchanting() {
        spacer();
        heading("Current Enchanting: \n");
        for (const auto& [p, total] : f_.enchants) {
            detail(propName(p), fmt::sprintf("+%d%%", whole(total)));
            label(" \n", kDetail);
        }
    }

    void medal() {
        spacer();
        heading("Medal Effect: \n");
        for (long long sid : f_.medalSkills) {
            const SkillRow* skill = findRow(cfg_.cfg_skill, sid);
            // A skill id without a row in the table gives no line, and the remaining medals still
            // print.
            if (!skill) continue;
            auto [p, v] = propAndValue(skill->seniorvalue);
            // The skill's value is in hundredths of a percent, and the factor is applied before
            // the division: 500 with a factor of 2 shows "+10%", with a factor of 1 "+5%".
            const double shown = static_cast<double>(whole(v)) * f_.medalFactor / 100;
            detail(propName(p), fmt::sprintf("+%d%%", whole(shown)));
            label(" \n", kDetail);
        }
    }

    const User& user_;
    const LoadedTables& cfg_;
    const SheetFigures& f_;
    RichElements runs_;
};

}  // namespace

SheetFigures playerSheet(Client& client) {
    const User& u = client.user();
    SheetFigures f;
    f.level = u.ulv;
    f.name = u.uname;
    f.className = u.getJobName(u.ujob);
    f.power = u.zhanli;
    f.mainAttr = u.ujob;

    // The second list is the first one without userProps, the third member names the boosters. The
    // tables are held by address, so they are read as they stand during this call.
    const StatTables tables{
        {&u.userProps, &u.userEquipProps, &u.userEleProps, &u.userSkillProps, &u.userSeniorProps, &u.userManorProps},
        {&u.userEquipProps, &u.userEleProps, &u.userSkillProps, &u.userSeniorProps, &u.userManorProps},
        &statBoosters()};
    for (int p : kSheetProps) {
        f.effective[p] = tables.effective(p);
        const double raw = tables.raw(p);
        auto boost = tables.boost(p);
        // A boosted prop is multiplied from its shown number and printed as a bare whole number: a
        // text of "120" with a boost of 1.5 becomes "180". Without a booster the formatted text is
        // used as it is, including a percent sign if it has one.
        f.shown[p] = boost ? std::to_string(whole(shownNumber(u, p, raw) * *boost)) : u.getPropStr3(p, finite(raw));
    }

    const auto worn = wornGear(u, u.userEquip);
    f.artifacts = artifactTotals(worn, true);
    f.enchants = enchantTotals(client.configData(), worn);
    f.ownSections = true;
    f.elementLevels = u.elementLevel;
    f.medalSkills = u.userSeniorSkill;
    // Five senior stars double the medal effects; with any other number they count once.
    f.medalFactor = u.seniorstar == 5 ? 2 : 1;
    return f;
}

// Works from the hero's own records at the player's level. The order matters: the base of
// attributes 1 to 4 is set first, their totals are taken next, the derived props are then added to
// the base, and the figures are read last. ownSections keeps its default of false.
SheetFigures heroSheet(Client& client, const PartnerRecord& hero) {
    const User& u = client.user();
    const double L = static_cast<double>(u.ulv);
    SheetFigures f;
    f.level = u.ulv;
    f.name = hero.name;
    f.className = u.getJobName(hero.mainp, 2);
    f.power = hero.zhanli;
    f.mainAttr = hero.mainp;
    f.artifactSeparator = "：";

    PropsTable B;
    // Growth is per player level. A base of 10, a growth of 2 and an old addition of 5 give 10 + 2
    // * 30 + 5 = 75 at level 30.
    for (int k = 1; k <= 4; ++k)
        B[k] = propValue(hero.baseProps, k) + propValue(hero.upProps, k) * L +
               static_cast<double>(whole(propValue(hero.oldProps, k)));
    // B is captured by reference, so a call made after the derived props have been added sees
    // them, while one made before does not.
    auto R = [&](int p) { return propValue(B, p) + static_cast<double>(whole(propValue(hero.equipProps, p))); };
    auto boost = [&](int p) -> std::optional<double> {
        auto it = heroBoosters().find(p);
        if (it == heroBoosters().end()) return std::nullopt;
        // The boosting prop is in ten-thousandths: 1500 gives a factor of 1.15, and 0 leaves the
        // value unchanged. A prop not listed in heroBoosters yields no factor, which the callers
        // below tell apart from a factor of 1.
        return 1 + propValue(hero.equipProps, it->second) / 10000;
    };
    const Growths& z = hero.oldzhuanjingProps;
    // The addition of special cultivation, from the attribute values A of the same kind.
    auto G = [&](int p, const std::function<double(int)>& A) -> double {
        // Each prop here draws on one attribute and one factor. With DEX at 200 and z[1] at 0.1,
        // prop 12 gains 1.5 * 200 * 0.1 = 30. Prop 27 follows the level instead: at level 50 and
        // z[4] at 0.2 it gains 20 * 50 * 0.2 = 200.
        switch (p) {
            case 31:
                return A(1) * z[0];
            case 12:
                return 1.5 * A(2) * z[1];
            case 6:
                return A(3) * z[2];
            case 26:
                return 10 * A(4) * z[3];
            case 27:
                return 20 * L * z[4];
            default:
                return 0;
        }
    };
    // G may call V again for an attribute, which is why V is a std::function that can refer to
    // itself. The recursion ends after one step, because G gives 0 for props 1 to 4. The boost is
    // applied to base, gear and special addition together.
    std::function<double(int)> V = [&](int p) {
        const double v = R(p) + G(p, V);
        auto b = boost(p);
        return b ? static_cast<double>(whole(v * *b)) : v;
    };
    // The same calculation from the shown numbers. It passes itself to G, so the attributes behind
    // a special addition are the shown ones too.
    std::function<double(int)> Snum = [&](int p) {
        const double v = shownNumber(u, p, R(p)) + G(p, Snum);
        auto b = boost(p);
        return b ? static_cast<double>(whole(v * *b)) : v;
    };

    // The derived props follow the shown attribute totals; the attributes keep their base.
    PropsTable totals;
    // This has to run while B holds the four attributes alone, since the derived props are
    // computed from these totals.
    for (int k = 1; k <= 4; ++k) totals[k] = Snum(k);
    // A main attribute outside 1 to 3 is passed as 0.
    addSecondProps(totals, hero.mainp >= 1 && hero.mainp <= 3 ? static_cast<int>(hero.mainp) : 0, u.ulv);
    // Props 1 to 4 are left out, because their totals already contain B and adding them would
    // count the base twice.
    for (int p : {5, 6, 7, 8, 9, 10, 11, 12, 26, 27, 31, 46, 47}) B[p] += propValue(totals, p);

    for (int p : kSheetProps) {
        f.effective[p] = V(p);
        if (boost(p))
            f.shown[p] = std::to_string(whole(Snum(p)));
        else if (p == 27)  // a special addition without booster keeps its fraction
            f.shown[p] = numText(finite(Snum(p)));
        else
            f.shown[p] = u.getPropStr3(p, finite(R(p)));
    }

    // A hero that has worn nothing may have no entry at all, which gives an empty gear list rather
    // than an error.
    auto slots = u.userPartnerEquip.find(hero.partnerid);
    const auto worn = slots == u.userPartnerEquip.end() ? std::vector<const GearRecord*>{} : wornGear(u, slots->second);
    f.artifacts = artifactTotals(worn, false);
    f.enchants = enchantTotals(client.configData(), worn);
    return f;
}

RichElements attributePage(Client& client, const SheetFigures& f) { return Page(client, f).build(); }

// The runs go in before the fit, so that it works on the full text, and the jump comes last, when
// the view has its final size.
std::shared_ptr<engine::ui::RichText> showAttributePage(Client& client, engine::ui::ScrollView& view,
                                                        const SheetFigures& f) {
    auto report = newInfoReport(view);
    for (const auto& run : attributePage(client, f)) report->pushBackElement(run);
    fitInfoReport(view, *report);
    view.jumpToTop();
    return report;
}

}  // namespace game
