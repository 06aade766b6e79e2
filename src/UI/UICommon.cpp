/*
 * Draws the gear, item and player tiles and provides the shared helpers for rich text, durations,
 * textures and sprite animations. A tile is an image with a child named "item" that carries the
 * picture; labels, glows, sockets and the lock are further children found again by tag. Drawing a
 * tile again therefore rewrites, keeps or removes these children instead of piling up new ones.
 * Item and head pictures are loaded only when the file exists, so a missing one leaves the
 * previous picture in place. The duration helpers share no state and turn a value that is not
 * finite into 0 first.
 */
#include "src/UI/UICommon.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Platform.h"
#include "src/ScriptError.h"
#include "src/User.h"

namespace game {

using engine::ui::ImageView;
using engine::ui::Text;

namespace {

constexpr float kLabelSize = 25;
constexpr float kNameSize = 18;
constexpr float kSocketGap = 18;
constexpr float kSocketSize = 16;
constexpr float kLockSize = 24;
// A gear holds a few sockets; a larger count from the server draws no more than this.
constexpr long long kMaxSockets = 8;
constexpr long long kSkillRuneType = 3;
// Stacking on a tile: the glow lies lowest, the sockets above it, and the labels and the lock on
// top.
constexpr int kOverlayZ = 3;
constexpr int kGlowZ = 1;
constexpr int kSocketZ = 2;

constexpr const char* kGlowSheet = "res/effects/main-equip.plist";
constexpr const char* kGlowImage = "res/effects/main-equip.png";
constexpr const char* kGlow3Sheet = "res/effects/main-equip3.plist";
constexpr const char* kGlow3Image = "res/effects/main-equip3.png";

// The quality frame of a grade: 0..4 white to orange, 5 red (suit pieces and
// top runes); a grade outside them is drawn with the nearest one.
std::string frameImage(long long grade) {
    // The pictures are numbered from 36: grade 0 gives img_36, grade 5 gives img_41, and a grade
    // of 9 is drawn as 5.
    return fmt::format("res/ui/images/img_{}.png", 36 + std::clamp(grade, 0LL, 5LL));
}

// Throws when the tile or its "item" child is missing, so the tile methods can use both without
// further tests.
std::shared_ptr<ImageView> iconOf(const std::shared_ptr<ImageView>& tile) {
    if (!tile) throw ScriptError("tile is missing");
    auto icon = std::dynamic_pointer_cast<ImageView>(tile->getChildByName("item"));
    if (!icon) throw ScriptError("tile " + tile->getName() + " has no image named item");
    return icon;
}

// A white overlay label with a black outline, kept on the tile under `tag`:
// created on first use, its text rewritten afterwards.
std::shared_ptr<Text> overlayLabel(const std::shared_ptr<ImageView>& tile, int tag, const std::string& text, float size,
                                   engine::Vec2 anchor, engine::Vec2 pos) {
    // Size, anchor and position count only at creation; a label already there keeps its own and
    // gets just the new text.
    if (auto old = std::dynamic_pointer_cast<Text>(tile->getChildByTag(tag))) {
        old->setString(text);
        return old;
    }
    auto label = UICommon::createLabel(text, size);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setAnchorPoint(anchor);
    label->setPosition(pos);
    tile->addChild(label, kOverlayZ, tag);
    return label;
}

// The first decimal digit of a whole number, and its fourth (0 when it has fewer).
std::pair<int, int> runeDigits(long long itemid) {
    // A minus sign is dropped first. 3204 gives 3 and 4, while 57 gives 5 and 0.
    std::string digits = std::to_string(itemid);
    if (digits[0] == '-') digits.erase(0, 1);
    return {digits[0] - '0', digits.size() >= 4 ? digits[3] - '0' : 0};
}

// The whole part of a non-negative duration, written as the game writes numbers.
std::string wholeText(double v) { return std::to_string(whole(std::floor(v))); }

// Pads to two digits and cuts nothing off: 5 becomes 05 and 123 stays 123.
std::string twoDigits(double v) { return fmt::format("{:02d}", whole(std::floor(v))); }

// NaN and the infinities have no whole part to print, so the duration texts treat them as 0.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

UICommon::UICommon(Client& client) : client_(client) {}

// Compares names exactly, case included: "green" finds nothing, and the caller decides what no
// colour means.
std::optional<engine::Color3B> UICommon::colorNamed(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        engine::Color3B color;
    } kColors[] = {{"White", White},   {"White1", White1},   {"WhiteE", WhiteE},   {"Green", Green},
                   {"GreenE", GreenE}, {"Blue", Blue},       {"Blue2", Blue2},     {"Blue3", Blue3},
                   {"BlueE", BlueE},   {"Purple", Purple},   {"Purple2", Purple2}, {"PurpleE", PurpleE},
                   {"Orange", Orange}, {"OrangeE", OrangeE}, {"Gold", Gold},       {"Red", Red},
                   {"RedE", RedE},     {"Yellow", Yellow}};
    for (const auto& c : kColors)
        if (c.name == name) return c.color;
    return std::nullopt;
}

// --- tiles

void UICommon::addTileIcon(const std::shared_ptr<ImageView>& tile) {
    // A tile that already has its icon is left alone, so repeated calls add no second one.
    if (tile->getChildByName("item")) return;
    auto icon = ImageView::create("res/ui/icon/icon_18.png");
    icon->setName("item");
    // Keeps the icon at 80 percent of the tile whatever picture is loaded later; otherwise it
    // would take each picture's own size.
    icon->ignoreContentAdaptWithSize(false);
    const engine::Size size = tile->getContentSize();
    icon->setContentSize({size.width * 0.8f, size.height * 0.8f});
    icon->setPosition(size.width / 2, size.height / 2);
    tile->addChild(icon);
}

// Draws a gear tile, or an empty one when gear is null. Every overlay is settled anew from the
// given gear, so a tile can pass from one gear to another without leftovers.
void UICommon::setEquipImg(const std::shared_ptr<ImageView>& tile, const GearRecord* gear, bool emptyAlt,
                           std::string_view mode) {
    auto icon = iconOf(tile);
    if (!gear) {
        // Clears every overlay by walking the tags, so the gear tags have to form one unbroken run
        // from kTagTier to kTagLock.
        for (int tag = kTagTier; tag <= kTagLock; ++tag) tile->removeChildByTag(tag);
        tile->loadTexture(frameImage(0));
        icon->loadTexture(emptyAlt ? "res/equip/0.png" : "res/ui/icon/icon_18.png");
        return;
    }
    const GearRecord& g = *gear;
    const auto& user = client_.user();
    tile->loadTexture(frameImage(g.issuit == 1 ? 5 : g.star));
    // Overlays sit by the frame's size, which a tile adapting to its image takes from it.
    const engine::Size size = tile->getContentSize();
    const EquipRow* tmpl = findRow(client_.configData().cfg_equip, g.ceid);
    // Gear without a config row gets the placeholder picture and, below, an empty level text.
    icon->loadTexture(tmpl ? "res/equip/" + std::to_string(tmpl->picindex) + ".png" : "res/equip/0.png");

    std::string level = tmpl ? "Lv" + std::to_string(user.equipLevel(g.ceid)) : "";
    // Small and low, clear of the word the gear's picture carries in its middle.
    overlayLabel(tile, kTagLevel, level, kNameSize, {0, 0}, {4, kSocketSize - 4});

    // Glows: a double artifact has two, a single artifact one.
    auto glow = [&](int tag, const char* sheet, const char* image, const char* format, int frames, float scale) {
        // A glow already on the tile is left running, so a redraw does not restart its animation.
        if (tile->getChildByTag(tag)) return;
        auto sprite = createAnimation(sheet, image, format, frames, 12, engine::Vec2{0.5f, 0.5f}, scale, 0);
        sprite->setPosition(size.width / 2, size.height / 2);
        tile->addChild(sprite, kGlowZ, tag);
    };
    if (User::isAdv2Equip(g)) {
        glow(kTagDoubleGlow1, kGlow3Sheet, kGlow3Image, "adv3_%03d.png", 30, 1.1f);
        glow(kTagDoubleGlow2, kGlowSheet, kGlowImage, "_%03d.png", 25, 0.9f);
    } else {
        tile->removeChildByTag(kTagDoubleGlow1);
        tile->removeChildByTag(kTagDoubleGlow2);
    }
    // The second test keeps the single glow off a double artifact, which has its own two.
    if (User::isAdvEquip(g) && !User::isAdv2Equip(g))
        glow(kTagArtifactGlow, kGlowSheet, kGlowImage, "_%03d.png", 25, 0.9f);
    else
        tile->removeChildByTag(kTagArtifactGlow);

    // A label whose condition no longer holds goes, so a reused tile shows no "+0".
    if (g.uplv > 0)
        overlayLabel(tile, kTagEnhance, "+" + std::to_string(g.uplv), kLabelSize, {1, 1},
                     {size.width - 4, size.height - 2});
    else
        tile->removeChildByTag(kTagEnhance);
    // The tier shows only in this mode; a tile drawn in another mode loses a tier label it had
    // before.
    if (mode == "tunshi" && g.advlv > 0)
        overlayLabel(tile, kTagTier, "T" + std::to_string(g.advlv), kLabelSize, {0, 1}, {4, size.height - kLockSize});
    else
        tile->removeChildByTag(kTagTier);

    // Sockets: one slot each, 18 points apart, centred at the bottom.
    tile->removeChildByTag(kTagSockets);
    if (g.sock > 0) {
        auto row = engine::Node::create();
        row->setPosition(size.width / 2, kSocketSize / 2);
        auto gems = splitText(g.gemstr, ',');
        const long long n = std::min(g.sock, kMaxSockets);
        for (long long i = 0; i < n; ++i) {
            auto slot = ImageView::create("res/ui/icon/icon_28.png");
            slot->ignoreContentAdaptWithSize(false);
            slot->setContentSize({kSocketSize, kSocketSize});
            slot->setAnchorPoint({0.5f, 0.5f});
            // Offsets are counted from the middle of the row: three slots stand at -18, 0 and 18,
            // two at -9 and 9.
            slot->setPosition((static_cast<float>(i) - static_cast<float>(n - 1) / 2) * kSocketGap, 0);
            // A socket beyond the ids listed in gemstr counts as 0 and is drawn empty.
            long long gem =
                static_cast<std::size_t>(i) < gems.size() ? jint(json(gems[static_cast<std::size_t>(i)])) : 0;
            if (gem > 0) {
                // The hundreds digit of the gem id picks the picture: 2305 gives 3, hence icon_31.
                long long type = gem % 1000 / 100;
                auto mark = ImageView::create("res/ui/icon/icon_" + std::to_string(28 + type) + ".png");
                mark->ignoreContentAdaptWithSize(false);
                mark->setContentSize({kSocketSize, kSocketSize});
                mark->setAnchorPoint({0.5f, 0.5f});
                mark->setPosition(kSocketSize / 2, kSocketSize / 2);
                slot->addChild(mark);
            }
            row->addChild(slot);
        }
        tile->addChild(row, kSocketZ, kTagSockets);
    }

    // Created once and afterwards only shown or hidden, so a tile with unlocked gear carries an
    // invisible lock.
    auto lock = std::dynamic_pointer_cast<ImageView>(tile->getChildByTag(kTagLock));
    if (!lock) {
        lock = ImageView::create("res/ui/images/img_340.png");
        lock->ignoreContentAdaptWithSize(false);
        lock->setContentSize({kLockSize, kLockSize});
        lock->setAnchorPoint({0, 1});
        lock->setPosition(2, size.height - 2);
        tile->addChild(lock, kOverlayZ, kTagLock);
    }
    lock->setVisible(g.lock == 1);
}

// Draws an item tile; an itemid of 0 empties it. starOffset chooses the frame except for skill
// runes, where the id itself does.
void UICommon::setItemImg(const std::shared_ptr<ImageView>& tile, long long itemid, double count, bool showName,
                          long long starOffset) {
    auto icon = iconOf(tile);
    tile->loadTexture(frameImage(starOffset));
    const engine::Size size = tile->getContentSize();
    // The name label has to go as well, because a label left on the tile would be filled again by
    // later calls that do not ask for a name.
    if (itemid == 0) {
        tile->removeChildByTag(kTagCount);
        tile->removeChildByTag(kTagName);
        tile->removeChildByTag(kTagRuneGlow);
        loadExternalTexture(icon, "res/equip/0.png");
        return;
    }

    const ItemRow* row = findRow(client_.configData().cfg_item, itemid);
    if (row && row->type == kSkillRuneType) {
        // Rune 3204 gives the digits 3 and 4, so it gets the frame of grade 4, the picture
        // res/skill/1304.png and a visible glow.
        auto [d1, d4] = runeDigits(itemid);
        tile->loadTexture(frameImage(d4));
        loadExternalTexture(icon, fmt::format("res/skill/1{}0{}.png", d1, d4));
        auto glow = tile->getChildByTag(kTagRuneGlow);
        // Made hidden on first use; the line after this block sets its visibility on each draw, so
        // runes of either kind can share the tile.
        if (!glow) {
            glow = createAnimation(kGlowSheet, kGlowImage, "_%03d.png", 25, 12, engine::Vec2{0.5f, 0.5f}, 0.9f, 0);
            glow->setPosition(size.width / 2, size.height / 2);
            glow->setVisible(false);
            tile->addChild(glow, kGlowZ, kTagRuneGlow);
        }
        glow->setVisible(d4 >= 4);
    } else {
        tile->removeChildByTag(kTagRuneGlow);
        loadExternalTexture(icon, row ? "res/item/" + std::to_string(row->imgs) + ".png" : "res/equip/0.png");
    }

    // A count of 0 takes the count away, so a reused tile shows no stale count.
    if (count > 0)
        overlayLabel(tile, kTagCount, "x" + numText(count), kLabelSize, {1, 0}, {size.width - 4, 2});
    else
        tile->removeChildByTag(kTagCount);

    // Only jewels are named: "Lv." and the level their name carries.
    std::string name = row ? row->name : "";
    std::string shown;
    auto from = [&](std::size_t character) {  // the name from that character (1-based) on
        // Turns a character position into a byte offset, because substr counts bytes and a name
        // may hold characters of several bytes.
        return std::string(name.substr(engine::ui::utf8::offsetOf(name, character - 1)));
    };
    const std::string& channel = client_.platform().platformType;
    if (channel == Platform::platform_gangtaien || channel == Platform::platform_gangtaiiosen ||
        channel == Platform::platform_asianen || channel == Platform::platform_asianenios) {
        // Each start is the length of the jewel's word plus 3, which skips the word and two more
        // characters: Ruby has 4 letters and starts at 7, Sapphire has 8 and starts at 11.
        if (name.starts_with("Ruby"))
            shown = "Lv." + from(7);
        else if (name.starts_with("Emerald"))
            shown = "Lv." + from(10);
        else if (name.starts_with("Sapphire"))
            shown = "Lv." + from(11);
        else if (name.starts_with("Topaz"))
            shown = "Lv." + from(8);
    } else if (name.ends_with("Jewel")) {
        // Here the level stands in front, and the last 12 characters are cut off, counted as
        // characters and not bytes. A name of 14 characters leaves 2, one of 12 or fewer leaves
        // nothing.
        std::size_t chars = engine::ui::utf8::length(name);
        shown = "Lv." + std::string(engine::ui::utf8::prefix(name, chars > 12 ? chars - 12 : 0));
    }
    // A label already on the tile is rewritten even without showName, so it cannot keep the last
    // item's text. For anything but a recognised jewel the text is empty.
    if (tile->getChildByTag(kTagName) || showName)
        overlayLabel(tile, kTagName, shown, kNameSize, {0.5f, 1}, {size.width / 2, -2});
}

void UICommon::setUserItemImg(const std::shared_ptr<ImageView>& tile, const json& player) {
    setUserItemImg(tile, jint(field(player, "ujob")), jint(field(player, "sex")), jint(field(player, "senior")),
                   jstr(field(player, "uname")), jint(field(player, "ulv")));
}

// The count and name tags hold the player's name and level here, at other places than in
// setItemImg. As overlayLabel keeps the first position, a tile should serve either players or
// items, not both.
void UICommon::setUserItemImg(const std::shared_ptr<ImageView>& tile, long long ujob, long long sex, long long senior,
                              const std::string& uname, long long ulv) {
    auto icon = iconOf(tile);
    const engine::Size size = tile->getContentSize();
    // A job without a head image keeps the icon as it is.
    std::string head = User::getUserHeadImg(ujob, sex, senior);
    if (!head.empty()) loadExternalTexture(icon, head);
    overlayLabel(tile, kTagCount, uname, kLabelSize, {0.5f, 1}, {size.width / 2, -2});
    overlayLabel(tile, kTagName, "Lv." + std::to_string(ulv), kLabelSize, {1, 0}, {size.width - 4, 2});
}

// --- text

namespace {

// Common part of the three createRichText methods, which only anchor and place the result. With
// wrapAtParent the text gets the parent's size as its box; without it the text takes its size from
// its content. Null elements are skipped, a null parent throws.
std::shared_ptr<engine::ui::RichText> richTextIn(const engine::NodePtr& parent, const RichElements& elements,
                                                 bool wrapAtParent) {
    if (!parent) throw ScriptError("rich text without a parent");
    auto text = engine::ui::RichText::create();
    if (wrapAtParent) {
        text->ignoreContentAdaptWithSize(false);
        text->setContentSize(parent->getContentSize());
    }
    for (const auto& e : elements)
        if (e) text->pushBackElement(e);
    parent->addChild(text);
    return text;
}

}  // namespace

// Pins the text's top left corner to that of the parent, so lines run down from the top edge.
std::shared_ptr<engine::ui::RichText> UICommon::createRichText(const engine::NodePtr& parent,
                                                               const RichElements& elements) {
    auto text = richTextIn(parent, elements, true);
    text->setAnchorPoint({0, 1});
    text->setPosition(0, parent->getContentSize().height);
    return text;
}

// Centres the box on the parent's bottom edge, 40 points right of the middle: in a parent 200 wide
// it sits at x 140, y 0.
std::shared_ptr<engine::ui::RichText> UICommon::createRichText2(const engine::NodePtr& parent,
                                                                const RichElements& elements) {
    auto text = richTextIn(parent, elements, true);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(parent->getContentSize().width / 2 + 40, 0);
    return text;
}

// Not wrapped, so it is the text's own size that is centred: a parent of 200 by 100 puts the
// middle at 100, 50.
std::shared_ptr<engine::ui::RichText> UICommon::createRichText3(const engine::NodePtr& parent,
                                                                const RichElements& elements) {
    auto text = richTextIn(parent, elements, false);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
    return text;
}

std::shared_ptr<Text> UICommon::createLabel(const std::string& text, float size) {
    return Text::create(text, "", size);
}

// --- durations

std::string UICommon::timeFormatNumber(double seconds) {
    seconds = finiteOrZero(seconds);
    std::string out = seconds < 0 ? "-" : "";
    // The sign is already written, and the parts are taken from the absolute value, since floor
    // would round a negative one away from zero.
    double a = std::fabs(seconds);
    double days = std::floor(a / 86400);
    // Days appear only from one on: 90061 gives "1D 01:01:01" and 59 gives "00:00:59".
    if (days > 0) out += wholeText(days) + "D ";
    double rest = a - days * 86400;
    double h = std::floor(rest / 3600);
    double m = std::floor((rest - h * 3600) / 60);
    double s = rest - h * 3600 - m * 60;
    return out + twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s);
}

// Hours are not split into days, and hours or minutes of 0 are left out while the seconds are
// always written: 3605 gives "1H 5S".
std::string UICommon::timeFormat(double seconds) {
    seconds = finiteOrZero(seconds);
    std::string out = seconds < 0 ? "-" : "";
    double a = std::fabs(seconds);
    double h = std::floor(a / 3600);
    double m = std::floor((a - h * 3600) / 60);
    if (h > 0) out += wholeText(h) + "H ";
    if (m > 0) out += wholeText(m) + "M ";
    return out + numText(std::fmod(a, 60)) + "S";
}

// Less than a minute either way gives "0M" without a sign. Above that, parts of 0 are left out and
// each part ends in a space, the last one too: 3660 gives "1H 1M ".
std::string UICommon::timeFormatMin(double seconds) {
    seconds = finiteOrZero(seconds);
    if (seconds < 60 && seconds > -60) return "0M";
    std::string out = seconds < 0 ? "-" : "";
    double a = std::fabs(seconds);
    double d = std::floor(a / 86400);
    double h = std::floor((a - d * 86400) / 3600);
    double m = std::floor((a - d * 86400 - h * 3600) / 60);
    if (d > 0) out += wholeText(d) + "D ";
    if (h > 0) out += wholeText(h) + "H ";
    if (m > 0) out += wholeText(m) + "M ";
    return out;
}

// Names only the largest unit: 90000 gives "1D " and 7200 gives "2H ". Exactly 86400 still counts
// in hours, and below one hour nothing but a possible minus sign is returned.
std::string UICommon::timeFormatDay(double seconds) {
    seconds = finiteOrZero(seconds);
    std::string out = seconds < 0 ? "-" : "";
    double a = std::fabs(seconds);
    if (a > 86400) return out + wholeText(a / 86400) + "D ";
    if (a >= 3600) return out + wholeText(a / 3600) + "H ";
    return out;
}

// Zero, negative and non-finite ages are raised to one second. Each unit is cut to its whole part:
// 3599 gives "59M ago", 3600 gives "1H ago", 86400 gives "1D ago", and from five days on the text
// stays the same.
std::string UICommon::timeAgoStr(double seconds) {
    double s = std::max(finiteOrZero(seconds), 1.0);
    if (s < 60) return numText(s) + "S ago";
    if (std::floor(s / 60) < 60) return wholeText(s / 60) + "M ago";
    if (std::floor(s / 60) < 1440) return wholeText(s / 3600) + "H ago";
    if (std::floor(s / 86400) < 5) return wholeText(s / 86400) + "D ago";
    return "5D ago";
}

// --- images and widgets

bool UICommon::textureExists(const std::string& path) {
    // Only packaged (or downloaded) resources: a path that climbs out of res/ is refused.
    bool inRes =
        path.starts_with("res/") && path.find("..") == std::string::npos && path.find('\\') == std::string::npos;
    // The path is tested first, so the assets are never asked about a refused one; both failures
    // end in the same log line and false.
    if (inRes && client_.engine().assets().exists(path)) return true;
    cclog("Texture file %s does not exist", engine::loggable(path));
    return false;
}

// A missing file is logged and keeps the picture already shown, while a missing image widget
// throws.
void UICommon::loadExternalTexture(const std::shared_ptr<ImageView>& image, const std::string& path) {
    if (!image) throw ScriptError("texture load into a missing image");
    if (textureExists(path)) image->loadTexture(path);
}

// Follows the same rule for the normal state of a button; its other states are not touched.
void UICommon::loadExternalTextureNormal(const std::shared_ptr<engine::ui::Button>& button, const std::string& path) {
    if (!button) throw ScriptError("texture load into a missing button");
    if (textureExists(path)) button->loadTextureNormal(path);
}

// Touch follows visibility, so a hidden widget takes no taps and showing one also turns its touch
// on. Unlike the texture loaders, this ignores a null widget.
void UICommon::setVisible(const std::shared_ptr<engine::ui::Widget>& widget, bool flag) {
    if (!widget) return;
    widget->setVisible(flag);
    widget->setTouchEnabled(flag);
}

// Registers the frames of a sheet once. A later call for the same sheet returns early, so the
// frames stay tied to the image given the first time.
void UICommon::loadSheet(const std::string& sheet, const std::string& image) {
    auto& assets = client_.engine().assets();
    auto& frames = assets.spriteFrames();
    if (sheet.empty() || frames.isLoaded(sheet)) return;
    if (!frames.addSpriteFramesWithFile(sheet)) return;
    // The frames are drawn from the image named here, which may differ from the sheet's own.
    if (image.empty()) return;
    // The sheet is read again here to get its frames as values whose texture can be changed. If
    // that fails, the frames stay as they were first added.
    auto text = assets.read(sheet);
    auto parsed = text ? engine::ui::parseSpriteSheet(*text, sheet) : std::nullopt;
    if (!parsed) return;
    for (auto& f : *parsed) {
        f.texture = image;
        frames.addSpriteFrame(std::move(f));
    }
}

// The sheet is loaded before the sprite is made, because the sprite starts from frame 1 by name.
// With loops above 0 the sprite is removed when the animation ends; the tile glows pass 0 and
// stay. Anchor and scale are left alone when not given, and placing and adding the sprite is up to
// the caller.
std::shared_ptr<engine::ui::Sprite> UICommon::createAnimation(const std::string& sheet, const std::string& image,
                                                              const std::string& frameFormat, int frameCount, float fps,
                                                              std::optional<engine::Vec2> anchor,
                                                              std::optional<float> scale, int loops) {
    loadSheet(sheet, image);
    auto sprite =
        engine::ui::Sprite::createWithSpriteFrameName(engine::ui::SpriteSheetAnimation::frameName(frameFormat, 1));
    if (anchor) sprite->setAnchorPoint(*anchor);
    if (scale) sprite->setScale(*scale);
    sprite->setPosition(0, 0);
    // Adds the sprite's colours to what lies behind, so dark parts of a frame hardly show and
    // bright ones glow.
    sprite->setBlendAdditive(true);
    engine::ui::FrameAnimationSpec frames;
    frames.format = frameFormat;
    frames.first = 1;
    frames.count = frameCount;
    frames.fps = fps;
    frames.loops = std::max(loops, 0);
    frames.removeWhenDone = loops > 0;
    sprite->runAction(engine::ui::SpriteSheetAnimation::create(frames));
    return sprite;
}

// Ten frames at 20 a second make a round of half a second. Loops is 0, so the sprite does not
// remove itself and has to be taken away by its user.
std::shared_ptr<engine::ui::Sprite> UICommon::createNewAnimation() {
    return createAnimation("res/effects/new.plist", "res/effects/new.png", "new_%02d.png", 10, 20,
                           engine::Vec2{0.5f, 0.5f}, std::nullopt, 0);
}

}  // namespace game
