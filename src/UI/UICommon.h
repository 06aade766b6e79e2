#pragma once
// Widget helpers every screen and dialog uses: named colours, the drawing of
// gear, item and player tiles, rich-text and label builders, duration texts,
// guarded texture loading and frame animations.
//
// A tile is an image widget (the frame) with a child image named "item" (the
// icon). Overlays are children of the frame found again by fixed tags: the
// first draw that needs one creates it, later draws update it in place, and
// other screens may reach them by the same tags.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Types.h"
#include "src/Functions.h"
#include "src/Json.h"
#include "src/Model/Gear.h"
#include "src/Model/RunNotation.h"

namespace engine::ui {
class Button;
class ImageView;
class RichText;
class Sprite;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class Client;
class ConfigData;
class User;

class UICommon {
public:
    // --- named colours
    static constexpr engine::Color3B White{255, 255, 255};
    static constexpr engine::Color3B White1{204, 204, 204};
    static constexpr engine::Color3B WhiteE{153, 153, 153};
    static constexpr engine::Color3B Green{0, 255, 0};
    static constexpr engine::Color3B GreenE{19, 255, 19};
    static constexpr engine::Color3B Blue{0, 0, 225};
    static constexpr engine::Color3B Blue2{0, 102, 255};
    static constexpr engine::Color3B Blue3{0, 191, 255};
    static constexpr engine::Color3B BlueE{0, 153, 255};
    static constexpr engine::Color3B Purple{255, 0, 255};
    static constexpr engine::Color3B Purple2{153, 0, 255};
    static constexpr engine::Color3B PurpleE{255, 51, 255};
    static constexpr engine::Color3B Orange{255, 151, 0};
    static constexpr engine::Color3B OrangeE{255, 204, 0};
    static constexpr engine::Color3B Gold{255, 215, 0};
    static constexpr engine::Color3B Red{255, 0, 0};
    static constexpr engine::Color3B RedE{255, 0, 0};
    static constexpr engine::Color3B Yellow{255, 252, 180};
    // A colour by its constant's name ("Green", "Gold", ... as the skill
    // grades name them); nullopt for an unknown name.
    static std::optional<engine::Color3B> colorNamed(std::string_view name);

    // --- overlay tags
    static constexpr int kTagTier = 9994;           // gear: "T" + advlv, devour mode only
    static constexpr int kTagDoubleGlow2 = 9995;    // gear: second glow of a double artifact
    static constexpr int kTagSockets = 9996;        // gear: socket row
    static constexpr int kTagLevel = 9997;          // gear: "Lv" + gear level
    static constexpr int kTagEnhance = 9998;        // gear: "+" + uplv
    static constexpr int kTagDoubleGlow1 = 9999;    // gear: first glow of a double artifact
    static constexpr int kTagArtifactGlow = 10000;  // gear: glow of a single artifact
    static constexpr int kTagLock = 10001;          // gear: lock icon
    static constexpr int kTagCount = 100;           // item: "x" + count; player: name
    static constexpr int kTagName = 101;            // item: jewel name; player: "Lv." + level
    static constexpr int kTagRuneGlow = 789;        // item: glow of a rune of grade 4 or more

    explicit UICommon(Client& client);

    // --- tiles
    // Draws a gear tile; no gear clears it to an empty slot (`emptyAlt`: the
    // empty icon of another player's slot). Mode "tunshi" shows the artifact tier.
    void setEquipImg(const std::shared_ptr<engine::ui::ImageView>& tile, const GearRecord* gear, bool emptyAlt = false,
                     std::string_view mode = "");
    // Gives a slot tile of a layout the icon "item" that setEquipImg draws
    // through (tiles of one layout cannot all name theirs); once.
    static void addTileIcon(const std::shared_ptr<engine::ui::ImageView>& tile);
    // Draws an item tile: item 0 is an empty tile; skill runes take their
    // grade's frame and glow; jewels are named under the tile.
    void setItemImg(const std::shared_ptr<engine::ui::ImageView>& tile, long long itemid, double count,
                    bool showName = true, long long starOffset = 0);
    // Draws a player tile from {ujob, sex, senior, uname, ulv}.
    void setUserItemImg(const std::shared_ptr<engine::ui::ImageView>& tile, const json& player);
    void setUserItemImg(const std::shared_ptr<engine::ui::ImageView>& tile, long long ujob, long long sex,
                        long long senior, const std::string& uname, long long ulv);

    // --- text
    // Fills the parent with text: sized as the parent, its top-left at the
    // parent's top-left, wrapping at the parent's width.
    std::shared_ptr<engine::ui::RichText> createRichText(const engine::NodePtr& parent, const RichElements& elements);
    // The same, anchored at its centre 40 points right of the parent's
    // horizontal centre on the parent's bottom edge.
    std::shared_ptr<engine::ui::RichText> createRichText2(const engine::NodePtr& parent, const RichElements& elements);
    // As large as its text, centred in the parent.
    std::shared_ptr<engine::ui::RichText> createRichText3(const engine::NodePtr& parent, const RichElements& elements);
    static std::shared_ptr<engine::ui::Text> createLabel(const std::string& text, float size);

    // --- durations (seconds in)
    // "1D 01:01:01", "01:02:05", "-00:00:59".
    static std::string timeFormatNumber(double seconds);
    // "1H 2M 5S", "1H 0S", "59S", "-1M 1S".
    static std::string timeFormat(double seconds);
    // "1D 1H 1M ", "1H ", "0M" under a minute.
    static std::string timeFormatMin(double seconds);
    // "1D " above a day, else "5H " from an hour, else "".
    static std::string timeFormatDay(double seconds);
    // "1S ago" .. "59S ago", "59M ago", "23H ago", "4D ago", at most "5D ago".
    static std::string timeAgoStr(double seconds);

    // A tap on a player's head in a list: the profile (over `parent` when
    // given), or for a computer player (uid below 10000) the NPC message.
    void openProfile(long long uid, const engine::NodePtr& parent = nullptr);

    // --- gear tooltip (src/UI/UICommonGear.cpp)
    // The suit pieces worn, by slot, and their number.
    struct EquipSuits {
        std::map<long long, GearRecord> pieces;
        int num = 0;
    };
    // mode 2: `gear` is another player's gear by slot id; otherwise the
    // player's gear records. Only suit pieces worn by their owner count.
    static EquipSuits getEquipSuits(const std::map<long long, GearRecord>& gear, int mode);
    // Writes one gear's description into `panel` (replacing an earlier one)
    // and returns the size written. `lowest`: the lowest enhancement of the
    // outfit, for the artifact bonus lines; `showSuit` 1 lists the suit;
    // `other`: the other player's gear by slot, when the gear is theirs.
    engine::Size showEquipDetails(const engine::NodePtr& panel, const GearRecord& gear,
                                  std::optional<long long> lowest = std::nullopt, bool showGems = false,
                                  bool splitGems = false, int showSuit = 0,
                                  const std::map<long long, GearRecord>* other = nullptr);
    // The suit name of an advanced class ("" for none) and a suit piece's name by slot ("" for other slots).
    static std::string suitName(long long cls);
    static std::string suitPieceName(long long slot);
    // The set bonus of a class for 3, 5 or 8 pieces: a sentence on one of the
    // class's skills, named as the static skill table names it.
    static std::string suitBonus(const ConfigData& cfg, long long cls, int pieces);

    // --- images and widgets
    // Loads the texture only when the file exists under res/; otherwise logs
    // it and leaves the image as it was.
    void loadExternalTexture(const std::shared_ptr<engine::ui::ImageView>& image, const std::string& path);
    void loadExternalTextureNormal(const std::shared_ptr<engine::ui::Button>& button, const std::string& path);
    static void setVisible(const std::shared_ptr<engine::ui::Widget>& widget, bool flag);
    // A sprite playing frames 1..count of a sheet, blended additively. Loops
    // 0 repeats forever; otherwise it plays that many times and removes itself.
    std::shared_ptr<engine::ui::Sprite> createAnimation(const std::string& sheet, const std::string& image,
                                                        const std::string& frameFormat, int frameCount, float fps,
                                                        std::optional<engine::Vec2> anchor = std::nullopt,
                                                        std::optional<float> scale = std::nullopt, int loops = 0);
    // The "new" badge of tiles, guide markers and buttons, anchored at its centre.
    std::shared_ptr<engine::ui::Sprite> createNewAnimation();

private:
    bool textureExists(const std::string& path);
    void loadSheet(const std::string& sheet, const std::string& image);

    Client& client_;
};

// One gear's tooltip as runs of text, built section by section without
// widgets (src/UI/UICommonGear.cpp); `UICommon::showEquipDetails` places the
// runs and the socket row in a panel. The gear is kept by reference.
class GearTooltip {
public:
    struct Options {
        std::optional<long long> lowest{};  // the outfit's lowest enhancement, for the artifact bonus
        bool showGems = false;              // the gem lines and the socket row
        bool splitGems = false;             // the four attributes, each with its gem
        int showSuit = 0;                   // 1 lists the suit
        const std::map<long long, GearRecord>* other = nullptr;  // the other player's gear by slot, when it is theirs
    };
    GearTooltip(const User& user, const ConfigData& cfg, const GearRecord& gear, Options options);

    // Every section, in the order below.
    std::vector<RunSpec> runs() const;
    std::vector<RunSpec> head() const;  // name, job, enhancement cap, scores
    std::vector<RunSpec> mainProp() const;
    std::vector<RunSpec> secondaryProps() const;
    std::vector<RunSpec> artifact() const;  // tiers and the outfit bonus
    std::vector<RunSpec> enchantment() const;
    std::vector<RunSpec> suit() const;
    std::vector<RunSpec> gems() const;
    // The gem id of each socket (0 when empty) for the row below the text;
    // empty when there is no row.
    std::vector<long long> sockets() const;

private:
    const User& user_;
    const ConfigData& cfg_;
    const GearRecord& gear_;
    Options options_;
    bool suit_;      // a suit piece
    long long cls_;  // the advanced class whose suit it is
    double suitFactor_;
};

}  // namespace game
