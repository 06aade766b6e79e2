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
    long long skill;
    const char* effect;
};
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
constexpr int kTextTag = 8801;  // the tooltip text a panel holds
constexpr int kGemRowTag = 8802;
constexpr float kGemRowGap = 13;
constexpr float kGemRowHeight = 54;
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

std::string UICommon::suitBonus(long long cls, int pieces) const {
    const Suit* s = suitOf(cls);
    if (!s) return "";
    const SuitBonus& b = pieces >= 8 ? s->bonus[2] : pieces >= 5 ? s->bonus[1] : s->bonus[0];
    const SkillRow* skill = findRow(client_.configData().cfg_skill, b.skill);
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

UICommon::EquipSuits UICommon::getEquipSuits(const std::map<long long, GearRecord>& gear, int mode) {
    EquipSuits out;
    auto take = [&out](const GearRecord& g) {
        if (g.issuit != 1 || g.euser != 1) return;
        if (out.pieces.emplace(g.etype, g).second) ++out.num;
    };
    if (mode == 2) {
        for (const auto& p : kSuitPieces)
            if (auto it = gear.find(p.slot); it != gear.end()) take(it->second);
    } else {
        for (const auto& [id, g] : gear) take(g);
    }
    return out;
}

engine::Size UICommon::showEquipDetails(const engine::NodePtr& panel, const GearRecord& gear,
                                        std::optional<long long> lowest, bool showGems, bool splitGems, int showSuit,
                                        const std::map<long long, GearRecord>* other) {
    if (!panel) return {};
    if (auto old = panel->getChildByTag(kTextTag)) old->removeFromParent(true);
    if (auto old = panel->getChildByTag(kGemRowTag)) old->removeFromParent(true);
    const User& user = client_.user();
    const ConfigData& cfg = client_.configData();
    const bool suit = User::isSuitEquip(gear);

    RichElements runs;
    auto line = [&runs](const std::string& text, int size, engine::Color3B colour) {
        runs.push_back(RTE(text, size, colour));
    };

    // Name.
    const long long cls = gear.senior != 0 ? gear.senior : user.senior;
    const std::string name = suit ? suitName(cls) + suitPieceName(gear.etype) : "";
    line(user.getEquipName(gear, name) + "\n", 30, User::starToColor(gear.star, suit ? 1 : 0));
    if (gear.ejob != 0) line(fmt::format("{} only.\n", user.getJobName(gear.ejob, 2)), 25, kJob);
    if (gear.uplv >= 25) line("Cannot enhance further!\n", 25, kRed);
    line(fmt::format("Initial Score: {}\n", whole(gear.oldscore)), 25, kInitial);
    if (const long long extra = whole(gear.score - gear.oldscore); extra != 0)
        line(fmt::format("Addtional Score: {}\n", extra), 25, kAdditional);

    // Main prop.
    const double suitFactor = suit ? 1.2 : 1;
    const double mainFactor = User::propFactor(gear.pstrmelt, gear.p1);
    auto real = [&](double base) { return User::getRealPvalue(base, gear.star, gear.uplv, mainFactor, suitFactor); };
    if (gear.p1 == 10 && gear.p2 == 11)
        line(fmt::sprintf("DMG: %d - %d", whole(real(gear.p1value)), whole(real(gear.p2value))) + "\n", 25, kWhite);
    else
        line(user.getPropStr(gear.p1, real(gear.p1value)) + "\n", 25, kWhite);

    // Secondary props.
    const engine::Color3B starColour = User::starToColor(gear.star);
    if (!gear.pstr.empty()) {
        if (splitGems) {
            const auto gems = splitText(gear.gemstr, ',');
            for (int attr = 1; attr <= 4; ++attr) {
                const GemRow* gem = nullptr;
                for (long long i = 0; i < gear.sock && static_cast<std::size_t>(i) < gems.size(); ++i) {
                    const long long id = jint(json(gems[static_cast<std::size_t>(i)]));
                    if (id / 100 == attr) gem = findRow(cfg.cfg_gem, id);
                    if (gem) break;
                }
                auto value = gear.ptable.find(attr);
                if (gem) {
                    const double base = (value == gear.ptable.end() ? 0 : value->second) - gem->value;
                    line(user.getPropStr(attr, base, gear.pstrmelt, suitFactor) + " [" + gem->name + " +" +
                             numText(gem->value) + "]\n",
                         20, starColour);
                } else if (value != gear.ptable.end()) {
                    line(user.getPropStr(attr, value->second, gear.pstrmelt, suitFactor) + "\n", 20, starColour);
                } else {
                    line("\n", 20, starColour);
                }
            }
        } else {
            line(user.itemPropTableToText2(gear.ptable, gear.pstrmelt, suitFactor), 20, starColour);
        }
    }

    // Artifact tiers and the outfit bonus.
    if (gear.advp != 0) {
        std::vector<long long> props{gear.advp};
        if (User::isAdv2Equip(gear)) props = {gear.advp % 1000, gear.advp / 1000};
        auto step = [&cfg](long long prop) {
            const PropRow* row = findRow(cfg.cfg_equip_prop, prop);
            return row ? row->nvalue : 0.0;
        };
        if (!suit) line(fmt::format("T{} Artifact: \n", gear.advlv), 20, kRed);
        for (long long prop : props) line(user.getPropStr(prop, step(prop) * gear.advlv) + "\n", 20, kRed);
        if (lowest && !suit) {
            const long long L = *lowest, T = gear.advlv;
            for (long long prop : props) {
                if (L > 0) {
                    const long long on = std::min(L, T);
                    line(fmt::format("{} [All gears equipped + {}  Activated]\n",
                                     user.getPropStr(prop, step(prop) * on), on),
                         20, kGreen);
                }
                if (L < T)
                    line(fmt::format("{} [All gears equipped + {} to activate]\n",
                                     user.getPropStr(prop, step(prop) * (L + 1)), L + 1),
                         20, kGrey);
                if (T <= L) line("Top Tier Already\n", 20, kGrey);
            }
        }
    }

    // Enchantment.
    const EnchantRow* enchant = nullptr;
    if (gear.enclv > 0 && gear.encp != 16)
        if (auto slot = cfg.cfg_enchant.find(gear.etype); slot != cfg.cfg_enchant.end())
            enchant = findRow(slot->second, gear.encp);
    if (enchant) {
        static constexpr engine::Color3B kByLevel[] = {GreenE, BlueE, PurpleE, OrangeE};
        // A level beyond the row's values reads 0.
        const auto level = static_cast<std::size_t>(gear.enclv);
        const double value = level <= enchant->lvArr.size() ? enchant->lvArr[level - 1] / 100 : 0;
        line(fmt::sprintf("Current Enchanting: %s+%d%%\n", enchant->des, whole(value)), 20,
             kByLevel[std::clamp<long long>(gear.enclv, 1, 4) - 1]);
    } else {
        line("Current Enchanting: None\n", 20, kGreen);
    }

    // Suit.
    if (showSuit == 1 && suit) {
        const bool theirs = gear.senior != 0 && other;
        const EquipSuits worn = theirs ? getEquipSuits(*other, 2) : getEquipSuits(user.userEquips, 1);
        const std::string sname = suitName(cls);
        line(fmt::format("{} Suit({}/8):\n", sname, worn.num), 20, kRed);
        for (std::size_t i = 0; i < kSuitPieces.size(); ++i) {
            const bool has = worn.pieces.count(kSuitPieces[i].slot) > 0;
            line(sname + kSuitPieces[i].name + (i % 2 == 0 ? "        " : "\n"), 18, has ? RedE : WhiteE);
        }
        for (int n : {3, 5, 8})
            line(fmt::format("{}-piece：{}\n", n, suitBonus(cls, n)), 20, worn.num >= n ? RedE : WhiteE);
    }

    // Gems.
    std::vector<long long> sockets;
    if (showGems && gear.sock > 0) {
        const auto gems = splitText(gear.gemstr, ',');
        for (long long i = 0; i < gear.sock; ++i) {
            const long long id =
                static_cast<std::size_t>(i) < gems.size() ? jint(json(gems[static_cast<std::size_t>(i)])) : 0;
            sockets.push_back(id);
            if (id <= 0) continue;
            if (const GemRow* gem = findRow(cfg.cfg_gem, id))
                line(gem->name + " " + user.getPropStr(gem->type, gem->value) + "\n", 20, kGem);
        }
    }

    auto text = createRichText(panel, runs);
    text->setTag(kTextTag);
    text->setLocalZOrder(10);
    text->formatText();
    engine::Size size = text->getContentSize();
    if (!sockets.empty()) {
        auto row = std::make_shared<engine::Node>();
        row->setTag(kGemRowTag);
        const float top = panel->getContentSize().height - size.height - kGemRowGap;
        row->setPosition(0, top - kGemRowHeight);
        for (std::size_t i = 0; i < sockets.size(); ++i) {
            auto frame = engine::ui::ImageView::create();
            loadExternalTexture(frame, sockets[i] > 0 ? "res/ui/images/img_39.png" : "res/ui/images/img_36.png");
            frame->setScale(0.5f);
            frame->setAnchorPoint({0, 0});
            frame->setPosition(static_cast<float>(i) * kGemSpacing, 0);
            if (sockets[i] > 0) {
                auto icon = engine::ui::ImageView::create();
                loadExternalTexture(icon, fmt::format("res/item/{}.png", sockets[i]));
                engine::Size f = frame->getContentSize();
                icon->setPosition(f.width / 2, f.height / 2);
                frame->addChild(icon);
            }
            row->addChild(frame);
        }
        panel->addChild(row, 10);
        size.height += kGemRowHeight + kGemRowGap;
    }
    return size;
}

}  // namespace game
