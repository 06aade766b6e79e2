/*
 * Draws small scenes and checks the pixels, counters and callbacks that come out. Tests of a
 * single picture go through the fixture's render(); those about what lasts from one frame to the
 * next keep one canvas and one SceneRenderer and draw several times. Scene points count up from
 * the bottom while picture rows count down from the top, and atPoint() converts between them.
 * Further tests hold the SDL canvas against the software one, the dirty mark against the scene's
 * signature, and a saved screenshot against a fresh drawing.
 */
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SceneSignature.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace rendertest {
namespace {

using namespace engine;
using namespace engine::ui;
using render::SceneRenderer;
using render::SoftwareCanvas;

// Copied into an array so that one EXPECT_EQ compares the four channels together and prints them
// when they differ.
std::array<int, 4> at(const RgbaImage& img, int x, int y) {
    const std::uint8_t* p = pixelAt(img, x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Pixel (x, y) of the picture, with y counted in points from the bottom.
std::array<int, 4> atPoint(const RgbaImage& img, int x, int yUp) { return at(img, x, img.height - 1 - yUp); }

// No position is set: the tests rely on the panel covering its parent from the bottom-left corner.
std::shared_ptr<Layout> solid(Size size, Color3B colour) {
    auto l = Layout::create();
    l->setContentSize(size);
    l->setBackGroundColor(colour);
    return l;
}

using RendererTest = RenderFixture;

// One renderer serves the whole test, because its count of created textures adds up over the
// frames.
TEST_F(RendererTest, ALabelKeepsItsTextureUntilWhatItShowsChanges) {
    SoftwareCanvas canvas(200, 100);
    SceneRenderer r(canvas, resolver(), fonts);
    auto label = Text::create("Gold 100", "", 20);
    label->setPosition(100, 50);
    scene->addChild(label);

    r.render(scene.get(), {200, 100});
    r.render(scene.get(), {200, 100});
    label->setPosition(90, 40);  // moving is not a change of the texture
    r.render(scene.get(), {200, 100});
    // Three frames, the last after a move, share the one texture made in the first.
    EXPECT_EQ(r.stats().textTexturesCreated, 1u);

    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"text", [&] { label->setString("Gold 200"); }},
        {"colour",
         [&] {
             label->setTextColor({255, 0, 0, 255});
         }},
        {"size", [&] { label->setFontSize(24); }},
        {"font", [&] { label->setFontName("Calibri-Bold"); }},
    };
    // Starts at the texture made above and goes up by one for each step, ending at 5.
    std::uint64_t expected = 1;
    for (const Step& s : steps) {
        s.change();
        r.render(scene.get(), {200, 100});
        r.render(scene.get(), {200, 100});
        // The first frame after the change must add one texture and the second none. A renderer
        // that made a new one each frame would already be one too high at the first step.
        EXPECT_EQ(r.stats().textTexturesCreated, ++expected) << s.what;
    }
    // A wrap width that splits the text makes new lines.
    label->setTextAreaSize({40, 0});
    r.render(scene.get(), {200, 100});
    // How many lines the text breaks into depends on the font's widths, so the test asks for more
    // textures but not for an exact number.
    EXPECT_GT(r.stats().textTexturesCreated, expected);
}

TEST_F(RendererTest, MissingFilesAndBrokenFontsDrawPlaceholdersWithoutFailing) {
    // This file exists, so the lookup succeeds and the failure comes from reading its contents.
    // The unnamed stream closes at the end of the statement, before anything opens the file.
    std::ofstream(dir / "not_a_png.png") << "definitely not a picture";
    struct Case {
        const char* what;
        // The cases hold functions, not nodes, so each widget is made just before it is drawn.
        std::function<NodePtr()> make;
    } cases[] = {
        {"missing image", [] { return ImageView::create("no/such/image.png"); }},
        {"unreadable image", [] { return ImageView::create("not_a_png.png"); }},
        {"button without images", [] { return Button::create("no_normal.png", "no_pressed.png"); }},
        {"panel with a missing background",
         [] {
             auto l = Layout::create();
             l->setBackGroundImage("no_bg.png");
             return l;
         }},
        {"check box without images",
         [] {
             auto c = CheckBox::create("no_box.png", "no_cross.png");
             c->setSelected(true);
             return c;
         }},
        {"slider without images",
         [] {
             auto s = Slider::create();
             s->setPercent(50);
             return s;
         }},
    };
    for (const Case& c : cases) {
        // Without this the widget of the case before would still be drawn and could light the
        // points checked below.
        scene->removeAllChildren();
        scene->addChild(solid({100, 100}, {0, 0, 0}));
        NodePtr n = c.make();
        n->setContentSize({60, 40});
        n->setAnchorPoint({0.5f, 0.5f});
        // Centred here, a 60 x 40 widget spans 20 to 80 across and 30 to 70 up. The point (21, 50)
        // lies just inside its left edge and (5, 5) well outside.
        n->setPosition(50, 50);
        scene->addChild(n);
        RgbaImage img = render({100, 100});
        // Something is drawn where the widget is, nothing far outside it.
        auto mid = atPoint(img, 50, 50), rim = atPoint(img, 21, 50), out = atPoint(img, 5, 5);
        EXPECT_TRUE(mid[0] > 0 || rim[0] > 0) << c.what;
        EXPECT_EQ(out[0], 0) << c.what;
    }

    // Fonts that do not open: text is still laid out and drawn as a bar.
    std::ofstream(dir / "fake.ttf") << "not a font";
    // rfind with position 0 tests for a leading "res/fonts/". Those names lead to the file that is
    // no font; others keep the usual lookup.
    FontCache broken([this](const std::string& name) {
        return name.rfind("res/fonts/", 0) == 0 ? (dir / "fake.ttf").string() : resolve(name);
    });
    scene->removeAllChildren();
    auto label = Text::create("Still here", "", 30);
    label->setPosition(50, 50);
    scene->addChild(label);
    RgbaImage img = render::renderToImage(scene.get(), {100, 100}, resolver(), broken);
    EXPECT_EQ(img.width, 100);
}

// A missing image is named once in the log, however often it is drawn, and
// its stand-in carries the file's name so the gap is easy to trace.
TEST_F(RendererTest, AMissingImageIsLoggedOnceAndDrawnAsALabelledPlaceholder) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the former sink has to be back in place before this
    // test ends.
    LogSink previous = setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    auto view = ImageView::create("res/ui/images/no_such_icon.png");
    view->setContentSize({200, 60});
    view->setAnchorPoint({0, 0});
    scene->addChild(view);
    RgbaImage first = render({200, 60});
    // Only the log matters here: the second drawing gives the renderer the chance to report the
    // same file again.
    render({200, 60});
    setLogSink(previous);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "image missing: res/ui/images/no_such_icon.png"), 1)
        << ::testing::PrintToString(lines);

    // The label: light text on the dark stand-in, in its middle band only.
    auto light = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(first, x, y)[0] > 180;
        return n;
    };
    // The middle band is 160 x 20 = 3,200 pixels, of which more than 40 must be lit. The next
    // check takes rows 2 to 7, near the upper edge, and allows none.
    EXPECT_GT(light(20, 180, 20, 40), 40) << "no label";
    EXPECT_EQ(light(2, 198, 2, 8), 0) << "the label runs past the middle";
    // Without a name there is no label: the plain stand-in.
    scene->removeAllChildren();
    auto unnamed = ImageView::create();
    unnamed->setContentSize({200, 60});
    unnamed->setAnchorPoint({0, 0});
    scene->addChild(unnamed);
    RgbaImage plain = render({200, 60});
    int lit = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 180; ++x) lit += at(plain, x, y)[0] > 180;
    // Same band and threshold as for the named image, so light pixels there can be put down to the
    // name.
    EXPECT_EQ(lit, 0);
}

TEST_F(RendererTest, TheTextObserverSeesEachLineWhereAndAsItIsDrawnOverWhatLiesUnderIt) {
    // The canvas is kept by the test, not hidden in render(), because the observer reads it in the
    // middle of a frame.
    SoftwareCanvas canvas(200, 100);
    SceneRenderer r(canvas, resolver(), fonts);
    auto ground = solid({200, 100}, {40, 80, 120});
    ground->setBackGroundColorType(BackGroundColorType::Solid);
    scene->addChild(ground);
    auto label = Text::create("Gold", "", 20);
    label->setTextColor({255, 255, 0, 255});
    label->setAnchorPoint({0, 0});
    label->setPosition(20, 30);
    label->setOpacity(128);
    label->setScale(1.5f);
    ground->addChild(label);
    // A missing picture's placeholder is labelled with its file name: no text of the scene.
    auto missing = ImageView::create("no/such/picture.png");
    missing->ignoreContentAdaptWithSize(false);
    missing->setContentSize({120, 40});
    missing->setPosition(100, 80);
    scene->addChild(missing);

    // The values are copied while the callback runs; the corner pixel in particular has to be read
    // before the line is drawn over it.
    struct Seen {
        const Node* node;
        std::string text;
        render::PixelRect box;
        Color4B colour;
        float size;
        std::array<int, 4> under;  // the box's corner pixel before the line
    };
    std::vector<Seen> seen;
    int after = 0;
    // The first callback runs before a line is drawn and the second after it, which is why the
    // first still finds the bare ground on the canvas.
    r.setTextObserver({[&](const SceneRenderer::TextLine& l) {
                           seen.push_back({l.node, std::string(l.text), l.box, l.colour, l.pixelSize,
                                           at(canvas.image(), l.box.x, l.box.y)});
                       },
                       [&](const SceneRenderer::TextLine&) { ++after; }});
    r.render(scene.get(), {200, 100});

    // Exactly one line: the placeholder's file name is drawn too but must not be reported. This
    // stops the test before seen[0] is read from an empty list.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(after, 1);
    const Seen& s = seen[0];
    // The observer hands over the label itself, so a reported line can be traced to its node.
    EXPECT_EQ(s.node, label.get());
    EXPECT_EQ(s.text, "Gold");
    EXPECT_EQ(s.colour, (Color4B{255, 255, 0, 128})) << "the opacity cascades into the colour";
    // 20 points times the label's scale of 1.5; the canvas has one pixel to a point.
    EXPECT_FLOAT_EQ(s.size, 30) << "the scale too";
    // y down: the line box sits above the label's bottom-left corner at (20, 100 - 30).
    EXPECT_NEAR(s.box.x, 20, 1);
    EXPECT_NEAR(s.box.y + s.box.h, 70, 1);
    // The unscaled line height is measured at size 20 and then scaled, so a pixel is left for
    // rounding.
    EXPECT_NEAR(s.box.h, fonts.lineSkip("", 20) * 1.5f, 1);
    // The ground's colour unmixed: neither the label's yellow nor its opacity of 128 has touched
    // it yet.
    EXPECT_EQ(s.under, (std::array<int, 4>{40, 80, 120, 255}));
}

TEST_F(RendererTest, AnOutlineHugsItsTextOnEverySide) {
    // Grey of 128 lies between the two limits used below, 30 and 230, so the ground counts neither
    // as text nor as outline.
    scene->addChild(solid({240, 80}, {128, 128, 128}));
    auto label = Text::create("Hello", "", 26);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setPosition(120, 40);
    scene->addChild(label);
    RgbaImage img = render({240, 80});
    // Rows and columns holding text (near white) and outline (near black).
    int textTop = img.height, textBottom = -1, lineTop = img.height, lineBottom = -1;
    int textLeft = img.width, lineLeft = img.width;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            auto p = at(img, x, y);
            if (p[0] > 230)
                textTop = std::min(textTop, y), textBottom = std::max(textBottom, y), textLeft = std::min(textLeft, x);
            if (p[0] < 30)
                lineTop = std::min(lineTop, y), lineBottom = std::max(lineBottom, y), lineLeft = std::min(lineLeft, x);
        }
    ASSERT_GE(textBottom, 0);
    ASSERT_GE(lineBottom, 0);
    // The outline stands at most its width (plus a pixel of rounding) beyond the text, and never inside it.
    for (int d : {textTop - lineTop, lineBottom - textBottom, textLeft - lineLeft}) {
        // For each side, d is how far the outline reaches beyond the text. A negative value would
        // mean text sticking out of its outline.
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 3);
    }
}

TEST_F(RendererTest, OpacityAndColourCascadeAndRotationTurnTheImage) {
    // A 20x10 image: left half red, right half blue.
    write("halves.png", makeImage(20, 10, [](int x, int) -> Color4B {
              return x < 10 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
          }));
    // The parent has no size of its own; the image sits at its origin and so is centred on (50,
    // 50).
    auto parent = Widget::create();
    parent->setPosition(50, 50);
    scene->addChild(solid({100, 100}, {0, 0, 0}));
    scene->addChild(parent);
    auto img = ImageView::create("halves.png");
    // The image now spans 30 to 70 across and 40 to 60 up, red left of 50 and blue right of it.
    // The points 40 and 60 lie in the middle of each half.
    img->setScale(2);  // 40 x 20 points
    parent->addChild(img);

    RgbaImage plain = render({100, 100});
    EXPECT_EQ(atPoint(plain, 40, 50), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(atPoint(plain, 60, 50), (std::array<int, 4>{0, 0, 255, 255}));

    parent->setOpacity(128);
    parent->setColor({255, 255, 0});  // keeps red, removes blue
    RgbaImage faded = render({100, 100});
    // Full red at opacity 128 over black gives 255 * 128 / 255 = 128, with 2 left for rounding.
    EXPECT_NEAR(atPoint(faded, 40, 50)[0], 128, 2);
    // The parent's yellow has blue 0, and multiplying by it removes the image's blue altogether.
    EXPECT_EQ(atPoint(faded, 60, 50)[2], 0);

    // Back to full strength, so that the turned image can be compared with pure red and blue.
    parent->setOpacity(255);
    parent->setColor({255, 255, 255});
    img->setRotation(90);  // clockwise: the red half goes to the top
    RgbaImage turned = render({100, 100});
    EXPECT_EQ(atPoint(turned, 50, 60), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(atPoint(turned, 50, 40), (std::array<int, 4>{0, 0, 255, 255}));
    // Turned, the image spans only 40 to 60 across, so 35, which was red before, shows the black
    // ground.
    EXPECT_EQ(atPoint(turned, 35, 50)[0], 0);  // no longer wide
}

TEST_F(RendererTest, ScrollViewClipsItsContentAndFollowsItsPosition) {
    scene->addChild(solid({100, 100}, {0, 0, 0}));
    auto view = ScrollView::create();
    view->setContentSize({50, 50});
    // The view covers 25 to 75 both ways, a quarter of the height of its 200-point content.
    view->setPosition(25, 25);
    view->setInnerContainerSize({50, 200});
    auto tall = solid({50, 200}, {0, 255, 0});
    auto band = solid({50, 10}, {255, 0, 0});
    // With the content's top at the view's top, the band's 190 to 200 lands on 65 to 75 of the
    // picture. That is why the check below reads height 70.
    band->setPosition(0, 190);  // at the top of the content
    tall->addChild(band);
    view->addChild(tall);
    scene->addChild(view);

    view->jumpToTop();
    RgbaImage top = render({100, 100});
    EXPECT_EQ(atPoint(top, 50, 70)[0], 255);  // the band shows at the view's top
    EXPECT_EQ(atPoint(top, 50, 80)[1], 0);    // nothing above the view
    EXPECT_EQ(atPoint(top, 50, 20)[1], 0);    // nor below it

    view->jumpToBottom();
    RgbaImage bottom = render({100, 100});
    // Scrolled down, the view shows heights 0 to 50 of the content, so 70 in the picture is 45 in
    // the content: plain green, far from the band.
    EXPECT_EQ(atPoint(bottom, 50, 70), (std::array<int, 4>{0, 255, 0, 255}));
}

TEST_F(RendererTest, ACullingContainerWalksOnlyTheChildrenInSightAndDrawsTheSame) {
    auto view = ScrollView::create();
    view->setContentSize({50, 50});
    view->setInnerContainerSize({50, 1000});
    for (int i = 0; i < 100; ++i) {
        // Red rises by 2 a row, up to 198 for the last, which still fits a byte. No two rows look
        // alike, so a missing or shifted one changes the picture.
        auto row = solid({50, 10}, {static_cast<std::uint8_t>(i * 2), 255, 0});
        // Row 0 is at the top, 990 to 1000, and row 99 at the bottom, 0 to 10.
        row->setPosition(0, 990 - 10.0f * i);
        row->addChild(solid({10, 5}, {0, 0, 255}));  // inside the row's box
        view->addChild(row);
    }
    // The view now shows heights 500 to 550. Row 49 starts at 500 and row 45 ends at 550; rows 44
    // and 50 merely touch the edges and must not be walked.
    view->setInnerContainerPosition({0, -500});  // rows 45 to 49 in sight
    scene->addChild(view);

    SoftwareCanvas canvas(50, 50);
    SceneRenderer renderer(canvas, resolver(), fonts);
    renderer.render(scene.get(), {50, 50});
    // A copy, since the next frame draws over the canvas.
    const RgbaImage all = canvas.image();
    const auto everything = renderer.stats().nodesVisited;

    view->getInnerContainer()->setChildCullingEnabled(true);
    renderer.render(scene.get(), {50, 50});
    // Nothing in the scene has moved between the two frames, so the pictures must match exactly,
    // with tolerance 0.
    EXPECT_EQ(compare(canvas.image(), all, 0).differing, 0u);
    // The scene, the view, its container and five rows of two nodes each.
    EXPECT_EQ(renderer.stats().nodesVisited, 3u + 5 * 2) << "of " << everything;
}

TEST_F(RendererTest, MaskedEditBoxShowsDotsAndACaretOnlyWhileEditing) {
    scene->addChild(solid({200, 60}, {0, 0, 0}));
    auto box = EditBox::create({180, 40});
    box->setPosition(100, 30);
    box->setInputFlag(EditBoxInputFlag::Password);
    box->setFontColor(Color3B{255, 255, 255});
    box->setText("secret");
    scene->addChild(box);
    SoftwareCanvas canvas(200, 60);
    SceneRenderer r(canvas, resolver(), fonts);
    r.render(scene.get(), {200, 60});
    // Taken as a copy before editing starts. Attaching the input is the one change between the two
    // frames, so a difference in the pictures comes from it.
    RgbaImage idle = canvas.image();
    box->attachWithIME();
    r.render(scene.get(), {200, 60});
    RgbaImage editing = canvas.image();
    box->detachWithIME();
    EXPECT_GT(compare(idle, editing, 10).differing, 0u);  // the caret
    // The mask is checked on the text the box hands out for display, because the pixels would not
    // tell which characters were drawn.
    EXPECT_EQ(box->getDisplayedText().find("secret"), std::string::npos);
}

TEST_F(RendererTest, BitmapFontGlyphsComeFromTheirPageAtTheirAdvance) {
    // Glyph "A" is the left (red) half of the page, "B" the right (blue) half.
    write("digits.png", makeImage(20, 10, [](int x, int) -> Color4B {
              return x < 10 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
          }));
    // Character 65 is "A" and 66 is "B". Each is 10 wide but moves the pen by 14, leaving a gap of
    // 4 points. The stream closes at the end of the statement, so the font can be read right
    // after.
    std::ofstream(dir / "digits.fnt")
        << "info face=\"t\" size=10\n"
           "common lineHeight=12 base=10 scaleW=20 scaleH=10 pages=1\n"
           "page id=0 file=\"digits.png\"\n"
           "char id=65 x=0 y=0 width=10 height=10 xoffset=0 yoffset=1 xadvance=14 page=0\n"
           "char id=66 x=10 y=0 width=10 height=10 xoffset=0 yoffset=1 xadvance=14 page=0\n";
    scene->addChild(solid({100, 40}, {0, 0, 0}));
    auto label = TextBMFont::create("ABA", "digits.fnt");
    // Without font data the pixel checks below would say nothing about the glyphs, so the test
    // stops here.
    ASSERT_TRUE(label->getFontData());
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);  // the line's top is at 10 + 12 = 22
    scene->addChild(label);
    RgbaImage img = render({100, 40});
    EXPECT_EQ(atPoint(img, 15, 15)[0], 255);  // A at 10..20
    // The pen moves 10, 24, 38, so the second glyph starts at 24 and the third at 38.
    EXPECT_EQ(atPoint(img, 29, 15)[2], 255);  // B at 24..34
    EXPECT_EQ(atPoint(img, 43, 15)[0], 255);  // A at 38..48
    EXPECT_EQ(atPoint(img, 22, 15)[0], 0);    // the gap between A and B
    // The line's top is at 22. One point of yoffset puts the top of the glyphs at 21 and their 10
    // rows end at 11, so the row from 21 to 22 stays black.
    EXPECT_EQ(atPoint(img, 15, 21)[0], 0);    // the yoffset row at the top
}

TEST_F(RendererTest, WindowCanvasDrawsWhatTheSoftwareCanvasDraws) {
    write("halves.png", makeImage(20, 10, [](int x, int) -> Color4B {
              return x < 10 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
          }));
    scene->addChild(solid({120, 80}, {30, 30, 30}));
    auto clip = Layout::create();
    clip->setContentSize({60, 40});
    clip->setPosition(10, 10);
    clip->setClippingEnabled(true);
    clip->setBackGroundColor({200, 200, 200});
    auto img = ImageView::create("halves.png");
    img->setPosition(30, 20);
    img->setScale(3);
    // Turned by 30 degrees, the 60 x 30 image needs about 67 x 56 points, more than the 60 x 40
    // panel. Both canvases therefore have to clip slanted edges.
    img->setRotation(30);
    img->setOpacity(200);
    clip->addChild(img);
    scene->addChild(clip);
    auto b = Button::create("btn.png");
    b->setScale(0.5f);
    b->setPosition(95, 60);
    scene->addChild(b);

    RgbaImage soft = render({120, 80});

    // RGBA32 keeps the bytes in the order r, g, b, a on any processor, the same as RgbaImage, so
    // rows can be copied as they are.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 80, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        // The inner block ends the canvas and the scene renderer, which work on this SDL renderer,
        // before it is destroyed.
        render::SdlCanvas canvas(sdl);
        SceneRenderer r(canvas, resolver(), fonts);
        r.render(scene.get(), {120, 80});
        // SDL may hold drawing commands back; presenting carries them out, so the surface is
        // complete when it is read.
        SDL_RenderPresent(sdl);
    }
    SDL_DestroyRenderer(sdl);
    RgbaImage win;
    win.width = 120;
    win.height = 80;
    win.pixels.resize(120 * 80 * 4);
    // Copied row by row because a surface row (pitch) may be longer than the 480 bytes of its
    // pixels.
    for (int y = 0; y < 80; ++y)
        std::memcpy(win.pixels.data() + y * 120 * 4, static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    120 * 4);
    SDL_FreeSurface(surface);
    // Starts at byte 3, the first alpha, and steps by whole pixels.
    for (std::size_t i = 3; i < win.pixels.size(); i += 4) win.pixels[i] = 255;  // the surface keeps no alpha

    // Edges are anti-aliased differently; the bodies agree.
    Difference d = compare(soft, win, 60);
    // At most one pixel in twenty, 480 of 9,600, may be off by more than 60.
    EXPECT_LT(d.differing, 120u * 80 / 20);
    // The mean catches what the count lets through: a slight difference in colour spread over the
    // whole picture.
    EXPECT_LT(d.meanAbs, 6.0);
}

TEST_F(RendererTest, LetterboxFitsTheDesignAreaAndMapsPixelsBackToPoints) {
    auto vp = render::Viewport::fit({640, 960}, 768, 1024);
    // The width would allow 768 / 640 = 1.2 and the height 1024 / 960, about 1.067. The smaller
    // one wins, so that the whole area fits.
    EXPECT_FLOAT_EQ(vp.scale, 1024.0f / 960);
    // At that scale the area is about 682.7 pixels wide, leaving 42.7 on either side and nothing
    // above or below.
    EXPECT_NEAR(vp.offsetX, (768 - 640 * vp.scale) / 2, 1e-3);
    EXPECT_FLOAT_EQ(vp.offsetY, 0);
    // Pixels count down and points count up, so the lowest pixel row, 1024, maps to height 0.
    Vec2 bottomLeft = vp.toPoints({vp.offsetX, 1024});
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
    // The centre of the design area must land on the centre of the window: 42.7 + 320 * 1.067 =
    // 384.
    Vec2 p = vp.toPixels({320, 480});
    EXPECT_NEAR(p.x, 384, 1e-3);
    EXPECT_NEAR(p.y, 512, 1e-3);
}

// Drawn into a window twice the size of its points, a 20-point label is
// rasterised at 40 pixels: it looks as a 40-point label drawn at scale 1,
// not as a 20-pixel one stretched.
TEST_F(RendererTest, TextIsRasterisedAtThePixelSizeItIsShown) {
    auto sceneWith = [](float size) {
        auto s = Scene::create();
        auto bg = Layout::create();
        bg->setContentSize({400, 120});
        bg->setBackGroundColor({255, 255, 255});
        s->addChild(bg);
        auto t = Text::create("Sharp text", "", size);
        t->setTextColor({0, 0, 0, 255});
        t->setAnchorPoint({0, 0});
        // The position grows with the size: (5, 10) for 20 and (10, 20) for 40. Drawn at twice the
        // scale, the small label starts at the same pixel as the big one.
        t->setPosition(size / 4, size / 2);
        s->addChild(t);
        return s;
    };
    auto small = sceneWith(20), big = sceneWith(40);
    SoftwareCanvas scaled(400, 120), plain(400, 120);
    // 200 x 60 points on 400 x 120 pixels give a scale of 2; the next line draws at scale 1.
    SceneRenderer(scaled, resolver(), fonts).render(small.get(), {200, 60});
    SceneRenderer(plain, resolver(), fonts).render(big.get(), {400, 120});
    auto d = compare(scaled.image(), plain.image(), 40);
    // Stretched 20-pixel text differs in about 2,300 pixels here; sharp text in under 800.
    EXPECT_LT(d.differing, 400u * 120 / 40) << "mean difference " << d.meanAbs;
}

// The idle window trusts the dirty marks instead of walking the scene: every
// change the full fingerprint of the scene sees must move the mark, and
// setting what a node already has must not (an idle screen stays idle).
TEST_F(RendererTest, DirtyMarksMoveWithEveryChangeTheSceneFingerprintSees) {
    auto panel = Layout::create();
    auto label = Text::create("x", "", 12);
    auto button = Button::create();
    auto box = CheckBox::create();
    auto bar = LoadingBar::create();
    auto image = ImageView::create();
    auto rich = RichText::create();
    auto field = TextField::create();
    for (NodePtr n : std::vector<NodePtr>{label, button, box, bar, image, rich, field}) panel->addChild(n);
    scene->addChild(panel);
    // The test keeps its own pointer, so the widget outlives its removal from the panel.
    auto extra = Widget::create();
    // The cases run in this order on one scene and build on each other: a child must be added
    // before it can be removed, and dropping the children comes last because it takes away the
    // nodes the others change.
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"position", [&] { label->setPosition(3, 4); }},
        {"position x", [&] { label->setPositionX(9); }},
        {"anchor",
         [&] {
             label->setAnchorPoint({0, 0});
         }},
        {"size",
         [&] {
             image->setContentSize({30, 30});
         }},
        {"scale", [&] { button->setScale(1.2f); }},
        {"rotation", [&] { button->setRotation(15); }},
        {"opacity", [&] { panel->setOpacity(100); }},
        {"colour",
         [&] {
             panel->setColor({10, 20, 30});
         }},
        {"hidden", [&] { image->setVisible(false); }},
        {"z-order", [&] { box->setLocalZOrder(5); }},
        {"child added", [&] { panel->addChild(extra); }},
        {"child removed", [&] { extra->removeFromParent(); }},
        {"text", [&] { label->setString("y"); }},
        {"button title", [&] { button->setTitleText("OK"); }},
        {"button greyed", [&] { button->setBright(false); }},
        {"check box chosen", [&] { box->setSelected(true); }},
        {"check box disabled", [&] { box->setEnabled(false); }},
        {"bar filled", [&] { bar->setPercent(40); }},
        {"rich text grew",
         [&] {
             rich->pushBackElement(RichElementText::create(1, {0, 0, 0}, 255, "more", "", 20));
         }},
        {"field typed", [&] { field->setString("typed"); }},
        {"all children dropped", [&] { panel->removeAllChildren(); }},
    };
    for (const Case& c : cases) {
        // Both values are taken afresh before each change, so a case cannot pass on the strength
        // of an earlier one.
        std::uint64_t sig = render::sceneSignature(scene.get()), mark = Node::drawRevision();
        c.change();
        // Checked first because a change that the fingerprint does not see would prove nothing
        // about the mark.
        EXPECT_NE(render::sceneSignature(scene.get()), sig) << c.what << ": not a visible change";
        EXPECT_NE(Node::drawRevision(), mark) << c.what << ": the dirty mark missed it";
    }
    // Unchanged values leave the mark alone.
    std::uint64_t mark = Node::drawRevision();
    panel->setPosition(panel->getPosition());
    panel->setOpacity(panel->getOpacity());
    // Visible and scale 1 are what the panel already has: the cases above changed only its
    // opacity, its colour and its children.
    panel->setVisible(true);
    panel->setScale(1);
    panel->setLocalZOrder(panel->getLocalZOrder());
    EXPECT_EQ(Node::drawRevision(), mark);
}

TEST_F(RendererTest, ScreenshotRoundTripsThroughPngAndSignatureSeesChanges) {
    scene->addChild(solid({64, 32}, {10, 200, 30}));
    auto label = Text::create("x", "", 12);
    scene->addChild(label);
    std::uint64_t before = render::sceneSignature(scene.get());
    // The signature must repeat for an unchanged scene; otherwise the check after the new text
    // would pass whatever the text did.
    EXPECT_EQ(render::sceneSignature(scene.get()), before);
    label->setString("y");
    EXPECT_NE(render::sceneSignature(scene.get()), before);

    fs::path file = dir / "shot.png";
    // An empty string means success and any other text is the error, which is what the last check
    // of this test expects for a missing folder.
    ASSERT_EQ(render::writeScreenshot(file, scene.get(), {64, 32}, resolver(), fonts), "");
    auto back = render::readPng(file);
    ASSERT_TRUE(back);
    // PNG loses nothing, so the picture read back must equal a fresh drawing exactly.
    EXPECT_EQ(compare(*back, render({64, 32}), 0).differing, 0u);
    EXPECT_FALSE(render::readPng(dir / "none.png"));
    EXPECT_NE(render::writeScreenshot(dir / "no/such/dir/x.png", scene.get(), {64, 32}, resolver(), fonts), "");
}

}  // namespace
}  // namespace rendertest
