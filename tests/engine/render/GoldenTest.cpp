// One picture per widget family, compared with a committed golden image.
// IDLE_UPDATE_GOLDEN=1 rewrites the goldens instead (look at them before
// committing).

#include <cstdlib>

#include "RenderTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace rendertest {
namespace {

using namespace engine;
using namespace engine::ui;

// The tests add this before their other children, so it lies underneath and translucent widgets
// blend with a known colour.
std::shared_ptr<Layout> backdrop(Size size, Color3B colour) {
    auto bg = Layout::create();
    bg->setContentSize(size);
    bg->setBackGroundColor(colour);
    return bg;
}

// Renders the scene a test has built and compares it with the golden of the given name. The fatal
// assertions and the skip in check() return from check() alone, not from the test that called it,
// so each test calls it as its last step.
struct GoldenTest : RenderFixture {
    void check(const std::string& name, Size size) {
        RgbaImage actual = render(size);
        fs::path golden = fs::path(IDLE_RESOURCE_ROOT) / "tests/engine/render/golden" / (name + ".png");
        const char* update = std::getenv("IDLE_UPDATE_GOLDEN");
        // Just the value 1 rewrites; any other value, such as 0, compares as usual. The skip keeps
        // a rewriting run from looking like a passed comparison.
        if (update && std::string(update) == "1") {
            // writePng hands back an error text, which is empty on success.
            ASSERT_EQ(render::writePng(golden, actual), "");
            GTEST_SKIP() << "golden rewritten: " << golden;
        }
        auto expected = render::readPng(golden);
        ASSERT_TRUE(expected) << "missing golden " << golden << " (run with IDLE_UPDATE_GOLDEN=1)";
        // Glyph rasterisation may move a few edge pixels between FreeType builds.
        Difference d = compare(actual, *expected, 40);
        // A 320 x 200 picture has 64000 pixels, so 320 of them may differ. The cast comes first so
        // that the product is computed as size_t.
        std::size_t allowed = static_cast<std::size_t>(actual.width) * actual.height / 200;  // 0.5 %
        // The count catches strong changes in a small area, the mean a slight change spread over
        // the whole picture.
        if (d.differing > allowed || d.meanAbs > 2.0) {
            fs::path out = fs::path(::testing::TempDir()) / (name + ".actual.png");
            render::writePng(out, actual);
            FAIL() << name << ": " << d.differing << " pixels differ (mean " << d.meanAbs << "), actual written to "
                   << out;
        }
    }
};

TEST_F(GoldenTest, RichTextWrapsRunsOfSeveralFontsColoursAndAnImage) {
    scene->addChild(backdrop({320, 200}, {250, 248, 240}));
    auto rt = RichText::create();
    // With adapting to the content turned off, the width of 280 set next is the limit at which
    // runs wrap. The anchor pins the top left corner at (20, 185), so further lines grow
    // downwards.
    rt->ignoreContentAdaptWithSize(false);
    rt->setContentSize({280, 0});
    rt->setAnchorPoint({0, 1});
    rt->setPosition(20, 185);
    rt->pushBackElement(
        RichElementText::create(1, {0, 0, 0}, 255, "The hero fights by itself on the world map, ", "Calibri", 22));
    rt->pushBackElement(RichElementText::create(2, {200, 30, 30}, 255, "one fight after another ", "Calibri", 22));
    rt->pushBackElement(RichElementImage::create(3, {255, 255, 255}, 255, "icon.png"));
    rt->pushBackElement(RichElementText::create(4, {30, 90, 200}, 255, " while loot piles up.", "Calibri", 22));
    rt->pushBackElement(RichElementNewLine::create());
    rt->pushBackElement(RichElementText::create(5, {20, 120, 40}, 255, "Bold run \xE2\x8A\x99\xEF\xB9\x8F\xE2\x8A\x99 ",
                                                "Calibri-Bold", 26));
    rt->pushBackElement(
        RichElementText::create(6, {0, 0, 0}, 128, "half-transparent small text that wraps too", "Calibri", 16));
    scene->addChild(rt);
    check("rich_text_wrap", {320, 200});
}

TEST_F(GoldenTest, ButtonsShowNormalPressedAndDisabledWithImagesAndPlaceholders) {
    scene->addChild(backdrop({400, 130}, {40, 40, 48}));
    const char* titles[3] = {"Normal", "Pressed", "Disabled"};
    // Row 0 uses real images, row 1 a file name that has none. The columns stand at x = 70, 200
    // and 330, the rows at y = 95 and 35.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) {
            auto b = row == 0 ? Button::create("btn.png", "btn_pressed.png") : Button::create("missing_button.png");
            // There is no image to take a size from, so the placeholder is given one.
            if (row == 1) b->setContentSize({120, 40});
            b->setPosition(70 + 130 * i, 95 - 60 * row);
            b->setTitleText(titles[i]);
            b->setTitleFontSize(20);
            // The state is set directly, as no touch is simulated here.
            if (i == 1) b->setHighlighted(true);
            if (i == 2) b->setEnabled(false);
            scene->addChild(b);
        }
    check("button_states", {400, 130});
}

TEST_F(GoldenTest, ListViewClipsItemsScrolledPastItsEdges) {
    scene->addChild(backdrop({240, 240}, {60, 60, 60}));
    auto list = ListView::create();
    list->setContentSize({200, 150});
    list->setPosition(20, 45);
    list->setBackGroundColor({230, 230, 230});
    list->setItemsMargin(6);
    // Six items of 40 and five margins of 6 add up to 270 in a view of 150, so 120 are out of
    // sight at any scroll position.
    for (int i = 0; i < 6; ++i) {
        auto item = Layout::create();
        item->setContentSize({200, 40});
        item->setBackGroundColor(i % 2 ? Color3B{120, 170, 230} : Color3B{240, 190, 90});
        auto label = Text::create("Item " + std::to_string(i + 1), "", 22);
        label->setTextColor({20, 20, 20, 255});
        label->setPosition(100, 20);
        item->addChild(label);
        list->pushBackCustomItem(item);
    }
    // Must follow the items, since the scroll range depends on their total height. Of the surplus
    // of 120, 30 % is 36, so the first item, 40 high, is cut through instead of hidden whole.
    list->jumpToPercentVertical(30);
    scene->addChild(list);
    // A rotated, scaled, half-faded child of a clipped panel is cut by the clip too.
    auto frame = Layout::create();
    frame->setContentSize({200, 30});
    frame->setPosition(20, 8);
    frame->setClippingEnabled(true);
    frame->setBackGroundColor({30, 30, 30});
    auto bar = Layout::create();
    bar->setContentSize({120, 16});
    bar->setBackGroundColor({250, 250, 250});
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(100, 15);
    // Scaled by 1.5 the bar measures 180 by 24, and turned by 20 degrees it is about 84 high and
    // 177 wide. It therefore sticks out above and below the panel of 200 by 30, but not at the
    // sides.
    bar->setRotation(20);
    bar->setScale(1.5f);
    bar->setOpacity(160);
    frame->addChild(bar);
    scene->addChild(frame);
    check("list_clipping", {240, 240});
}

TEST_F(GoldenTest, ProgressBarsFillByPercentFromEitherSide) {
    scene->addChild(backdrop({300, 170}, {235, 235, 235}));
    // The cases cover both ends of the range, a partial fill from each side, a stretched nine-part
    // bar and a texture that does not exist.
    struct Case {
        float percent;
        LoadingBarDirection dir;
        const char* texture;
        bool scale9;
    } cases[] = {
        {0, LoadingBarDirection::Left, "bar.png", false},   {35, LoadingBarDirection::Left, "bar.png", false},
        {100, LoadingBarDirection::Left, "bar.png", false}, {60, LoadingBarDirection::Right, "bar.png", false},
        {70, LoadingBarDirection::Left, "bar.png", true},   {50, LoadingBarDirection::Left, "no_bar.png", false},
    };
    // With a step of 27 the six bars go from y = 155 down to y = 20, which leaves a gap of 7
    // between bars 20 high.
    float y = 155;
    for (const Case& c : cases) {
        auto bar = LoadingBar::create(c.texture, c.percent);
        bar->setDirection(c.dir);
        if (c.scale9) {
            bar->setScale9Enabled(true);
            // The insets mark the middle part that stretches; the edges around it, 4 wide at the
            // start, keep their size when the bar grows to 260 by 20.
            bar->setCapInsets({4, 4, 192, 12});
            bar->setContentSize({260, 20});
        } else if (!bar->isTextureFound()) {
            bar->setContentSize({200, 20});
        }
        bar->setAnchorPoint({0, 0.5f});
        bar->setPosition(20, y);
        y -= 27;
        scene->addChild(bar);
    }
    auto tint = LoadingBar::create("bar.png", 80);
    tint->setAnchorPoint({0, 0.5f});
    // Anchored at mid-height on y = 0, its upper half lies inside the picture, so drawing it by
    // mistake would alter the image.
    tint->setPosition(20, 0);
    tint->setColor({120, 160, 255});
    tint->setVisible(false);  // hidden widgets draw nothing
    scene->addChild(tint);
    check("progress_bar", {300, 170});
}

}  // namespace
}  // namespace rendertest
