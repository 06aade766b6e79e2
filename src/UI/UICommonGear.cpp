// The gear tooltip and the suit pieces, and the profile a player's head opens.
#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/UI/Dialog/PvpDetail.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// Pairs a slot id, matched against a gear's etype, with the piece's name. The order of the table
// is also its layout: the tooltip prints two pieces to a line and ends the line after each odd
// index, so eight entries fill four lines.
struct SuitPiece {
    long long slot;
    const char* name;
};
// In the order the tooltip lists them.
constexpr std::array<SuitPiece, 8> kSuitPieces = {{{6, "Belt"},
                                                   {14, "Ring"},
                                                   {10, "Gloves"},
                                                   {12, "Amulet"},
                                                   {3, "Helm"},
                                                   {8, "Boots"},
                                                   {7, "Leggings"},
                                                   {5, "Chest"}}};

// A set bonus: a skill of the class (a row of the static skill table) and
// what the bonus does to it.
struct SuitBonus {
    // Key into cfg_skill. The bonus sentence takes the skill's name from that row, so a renamed
    // skill needs no change here; `effect` is the rest of the sentence, joined after a space.
    long long skill;
    const char* effect;
};
// One advanced class's suit. The position in `bonus` carries the meaning: index 0, 1 and 2 stand
// for 3, 5 and 8 pieces, and suitBonus picks by that position.
struct Suit {
    long long cls;
    const char* name;
    SuitBonus bonus[3];  // 3, 5 and 8 pieces
};
// Each class's skills are its job's (sid / 100 is the job) and its own (sid / 100 is the class).
constexpr std::array<Suit, 6> kSuits = {{
    {4,
     "Massacre",
     {{104, "strikes one more enemy."},
      {402, "restores 5% of the damage dealt as HP."},
      {401, "lasts 2 turns longer and raises the damage by 30%."}}},
    {5,
     "Judgment",
     {{102, "deals 15% more damage."},
      {501, "absorbs 20% more damage."},
      {105, "stuns the attacker for 1 turn and heals the Paladin by 10% of max HP."}}},
    {6,
     "Command",
     {{601, "calls the beast 1 turn sooner."},
      {202, "poisons for 20% more damage."},
      {204, "freezes every enemy and makes each skip its next attack."}}},
    {7,
     "Nomad",
     {{203, "fires one more arrow."},
      {205, "lasts 1 more turn."},
      {701, "always hits critically and ignores 30% of the target's defense."}}},
    {8,
     "Secret",
     {{301, "costs 20% less MP."},
      {303, "turns 10% more damage into MP loss."},
      {801, "grants one more action and restores 15% of max MP."}}},
    {9,
     "Trick",
     {{302, "freezes for 1 more turn."},
      {901, "makes one more copy."},
      {305, "deals 40% more damage and silences its targets for 1 turn."}}},
}};

// Returns a pointer into the constant table, valid for the whole run. Classes outside 4 to 9 give
// nullptr, so callers must test it before reading.
const Suit* suitOf(long long cls) {
    for (const auto& s : kSuits)
        if (s.cls == cls) return &s;
    return nullptr;
}

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kGrey{128, 128, 128};
constexpr engine::Color3B kJob{255, 255, 0};
constexpr engine::Color3B kInitial{0, 204, 255};
constexpr engine::Color3B kAdditional{255, 0, 255};
constexpr engine::Color3B kGem{245, 3, 247};
// showEquipDetails finds the previous tooltip by this tag and the next one and removes it, so no
// other child of the panel may use either.
constexpr int kTextTag = 8801;  // the tooltip text a panel holds
constexpr int kGemRowTag = 8802;
// Space between the text's bottom and the row's top. Together with the row height it adds 67 to
// the returned height.
constexpr float kGemRowGap = 13;
constexpr float kGemRowHeight = 54;
// Distance between the left edges of neighbouring sockets: the third one starts at x = 146.
constexpr float kGemSpacing = 73;

}  // namespace

std::string UICommon::suitName(long long cls) {
    const Suit* s = suitOf(cls);
    return s ? s->name : "";
}

std::string UICommon::suitPieceName(long long slot) {
    for (const auto& p : kSuitPieces)
        if (p.slot == slot) return p.name;
    return "";
}

// Picks the highest bonus that `pieces` reaches: 8 or more the third, 5 to 7 the second, anything
// lower the first, even below 3. Whether the bonus is active is for the caller to judge. An
// unknown class gives an empty string, a skill without a row reads "Unknown Skill".
std::string UICommon::suitBonus(const ConfigData& cfg, long long cls, int pieces) {
    const Suit* s = suitOf(cls);
    if (!s) return "";
    const SuitBonus& b = pieces >= 8 ? s->bonus[2] : pieces >= 5 ? s->bonus[1] : s->bonus[0];
    const SkillRow* skill = findRow(cfg.cfg_skill, b.skill);
    return (skill ? skill->sname : std::string("Unknown Skill")) + " " + b.effect;
}

void UICommon::openProfile(long long uid, const engine::NodePtr& parent) {
    if (uid < 10000)
        client_.messageManager().show("NPC here. Please do not click on me.");
    else if (parent)
        client_.dialogManager().showSubDialog<PvpDetail>(parent, uid);
    else
        client_.dialogManager().showDialog<PvpDetail>(uid);
}

// Both modes pass their candidates through `take`, which filters and counts. The result holds
// copies of the records, so it stays valid after `gear` changes.
UICommon::EquipSuits UICommon::getEquipSuits(const std::map<long long, GearRecord>& gear, int mode) {
    EquipSuits out;
    auto take = [&out](const GearRecord& g) {
        if (g.issuit != 1 || g.euser != 1) return;
        // A slot already taken is neither replaced nor counted again, which keeps `num` equal to
        // the number of distinct slots.
        if (out.pieces.emplace(g.etype, g).second) ++out.num;
    };
    // Here the keys are slot ids, so the eight suit slots are looked up directly. In the other
    // mode the keys say nothing about the slot, so every record is scanned and, for two pieces of
    // one slot, the lower key wins.
    if (mode == 2) {
        for (const auto& p : kSuitPieces)
            if (auto it = gear.find(p.slot); it != gear.end()) take(it->second);
    } else {
        for (const auto& [id, g] : gear) take(g);
    }
    return out;
}

// User, config and gear are held by reference and `other` by pointer, so all must outlive the
// tooltip. The class comes from the gear when it names one, otherwise from the user. suitFactor_
// reads suit_, which must therefore stay declared before it. A suit piece's factor of 1.2 is
// passed on to the property calculations.
GearTooltip::GearTooltip(const User& user, const ConfigData& cfg, const GearRecord& gear, Options options)
    : user_(user),
      cfg_(cfg),
      gear_(gear),
      options_(options),
      suit_(User::isSuitEquip(gear)),
      cls_(gear.senior != 0 ? gear.senior : user.senior),
      suitFactor_(suit_ ? 1.2 : 1) {}

std::vector<RunSpec> GearTooltip::runs() const {
    std::vector<RunSpec> out;
    // The order of this list is the order on screen. A section that does not apply returns no runs
    // and leaves no gap.
    for (auto section : {&GearTooltip::head, &GearTooltip::mainProp, &GearTooltip::secondaryProps,
                         &GearTooltip::artifact, &GearTooltip::enchantment, &GearTooltip::suit, &GearTooltip::gems}) {
        auto part = (this->*section)();
        out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return out;
}

std::vector<RunSpec> GearTooltip::head() const {
    const GearRecord& g = gear_;
    const std::string name = suit_ ? UICommon::suitName(cls_) + UICommon::suitPieceName(g.etype) : "";
    std::vector<RunSpec> out{{user_.getEquipName(g, name) + "\n", 30, User::starToColor(g.star, suit_ ? 1 : 0)}};
    if (g.ejob != 0) out.push_back({fmt::format("{} only.\n", user_.getJobName(g.ejob, 2)), 25, kJob});
    if (g.uplv >= 25) out.push_back({"Cannot enhance further!\n", 25, kRed});
    out.push_back({fmt::format("Initial Score: {}\n", whole(g.oldscore)), 25, kInitial});
    // The line appears only for a non-zero difference between the current and the initial score; a
    // negative one is shown too.
    if (const long long extra = whole(g.score - g.oldscore); extra != 0)
        out.push_back({fmt::format("Addtional Score: {}\n", extra), 25, kAdditional});
    return out;
}

std::vector<RunSpec> GearTooltip::mainProp() const {
    const GearRecord& g = gear_;
    // The factor is worked out once, from the first property, and applied to both ends of a damage
    // range.
    const double factor = User::propFactor(g.pstrmelt, g.p1);
    auto real = [&](double base) { return User::getRealPvalue(base, g.star, g.uplv, factor, suitFactor_); };
    // Properties 10 and 11 together form one range line. In every other case only p1 is shown and
    // p2 is ignored.
    if (g.p1 == 10 && g.p2 == 11)
        return {{fmt::sprintf("DMG: %d - %d", whole(real(g.p1value)), whole(real(g.p2value))) + "\n", 25, kWhite}};
    return {{user_.getPropStr(g.p1, real(g.p1value)) + "\n", 25, kWhite}};
}

// Without splitGems the whole table becomes one run. With it there is one run for each of
// attributes 1 to 4, and the loop looks for the gem that belongs to each.
std::vector<RunSpec> GearTooltip::secondaryProps() const {
    const GearRecord& g = gear_;
    if (g.pstr.empty()) return {};
    const engine::Color3B colour = User::starToColor(g.star);
    if (!options_.splitGems) return {{user_.itemPropTableToText2(g.ptable, g.pstrmelt, suitFactor_), 20, colour}};
    std::vector<RunSpec> out;
    const auto gems = splitText(g.gemstr, ',');
    for (int attr = 1; attr <= 4; ++attr) {
        const GemRow* gem = nullptr;
        // Bounded by the socket count and by the ids listed, so ids beyond the last socket are
        // ignored and a short list is not overrun.
        for (long long i = 0; i < g.sock && static_cast<std::size_t>(i) < gems.size(); ++i) {
            const long long id = jint(json(gems[static_cast<std::size_t>(i)]));
            // The hundreds of a gem id give its attribute: 203 / 100 is 2. An id without a config
            // row leaves `gem` null and the search goes on; the first gem found ends it.
            if (id / 100 == attr) gem = findRow(cfg_.cfg_gem, id);
            if (gem) break;
        }
        auto value = g.ptable.find(attr);
        if (gem) {
            // The gem's value is taken out of the attribute's total and shown in brackets instead:
            // a total of 50 with a gem of 20 gives a base of 30 and "+20".
            const double base = (value == g.ptable.end() ? 0 : value->second) - gem->value;
            out.push_back({user_.getPropStr(attr, base, g.pstrmelt, suitFactor_) + " [" + gem->name + " +" +
                               numText(gem->value) + "]\n",
                           20, colour});
        } else if (value != g.ptable.end()) {
            out.push_back({user_.getPropStr(attr, value->second, g.pstrmelt, suitFactor_) + "\n", 20, colour});
        } else {
            // A blank line keeps each attribute in its fixed place when it has neither a value nor
            // a gem.
            out.push_back({"\n", 20, colour});
        }
    }
    return out;
}

std::vector<RunSpec> GearTooltip::artifact() const {
    const GearRecord& g = gear_;
    if (g.advp == 0) return {};
    std::vector<long long> props{g.advp};
    // A double artifact packs two property ids into one number: 5007 gives 7 and then 5.
    if (User::isAdv2Equip(g)) props = {g.advp % 1000, g.advp / 1000};
    // The gain of a property per tier; a property without a row counts as 0. Values below are this
    // step times a tier, so a step of 2 at tier 3 shows 6.
    auto step = [this](long long prop) {
        const PropRow* row = findRow(cfg_.cfg_equip_prop, prop);
        return row ? row->nvalue : 0.0;
    };
    std::vector<RunSpec> out;
    if (!suit_) out.push_back({fmt::format("T{} Artifact: \n", g.advlv), 20, kRed});
    for (long long prop : props) out.push_back({user_.getPropStr(prop, step(prop) * g.advlv) + "\n", 20, kRed});
    if (!options_.lowest || suit_) return out;
    // The bonus of an outfit enhanced to at least L, up to the artifact's tier T.
    const long long L = *options_.lowest, T = g.advlv;
    for (long long prop : props) {
        if (L > 0) {
            // The bonus stops growing at the artifact's tier. With L = 2 and T = 5, level 2 is
            // shown as active and level 3 as next; with L = 7 and T = 5, level 5 is active and the
            // top tier line follows. With L = 0 only the grey line for level 1 appears.
            const long long on = std::min(L, T);
            out.push_back(
                {fmt::format("{} [All gears equipped + {}  Activated]\n", user_.getPropStr(prop, step(prop) * on), on),
                 20, kGreen});
        }
        if (L < T)
            out.push_back({fmt::format("{} [All gears equipped + {} to activate]\n",
                                       user_.getPropStr(prop, step(prop) * (L + 1)), L + 1),
                           20, kGrey});
        if (T <= L) out.push_back({"Top Tier Already\n", 20, kGrey});
    }
    return out;
}

std::vector<RunSpec> GearTooltip::enchantment() const {
    const GearRecord& g = gear_;
    const EnchantRow* enchant = nullptr;
    // An enchantment of level 0 or below, property 16, and a slot or property without a config row
    // all end in the "None" line.
    if (g.enclv > 0 && g.encp != 16)
        if (auto slot = cfg_.cfg_enchant.find(g.etype); slot != cfg_.cfg_enchant.end())
            enchant = findRow(slot->second, g.encp);
    if (!enchant) return {{"Current Enchanting: None\n", 20, kGreen}};
    static constexpr engine::Color3B kByLevel[] = {UICommon::GreenE, UICommon::BlueE, UICommon::PurpleE,
                                                   UICommon::OrangeE};
    // A level beyond the row's values reads 0.
    const auto level = static_cast<std::size_t>(g.enclv);
    // The level is at least 1 here, so `level - 1` cannot wrap. The table holds hundredths of a
    // percent: 500 prints as "+5%".
    const double value = level <= enchant->lvArr.size() ? enchant->lvArr[level - 1] / 100 : 0;
    // Levels above 4 keep the colour of level 4.
    return {{fmt::sprintf("Current Enchanting: %s+%d%%\n", enchant->des, whole(value)), 20,
             kByLevel[std::clamp<long long>(g.enclv, 1, 4) - 1]}};
}

std::vector<RunSpec> GearTooltip::suit() const {
    if (options_.showSuit != 1 || !suit_) return {};
    // Needs both a class on the gear and the other player's outfit; if either is absent, the
    // pieces are counted from the user's own gear.
    const bool theirs = gear_.senior != 0 && options_.other;
    const UICommon::EquipSuits worn =
        theirs ? UICommon::getEquipSuits(*options_.other, 2) : UICommon::getEquipSuits(user_.userEquips, 1);
    const std::string sname = UICommon::suitName(cls_);
    std::vector<RunSpec> out{{fmt::format("{} Suit({}/8):\n", sname, worn.num), 20, kRed}};
    for (std::size_t i = 0; i < kSuitPieces.size(); ++i) {
        const bool has = worn.pieces.count(kSuitPieces[i].slot) > 0;
        out.push_back({sname + kSuitPieces[i].name + (i % 2 == 0 ? "        " : "\n"), 18,
                       has ? UICommon::RedE : UICommon::WhiteE});
    }
    // Bonuses light up cumulatively: with 5 pieces worn, the lines for 3 and 5 are red and the one
    // for 8 stays grey.
    for (int n : {3, 5, 8})
        out.push_back({fmt::format("{}-piece：{}\n", n, UICommon::suitBonus(cfg_, cls_, n)), 20,
                       worn.num >= n ? UICommon::RedE : UICommon::WhiteE});
    return out;
}

// The result has exactly one entry per socket, in socket order: three sockets with two ids listed
// give those two ids and a 0.
std::vector<long long> GearTooltip::sockets() const {
    if (!options_.showGems || gear_.sock <= 0) return {};
    const auto gems = splitText(gear_.gemstr, ',');
    std::vector<long long> out;
    for (long long i = 0; i < gear_.sock; ++i) {
        const auto at = static_cast<std::size_t>(i);
        out.push_back(at < gems.size() ? jint(json(gems[at])) : 0);
    }
    return out;
}

// Works from sockets(), so showGems governs these lines and the icon row alike. Empty sockets and
// ids without a config row get no line, though they keep their place in the row.
std::vector<RunSpec> GearTooltip::gems() const {
    std::vector<RunSpec> out;
    for (long long id : sockets()) {
        if (id <= 0) continue;
        if (const GemRow* gem = findRow(cfg_.cfg_gem, id))
            out.push_back({gem->name + " " + user_.getPropStr(gem->type, gem->value) + "\n", 20, kGem});
    }
    return out;
}

engine::Size UICommon::showEquipDetails(const engine::NodePtr& panel, const GearRecord& gear,
                                        std::optional<long long> lowest, bool showGems, bool splitGems, int showSuit,
                                        const std::map<long long, GearRecord>* other) {
    if (!panel) return {};
    if (auto old = panel->getChildByTag(kTextTag)) old->removeFromParent(true);
    // Removed even when the new gear shows no sockets; otherwise the previous gear's row would
    // remain under the new text.
    if (auto old = panel->getChildByTag(kGemRowTag)) old->removeFromParent(true);
    const GearTooltip tooltip(
        client_.user(), client_.configData(), gear,
        {.lowest = lowest, .showGems = showGems, .splitGems = splitGems, .showSuit = showSuit, .other = other});
    RichElements runs;
    for (const RunSpec& r : tooltip.runs()) runs.push_back(RTE(r.text, r.size, r.color));
    auto text = createRichText(panel, runs);
    text->setTag(kTextTag);
    text->setLocalZOrder(10);
    // Lays the text out now, because the size read next places the socket row and is returned to
    // the caller.
    text->formatText();
    engine::Size size = text->getContentSize();
    const std::vector<long long> sockets = tooltip.sockets();
    if (sockets.empty()) return size;

    // The socket row, below the text.
    auto row = std::make_shared<engine::Node>();
    row->setTag(kGemRowTag);
    // Positions count upwards from the panel's bottom while the text hangs from its top. With a
    // panel 600 high and text 300 high, the row's top is at 287 and its origin at 233.
    const float top = panel->getContentSize().height - size.height - kGemRowGap;
    row->setPosition(0, top - kGemRowHeight);
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        auto frame = engine::ui::ImageView::create();
        loadExternalTexture(frame, sockets[i] > 0 ? "res/ui/images/img_39.png" : "res/ui/images/img_36.png");
        frame->setScale(0.5f);
        // Anchored at the lower left, so the spacing measures from left edge to left edge.
        frame->setAnchorPoint({0, 0});
        frame->setPosition(static_cast<float>(i) * kGemSpacing, 0);
        if (sockets[i] > 0) {
            auto icon = engine::ui::ImageView::create();
            loadExternalTexture(icon, fmt::format("res/item/{}.png", sockets[i]));
            // Read after the frame's texture is loaded. This is the unscaled size, which is right
            // for a child: the icon is placed in the frame's own coordinates and shrinks with it.
            engine::Size f = frame->getContentSize();
            icon->setPosition(f.width / 2, f.height / 2);
            frame->addChild(icon);
        }
        row->addChild(frame);
    }
    panel->addChild(row, 10);
    // The height now covers text, gap and row: text of 300 returns 367. The width stays that of
    // the text, however many sockets there are.
    size.height += kGemRowHeight + kGemRowGap;
    return size;
}

}  // namespace game
