/*
 * Checks the shared UI helpers of UICommon: duration texts, named colours, gear, item and player
 * tiles, guarded texture loading, rich text and sprite animations. The tile tests work through the
 * Tiles fixture, which writes small images into a temporary folder that the engine searches first,
 * hands out a bare tile and reads the result back by child tag and texture path. Several tests
 * draw on the same tile again and again, so the order of their calls matters: a later expectation
 * often concerns what an earlier draw left behind. The last test renders a whole panel and samples
 * its pixels.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/render/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Platform.h"
#include "src/UI/UICommon.h"
#include "tests/game/logic/DisplayTestUtil.h"
#include "tests/support/Legibility.h"

using namespace logictest;
using engine::ui::ImageView;
using engine::ui::Text;
using game::UICommon;

namespace {

namespace fs = std::filesystem;

// Runs one table of seconds through five formatters whose rules differ. For 90061, which is 86400
// + 3600 + 60 + 1, timeFormatNumber splits off the day ("1D 01:01:01") while timeFormat keeps
// counting hours ("25H 1M 1S"). timeFormatDay gives "24H " at exactly 86400 and "1D " at 90000,
// and is empty for 3599. timeAgoStr stays within "1S ago" and "5D ago", so negative input reads
// "1S ago" and 9000000, although 104 days long, reads "5D ago".
TEST(UICommonDurations, FormatsOfEveryKind) {
    struct Case {
        // A double, because the fraction matters: 65.5 keeps it in timeFormat ("1M 5.5S") and
        // loses it in timeFormatNumber ("00:01:05").
        double seconds;
        // The trailing blanks in the minutes and day columns are part of the result; callers join
        // further text straight onto them.
        const char *number, *plain, *minutes, *day, *ago;
    } cases[] = {
        {3725, "01:02:05", "1H 2M 5S", "1H 2M ", "1H ", "1H ago"},
        {90061, "1D 01:01:01", "25H 1M 1S", "1D 1H 1M ", "1D ", "1D ago"},
        {-59, "-00:00:59", "-59S", "0M", "-", "1S ago"},
        {0, "00:00:00", "0S", "0M", "", "1S ago"},
        {3600, "01:00:00", "1H 0S", "1H ", "1H ", "1H ago"},
        {59, "00:00:59", "59S", "0M", "", "59S ago"},
        {-61, "-00:01:01", "-1M 1S", "-1M ", "-", "1S ago"},
        {-120, "-00:02:00", "-2M 0S", "-2M ", "-", "1S ago"},
        {86400, "1D 00:00:00", "24H 0S", "1D ", "24H ", "1D ago"},
        {90000, "1D 01:00:00", "25H 0S", "1D 1H ", "1D ", "1D ago"},
        {3599, "00:59:59", "59M 59S", "59M ", "", "59M ago"},
        {-7200, "-02:00:00", "-2H 0S", "-2H ", "-2H ", "1S ago"},
        {86399, "23:59:59", "23H 59M 59S", "23H 59M ", "23H ", "23H ago"},
        {431999, "4D 23:59:59", "119H 59M 59S", "4D 23H 59M ", "4D ", "4D ago"},
        {432000, "5D 00:00:00", "120H 0S", "5D ", "5D ", "5D ago"},
        {9000000, "104D 04:00:00", "2500H 0S", "104D 4H ", "104D ", "5D ago"},
        {65.5, "00:01:05", "1M 5.5S", "1M ", "", "1M ago"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(UICommon::timeFormatNumber(c.seconds), c.number);
        EXPECT_EQ(UICommon::timeFormat(c.seconds), c.plain);
        EXPECT_EQ(UICommon::timeFormatMin(c.seconds), c.minutes);
        EXPECT_EQ(UICommon::timeFormatDay(c.seconds), c.day);
        EXPECT_EQ(UICommon::timeAgoStr(c.seconds), c.ago);
    }
}

// Ties two sources of colour together: grades 1 to 4 from User::starToColor must equal the colours
// named GreenE, BlueE, PurpleE and OrangeE. Changing one side alone fails here.
TEST(UICommonColours, NamedColoursAndTheStarGradesTheyShare) {
    EXPECT_EQ(UICommon::colorNamed("Gold"), (engine::Color3B{255, 215, 0}));
    EXPECT_EQ(UICommon::colorNamed("Red"), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(UICommon::colorNamed("Yellow"), (engine::Color3B{255, 252, 180}));
    // An unknown name yields no value rather than a default colour, so a caller has to handle the
    // empty result.
    EXPECT_FALSE(UICommon::colorNamed("Teal").has_value());
    for (long long star = 1; star <= 4; ++star) {
        // The empty first entry lets the star, which starts at 1, index the array directly.
        static const char* kNames[] = {"", "GreenE", "BlueE", "PurpleE", "OrangeE"};
        EXPECT_EQ(UICommon::colorNamed(kNames[star]), game::User::starToColor(star)) << star;
    }
}

// Tiles with their art: a few images in a folder searched before the packaged files.
struct Tiles : Display {
    // The process id keeps test processes that run side by side out of each other's art. Within
    // one process the path is the same for each Tiles, so two must not live at once: the first one
    // destroyed would delete the other's images.
    fs::path art = fs::path(::testing::TempDir()) / ("tiles-" + std::to_string(::getpid()));
    UICommon& ui = tc.client().uiCommon();

    // The folder need not exist yet; image(), sheet() and glowImage() create it when they write.
    // Being searched first, a file written there wins over a packaged one of the same name.
    Tiles() { tc.engine().files().addSearchPathFront(art); }
    ~Tiles() {
        // With an error code, remove_all reports a file system failure instead of throwing it out
        // of the destructor, which would end the test program. A folder that was never created is
        // no error either.
        std::error_code ec;
        fs::remove_all(art, ec);
    }

    // Writes a square PNG of one solid colour, so a pixel sampled from it later can be compared
    // exactly. A failed ASSERT leaves only this helper; the calling test runs on.
    void image(const std::string& name, engine::Color4B fill, int size = 16) {
        engine::render::RgbaImage img{size, size, {}};
        for (int i = 0; i < size * size; ++i) img.pixels.insert(img.pixels.end(), {fill.r, fill.g, fill.b, fill.a});
        fs::create_directories((art / name).parent_path());
        ASSERT_EQ(engine::render::writePng(art / name, img), "");
    }

    // A sheet of `count` frames "<prefix>001.png".. side by side in one image of frames `size` wide.
    void sheet(const std::string& plist, const std::string& prefix, int count, int size,
               const std::string& texture = "elsewhere.png") {
        // Lays the frames out in one row without rotation or trimming. With size 4 the third
        // frame, "_003.png", becomes {{8,0},{4,4}}. The doubled braces in the format string are
        // how fmt writes a literal brace.
        std::string frames;
        for (int i = 1; i <= count; ++i)
            frames += fmt::format(
                "<key>{}{:03d}.png</key><dict><key>frame</key><string>{{{{{},0}},{{{},{}}}}}</string>"
                "<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>"
                "<key>sourceSize</key><string>{{{},{}}}</string></dict>",
                prefix, i, (i - 1) * size, size, size, size, size);
        fs::create_directories((art / plist).parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the sheet is
        // complete when the helper returns. The default texture name is one that no test here
        // writes, so it cannot be mistaken for the image passed to createAnimation.
        std::ofstream(art / plist) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                                   << frames << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                   << "<key>textureFileName</key><string>" << texture
                                   << "</string></dict></dict></plist>";
    }
    // A soft round glow, repeated once per frame.
    void glowImage(const std::string& name, engine::Color3B c, int frames, int size) {
        // One row of frames, matching the layout sheet() describes; both calls need the same count
        // and size. x % size restarts the circle in each frame. Alpha falls in a straight line
        // from the centre: with size 120, the middle gets 255, a pixel 30 away gets 127, and the
        // corners, more than 60 away, are held at 0 by the max.
        engine::render::RgbaImage img{frames * size, size, {}};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < frames * size; ++x) {
                float dx = static_cast<float>(x % size) - size / 2.0f, dy = static_cast<float>(y) - size / 2.0f;
                float k = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) / (size / 2.0f));
                img.pixels.insert(img.pixels.end(), {c.r, c.g, c.b, static_cast<std::uint8_t>(255 * k)});
            }
        fs::create_directories((art / name).parent_path());
        ASSERT_EQ(engine::render::writePng(art / name, img), "");
    }

    // Builds the structure the tile helpers expect: a 100 x 100 frame with an 80 x 80 child named
    // "item" at its centre. The name matters, as icon() finds the picture by it. The frame has no
    // parent yet, so the caller must hold the pointer or add it to one.
    static std::shared_ptr<ImageView> tile() {
        auto frame = ImageView::create();
        frame->ignoreContentAdaptWithSize(false);
        frame->setContentSize({100, 100});
        auto icon = ImageView::create();
        icon->setName("item");
        icon->ignoreContentAdaptWithSize(false);
        icon->setContentSize({80, 80});
        icon->setAnchorPoint({0.5f, 0.5f});
        icon->setPosition(50, 50);
        frame->addChild(icon);
        return frame;
    }
    static std::shared_ptr<ImageView> icon(const std::shared_ptr<ImageView>& t) {
        return t->getChildByName<ImageView>("item");
    }
    static std::string label(const std::shared_ptr<ImageView>& t, int tag) {
        auto l = std::dynamic_pointer_cast<Text>(t->getChildByTag(tag));
        return l ? l->getString() : "<none>";
    }
};

// The tags of the overlays a gear tile may carry: 9994 the devour tier, 9995 and 9999 the pair of
// glows, 9996 the socket row, 9997 the level, 9998 the enhancement, 10000 the single glow and
// 10001 the lock. The clearing check walks this list, so a new overlay tag belongs here too.
constexpr int kGearTags[] = {9994, 9995, 9996, 9997, 9998, 9999, 10000, 10001};

// Draws one tile four ways in turn: rich gear, poor gear, rich gear again, then nothing. The frame
// picture is 36 plus the grade, so star 4 gives img_40, star 1 gives img_37 and an empty slot
// img_36. The icon number and the level come from the gear's template, not from ceid itself: 5001
// shows 101.png and Lv55.
TEST(UICommonTiles, GearTileShowsGradeLevelEnhancementSocketsAndLockAndClearsToAnEmptySlot) {
    Tiles t;
    auto tile = t.tile();
    auto g =
        gear({{"eid", 1}, {"ceid", 5001}, {"star", 4}, {"uplv", 12}, {"lock", 1}, {"sock", 2}, {"gemstr", "302,0"}});
    t.ui.setEquipImg(tile, &g);
    EXPECT_EQ(tile->getTexturePath(), "res/ui/images/img_40.png");
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/equip/101.png");
    EXPECT_EQ(t.label(tile, 9997), "Lv55");
    EXPECT_EQ(t.label(tile, 9998), "+12");
    auto sockets = tile->getChildByTag(9996);
    // Stops the test here if the row is missing, since the lines below dereference it.
    ASSERT_TRUE(sockets);
    ASSERT_EQ(sockets->getChildrenCount(), 2u);
    auto first = std::dynamic_pointer_cast<ImageView>(sockets->getChildren()[0]);
    EXPECT_EQ(first->getTexturePath(), "res/ui/icon/icon_28.png");
    // A gem is a child of its socket picture. In "302,0" the first entry fills socket one and the
    // 0 leaves socket two without a child.
    ASSERT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ImageView>(first->getChildren()[0])->getTexturePath(),
              "res/ui/icon/icon_31.png");
    EXPECT_EQ(sockets->getChildren()[1]->getChildrenCount(), 0u) << "an empty socket";
    EXPECT_FLOAT_EQ(sockets->getChildren()[1]->getPositionX() - first->getPositionX(), 18);
    auto lock = tile->getChildByTag(10001);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<ImageView>(lock)->getTexturePath(), "res/ui/images/img_340.png");

    // Drawn again with another gear: overlays are updated in place.
    auto h = gear({{"eid", 2}, {"ceid", 5002}, {"star", 1}, {"uplv", 0}, {"lock", 0}, {"sock", 0}});
    // Each overlay goes its own way on a redraw: the enhancement label and the socket row are
    // removed, while the lock stays as the same node and is merely hidden.
    t.ui.setEquipImg(tile, &h);
    EXPECT_EQ(tile->getTexturePath(), "res/ui/images/img_37.png");
    EXPECT_EQ(t.label(tile, 9997), "Lv60");
    EXPECT_EQ(t.label(tile, 9998), "<none>") << "no +0 on a reused tile";
    EXPECT_FALSE(tile->getChildByTag(9996)) << "no sockets, no row";
    EXPECT_EQ(tile->getChildByTag(10001), lock) << "the lock icon is created once";
    EXPECT_FALSE(lock->isVisible());

    // Puts the sockets, the +12 and the lock back first, so the clearing that follows has
    // something to remove.
    t.ui.setEquipImg(tile, &g);
    t.ui.setEquipImg(tile, nullptr);
    for (int tag : kGearTags) EXPECT_FALSE(tile->getChildByTag(tag)) << tag;
    EXPECT_EQ(tile->getTexturePath(), "res/ui/images/img_36.png");
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/ui/icon/icon_18.png");
    t.ui.setEquipImg(tile, nullptr, true);
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/equip/0.png") << "another player's empty slot";
}

// Follows the glows through redraws of one tile: advp 39040 brings the pair 9999 and 9995, advp 39
// the single 10000, and gear without advp none. Glows of the former kind must be gone after each
// change.
TEST(UICommonTiles, ArtifactGlowsSuitFrameAndTheDevourTier) {
    Tiles t;
    auto tile = t.tile();
    auto twin = gear({{"eid", 1}, {"ceid", 5001}, {"advp", 39040}, {"advlv", 3}});
    t.ui.setEquipImg(tile, &twin);
    auto glow1 = tile->getChildByTag(9999);
    ASSERT_TRUE(glow1);
    ASSERT_TRUE(tile->getChildByTag(9995));
    EXPECT_FALSE(tile->getChildByTag(10000));
    EXPECT_FALSE(tile->getChildByTag(9994)) << "the tier shows only in the devour mode";
    EXPECT_FLOAT_EQ(glow1->getScale(), 1.1f);
    EXPECT_EQ(glow1->getPosition(), (engine::Vec2{50, 50}));
    t.ui.setEquipImg(tile, &twin, false, "tunshi");
    EXPECT_EQ(tile->getChildByTag(9999), glow1) << "created once";
    EXPECT_EQ(t.label(tile, 9994), "T3");

    // The suit flag outranks the grade: star 2 alone would give img_38, yet the frame is img_41.
    // No advlv is set, so even the "tunshi" mode shows no tier.
    auto single = gear({{"eid", 2}, {"ceid", 5001}, {"advp", 39}, {"issuit", 1}, {"star", 2}});
    t.ui.setEquipImg(tile, &single, false, "tunshi");
    EXPECT_FALSE(tile->getChildByTag(9999));
    EXPECT_FALSE(tile->getChildByTag(9995));
    ASSERT_TRUE(tile->getChildByTag(10000));
    EXPECT_FLOAT_EQ(tile->getChildByTag(10000)->getScale(), 0.9f);
    EXPECT_FALSE(tile->getChildByTag(9994)) << "tier 0";
    EXPECT_EQ(tile->getTexturePath(), "res/ui/images/img_41.png") << "a suit piece";

    auto plain = gear({{"eid", 3}, {"ceid", 4242}});
    t.ui.setEquipImg(tile, &plain);
    EXPECT_FALSE(tile->getChildByTag(10000));
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/equip/0.png") << "a gear without a template";

    // Out-of-range values from the server draw the nearest frame and a bounded socket row.
    auto odd = gear({{"eid", 4}, {"ceid", 5001}, {"star", 9.2e18}, {"sock", 1e12}, {"gemstr", "-5,99999999999"}});
    t.ui.setEquipImg(tile, &odd);
    EXPECT_EQ(tile->getTexturePath(), "res/ui/images/img_41.png");
    ASSERT_TRUE(tile->getChildByTag(9996));
    EXPECT_EQ(tile->getChildByTag(9996)->getChildrenCount(), 8u);
}

// Again one tile is reused throughout, so counts, names and the rune glow of the last item must
// not survive into the next. Tag 100 is the count, 101 the name and 789 the glow.
TEST(UICommonTiles, ItemTileCountRunesAndEmptyTile) {
    Tiles t;
    t.image("res/item/11.png", {200, 60, 60, 255});
    t.image("res/skill/1103.png", {60, 200, 60, 255});
    t.image("res/skill/1205.png", {60, 60, 200, 255});
    t.image("res/equip/0.png", {90, 90, 90, 255});
    auto tile = t.tile();

    t.ui.setItemImg(tile, 11, 4);
    EXPECT_EQ(tile->getTexturePath(), "res/ui/images/img_36.png");
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/item/11.png");
    EXPECT_EQ(t.label(tile, 100), "x4");
    EXPECT_EQ(t.label(tile, 101), "") << "only jewels are named";

    // The last argument sets the grade of the frame, 36 + 2 here; without it an ordinary item gets
    // the plain img_36.
    t.ui.setItemImg(tile, 11, 2.5, true, 2);
    EXPECT_EQ(tile->getTexturePath(), "res/ui/images/img_38.png");
    EXPECT_EQ(t.label(tile, 100), "x2.5");

    // Runes take both grade and picture from their id: 1013 has grade 3 and shows skill picture
    // 1103, 2015 has grade 5 and shows 1205. Between two runes the glow node is kept and only its
    // visibility changes.
    t.ui.setItemImg(tile, 1013, 1);
    EXPECT_EQ(tile->getTexturePath(), "res/ui/images/img_39.png") << "the rune's grade is its fourth digit";
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/skill/1103.png");
    auto glow = tile->getChildByTag(789);
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->isVisible()) << "below grade 4";
    t.ui.setItemImg(tile, 2015, 1);
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/skill/1205.png");
    EXPECT_EQ(tile->getChildByTag(789), glow);
    EXPECT_TRUE(glow->isVisible());

    t.ui.setItemImg(tile, 11, 0);
    EXPECT_FALSE(tile->getChildByTag(789)) << "another item takes the rune glow away";
    EXPECT_EQ(t.label(tile, 100), "<none>") << "no stale count on a reused tile";

    t.ui.setItemImg(tile, 11, 3);
    // Item id 0 means an empty tile, and it wins over the count of 3: both labels go. The draw
    // just before makes sure there are labels to remove.
    t.ui.setItemImg(tile, 0, 3);
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/equip/0.png");
    EXPECT_FALSE(tile->getChildByTag(100));
    EXPECT_FALSE(tile->getChildByTag(101));

    auto bare = t.tile();
    t.ui.setItemImg(bare, 11, 1, false);
    EXPECT_FALSE(bare->getChildByTag(101)) << "no name label unless asked for";
}

TEST(UICommonTiles, JewelNamesShowTheirLevelByChannel) {
    struct Case {
        const char* channel;
        long long itemid;
        const char* name;
    } cases[] = {
        {game::Platform::platform_gangtaien, 202, "Lv.12"},   // "Topaz" and two characters before the level
        {game::Platform::platform_asianenios, 201, "Lv.v5"},  // the rule counts characters, whatever they are
        {game::Platform::platform_gangtaiiosen, 301, "Lv.4"},
        {game::Platform::platform_asianen, 11, ""},
        {"local", 302, "Lv.12级"},  // the name less its last 12 characters, not bytes
        {"local", 202, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " " << c.itemid);
        Tiles t;
        // Set before the tile is drawn, as the name is cut at that moment. The fresh Tiles in each
        // round keeps one channel from leaking into the next case.
        t.tc.client().platform().platformType = c.channel;
        auto tile = t.tile();
        t.ui.setItemImg(tile, c.itemid, 1);
        EXPECT_EQ(t.label(tile, 101), c.name);
    }
}

// On a player tile, tags 100 and 101 hold the name and the level, not the count and the name as on
// an item tile. Job and level may arrive as numbers or as text: "1" and 3, 33 and "7" all work.
TEST(UICommonTiles, PlayerTileAndGuardedTextures) {
    Tiles t;
    t.image("res/hero/hero_006.png", {250, 200, 150, 255});
    t.image("res/hero/hero_003.png", {150, 200, 250, 255});
    auto tile = t.tile();
    t.ui.setUserItemImg(tile, json{{"ujob", "1"}, {"sex", 2}, {"senior", 5}, {"uname", "Aria"}, {"ulv", 33}});
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/hero/hero_006.png");
    EXPECT_EQ(t.label(tile, 100), "Aria");
    EXPECT_EQ(t.label(tile, 101), "Lv.33");
    auto nameLabel = tile->getChildByTag(100);
    t.ui.setUserItemImg(tile, json{{"ujob", 3}, {"sex", 1}, {"uname", "Bo"}, {"ulv", "7"}});
    EXPECT_EQ(tile->getChildByTag(100), nameLabel) << "rewritten, not added again";
    EXPECT_EQ(t.label(tile, 100), "Bo");
    EXPECT_EQ(t.label(tile, 101), "Lv.7");
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/hero/hero_003.png");
    // Job 9 has no picture, so the icon keeps what the previous draw loaded; the expected path
    // depends on that order.
    t.ui.setUserItemImg(tile, json{{"ujob", 9}, {"sex", 1}, {"uname", "Cy"}, {"ulv", 1}});
    EXPECT_EQ(t.icon(tile)->getTexturePath(), "res/hero/hero_003.png") << "a job without a head: unchanged";

    // Only files under res/ load.
    t.image("outside.png", {1, 2, 3, 255});
    auto image = ImageView::create();
    // The file does exist in the search folder, so the empty path below shows a refusal and not a
    // failed lookup. The second path starts with res/ but climbs out again, which a plain prefix
    // check would let through.
    t.ui.loadExternalTexture(image, "outside.png");
    t.ui.loadExternalTexture(image, "res/../outside.png");
    EXPECT_EQ(image->getTexturePath(), "");
    auto button = engine::ui::Button::create();
    t.ui.loadExternalTextureNormal(button, "res/hero/hero_006.png");
    t.ui.loadExternalTextureNormal(button, "res/hero/none.png");
    EXPECT_TRUE(t.tc.logged("Texture file res/hero/none.png does not exist"));
    // A name the server sent is logged on one line, in its own order, bounded.
    t.ui.loadExternalTexture(image, "res/head/\t\u202e" + std::string(19228, 'a'));
    // Taking back() of an empty log would be undefined, so the test stops here first.
    ASSERT_FALSE(t.tc.log().empty());
    const std::string& line = t.tc.log().back();
    // The tab and U+202E, the right-to-left override that would reorder the shown line, appear as
    // visible escapes. The name runs to over 19,000 characters, yet the line has to stay under 400
    // bytes.
    EXPECT_TRUE(line.starts_with("Texture file res/head/\\t\\u{202E}aaa")) << line.substr(0, 60);
    EXPECT_LT(line.size(), 400u);
    EXPECT_EQ(line.find('\t'), std::string::npos);
    EXPECT_EQ(line.find("\u202e"), std::string::npos);

    // Visibility and touch change together, so a hidden button does not go on catching taps.
    UICommon::setVisible(button, false);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isTouchEnabled());
    UICommon::setVisible(button, true);
    EXPECT_TRUE(button->isVisible() && button->isTouchEnabled());
}

// The three builders differ in placement. On the 300 x 200 panel, with y running upwards,
// createRichText hangs its text from the top left corner (0, 200) at full width, createRichText2
// anchors it by its centre at (190, 0), and createRichText3 centres it at (150, 100).
TEST(UICommonText, RichTextBuildersPlaceTheirTextInTheParent) {
    Tiles t;
    auto panel = engine::ui::Layout::create();
    panel->setContentSize({300, 200});
    game::RichElements text{game::RTE("Hello "), game::RTE("world", 20, {255, 0, 0})};

    auto r1 = t.ui.createRichText(panel, text);
    EXPECT_EQ(r1->getParent(), panel.get());
    EXPECT_EQ(r1->getElements().size(), 2u);
    EXPECT_EQ(r1->getAnchorPoint(), (engine::Vec2{0, 1}));
    EXPECT_EQ(r1->getPosition(), (engine::Vec2{0, 200}));
    EXPECT_FLOAT_EQ(r1->getContentSize().width, 300);

    auto r2 = t.ui.createRichText2(panel, text);
    EXPECT_EQ(r2->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(r2->getPosition(), (engine::Vec2{190, 0}));

    auto r3 = t.ui.createRichText3(panel, text);
    // Lays the text out now, so that the width read below is that of the text.
    r3->formatText();
    EXPECT_EQ(r3->getPosition(), (engine::Vec2{150, 100}));
    EXPECT_LT(r3->getContentSize().width, 300) << "as wide as its text";

    auto label = UICommon::createLabel("Lv.3", 18);
    EXPECT_EQ(label->getString(), "Lv.3");
    EXPECT_FLOAT_EQ(label->getFontSize(), 18);
}

TEST(UICommonAnimation, CountedLoopsRemoveTheSpriteAndEndlessOnesStay) {
    Tiles t;
    auto scene = t.tc.engine().director().getRunningScene();
    auto twice = t.ui.createAnimation("res/effects/main-equip.plist", "res/effects/main-equip.png", "_%03d.png", 25, 12,
                                      engine::Vec2{0.5f, 0.5f}, 0.9f, 2);
    auto badge = t.ui.createNewAnimation();
    EXPECT_TRUE(twice->isBlendAdditive());
    EXPECT_EQ(badge->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    scene->addChild(twice);
    scene->addChild(badge);
    // One pass is 25 frames at 12 a second, about 2.08 s, so two take 4.17 s. This stops at 3.97
    // s, inside the second pass; the next step reaches 4.37 s, past the end. The sprite then has
    // no parent, but the test's own pointer keeps it valid.
    t.tc.advance(25.0 / 12 * 2 - 0.2);
    EXPECT_EQ(twice->getParent(), scene.get()) << "still in its second pass";
    t.tc.advance(0.4);
    EXPECT_EQ(twice->getParent(), nullptr);
    t.tc.advance(5);
    EXPECT_EQ(badge->getParent(), scene.get());
}

TEST(UICommonAnimation, FramesComeFromTheSheetAndAreDrawnFromTheImageNamed) {
    Tiles t;
    // 25 frames of 4 pixels fill exactly the 100-pixel width of the image written next. The sheet
    // names another texture, so the path checked below can only come from the image argument.
    t.sheet("res/effects/main-equip.plist", "_", 25, 4);
    t.image("res/effects/main-equip.png", {255, 200, 0, 255}, 100);

    auto glow = t.ui.createAnimation("res/effects/main-equip.plist", "res/effects/main-equip.png", "_%03d.png", 25, 12,
                                     engine::Vec2{0.5f, 0.5f}, 0.9f, 0);
    EXPECT_EQ(glow->getSpriteFrameName(), "_001.png");
    EXPECT_EQ(glow->getTexturePath(), "res/effects/main-equip.png");
    t.tc.engine().director().getRunningScene()->addChild(glow);
    // Just past one frame's time of 1/12 s, which has to show the second frame and not yet the
    // third.
    t.tc.advance(1.0 / 12 + 0.02);
    EXPECT_EQ(glow->getSpriteFrameName(), "_002.png");
    std::set<std::string> seen;
    for (int i = 0; i < 60 * 5; ++i) {  // two passes and more
        t.tc.frame();
        seen.insert(glow->getSpriteFrameName());
    }
    // The set keeps a name once, so 25 means that the whole sheet was shown, with no frame skipped
    // at the point where the loop starts over.
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(glow->getParent(), t.tc.engine().director().getRunningScene().get()) << "loops 0 plays on";
}

}  // namespace

namespace {

// Tiles and text builders as a player sees them, drawn by the software
// renderer with stand-in art: frames in their grade colours, plain icons.
TEST(UICommonRender, TilesAndTextOnAPanel) {
    Tiles t;
    // The index matches the picture number less 36: entry 0 is the plain frame img_36, 1 to 4 are
    // the star grades and 5 is the suit frame img_41.
    const engine::Color4B grades[] = {{150, 150, 150, 255}, {19, 200, 19, 255}, {0, 130, 230, 255},
                                      {200, 51, 200, 255},  {240, 180, 0, 255}, {220, 30, 30, 255}};
    for (int i = 0; i < 6; ++i) {
        engine::render::RgbaImage frame{100, 100, {}};
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // The grade colour covers only a 5-pixel rim, so the samples at the end must fall
                // within it.
                bool rim = x < 5 || y < 5 || x >= 95 || y >= 95;
                engine::Color4B c = rim ? grades[i] : engine::Color4B{45, 45, 55, 255};
                frame.pixels.insert(frame.pixels.end(), {c.r, c.g, c.b, c.a});
            }
        fs::create_directories(t.art / "res/ui/images");
        ASSERT_EQ(engine::render::writePng(t.art / fmt::format("res/ui/images/img_{}.png", 36 + i), frame), "");
    }
    t.image("res/ui/icon/icon_18.png", {70, 70, 80, 255}, 80);
    t.image("res/equip/101.png", {180, 120, 90, 255}, 80);
    t.image("res/equip/302.png", {120, 140, 170, 255}, 80);
    t.image("res/item/11.png", {210, 190, 80, 255}, 80);
    t.image("res/item/302.png", {60, 200, 230, 255}, 80);
    t.image("res/skill/1205.png", {150, 90, 220, 255}, 80);
    t.image("res/hero/hero_005.png", {230, 190, 160, 255}, 80);
    t.image("res/ui/icon/icon_28.png", {30, 30, 30, 255});
    t.image("res/ui/icon/icon_31.png", {0, 120, 255, 255});
    t.image("res/ui/images/img_340.png", {240, 240, 240, 255}, 24);

    // Count and frame size must agree between each sheet and its glow image, or the frames would
    // cut the circles in the wrong places.
    t.sheet("res/effects/main-equip.plist", "_", 25, 120);
    t.glowImage("res/effects/main-equip.png", {255, 160, 40}, 25, 120);
    t.sheet("res/effects/main-equip3.plist", "adv3_", 30, 120);
    t.glowImage("res/effects/main-equip3.png", {120, 60, 255}, 30, 120);

    auto scene = engine::Scene::create();
    auto panel = engine::ui::Layout::create();
    panel->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    panel->setBackGroundColor({235, 228, 210});
    panel->setContentSize({640, 520});
    scene->addChild(panel);

    // Anchoring at the lower left makes x and y the tile's corner, which the pixel checks count
    // from. The panel holds the tile once it is added, so the callers can pass the result on
    // without keeping it.
    auto place = [&](float x, float y) {
        auto tile = t.tile();
        tile->setAnchorPoint({0, 0});
        tile->setPosition(x, y);
        panel->addChild(tile);
        return tile;
    };
    auto orange =
        gear({{"eid", 1}, {"ceid", 5001}, {"star", 4}, {"uplv", 12}, {"lock", 1}, {"sock", 2}, {"gemstr", "302,0"}});
    auto suit = gear({{"eid", 2}, {"ceid", 5002}, {"star", 3}, {"issuit", 1}, {"uplv", 5}, {"sock", 3}});
    auto twin = gear({{"eid", 3}, {"ceid", 5001}, {"star", 2}, {"advp", 39040}, {"advlv", 3}});
    t.ui.setEquipImg(place(20, 390), nullptr);
    t.ui.setEquipImg(place(140, 390), &orange);
    t.ui.setEquipImg(place(260, 390), &suit);
    t.ui.setEquipImg(place(380, 390), &twin, false, "tunshi");
    auto single = gear({{"eid", 4}, {"ceid", 5002}, {"star", 0}, {"advp", 39}});
    t.ui.setEquipImg(place(500, 390), &single);
    t.ui.setItemImg(place(20, 250), 11, 4);
    t.ui.setItemImg(place(140, 250), 2015, 1);
    t.ui.setItemImg(place(260, 250), 302, 3);
    t.ui.setUserItemImg(place(380, 250), json{{"ujob", 1}, {"sex", 1}, {"uname", "Aria"}, {"ulv", 33}});

    auto box = engine::ui::Layout::create();
    box->setContentSize({600, 90});
    box->setPosition(20, 100);
    panel->addChild(box);
    // The durations read "1H 2M 5S", "1D 1H 1M " and "59M ago". The minutes text brings its own
    // trailing blank, which is why "- seen" starts without one.
    t.ui.createRichText(box, {game::RTE("Initial Score: 130\n"), game::RTE("STR +12  ", 20, UICommon::GreenE),
                              game::RTE("DMG Bonus +1.5%  ", 20, UICommon::BlueE),
                              game::RTE("Rest " + UICommon::timeFormat(3725) + " - offline " +
                                            UICommon::timeFormatMin(90061) + "- seen " + UICommon::timeAgoStr(3599),
                                        20, UICommon::PurpleE)});
    auto centre = engine::ui::Layout::create();
    centre->setContentSize({600, 60});
    centre->setPosition(20, 40);
    panel->addChild(centre);
    t.ui.createRichText3(centre, {game::RTE(UICommon::timeFormatNumber(90061), 30, UICommon::Red)});

    auto image = testing_support::drawScene(t.tc, "uicommon-tiles", *scene, {640, 520});

    // Rows are stored from the top with four bytes to a pixel, while the scene counts y from the
    // bottom; callers therefore pass 520 minus the scene height.
    auto at = [&](int x, int y) {  // top-left origin
        const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
        return engine::Color4B{p[0], p[1], p[2], p[3]};
    };
    // The tile stands at (140, 390), so (142, 392) is 2 pixels in from its left and bottom edges,
    // inside the 5-pixel rim.
    EXPECT_EQ(at(142, 520 - 392), grades[4]) << "the orange gear's frame";
    // The suit gear has star 3, so purple here would mean that the grade had won over the suit
    // flag.
    EXPECT_EQ(at(262, 520 - 392), grades[5]) << "a suit piece's frame";
    // Scene point (150, 480) is 10 pixels in from the left and top edges of the tile, past the rim
    // and on the 24-pixel lock picture.
    EXPECT_EQ(at(150, 520 - 480), (engine::Color4B{240, 240, 240, 255})) << "the lock icon at the top left";
}

}  // namespace
