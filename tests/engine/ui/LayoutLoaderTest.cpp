/*
 * Covers the path from layout JSON to a live widget tree. The fixture feeds LayoutLoader from an
 * in-memory map and counts the reads, so a test can change a file between loads and see whether
 * the cache was used. One large dialog checks how fields become widget properties; a table of bad
 * files checks that each is refused with the file and field named. The last test calls the
 * validator on JSON that is already parsed.
 */
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The loader's callback captures this fixture. It counts every request, including those for absent
// names, and returns nullopt for a file that does not exist. files and reads are declared before
// loader, so they are ready when it is built.
struct LayoutLoaderTest : uitest::UiFixture {
    std::map<std::string, std::string> files;
    int reads = 0;
    LayoutLoader loader{[this](const std::string& name) -> std::optional<std::string> {
        ++reads;
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }};
};

// One dialog with a widget of each kind under test. Some values are chosen for their effect:
// percent is over 100, the image does not exist, and several fields are left out so that defaults
// show.
const char* kDialog = R"({
  "type": "Layout", "name": "root", "size": [640, 960], "bgColor": [0, 0, 0], "bgOpacity": 150, "touch": true,
  "children": [
    { "type": "Layout", "name": "pnl_frame", "size": [600, 400], "anchor": [0.5, 0.5],
      "align": ["center", "bottom"], "margin": [0, 0, 0, 20], "clip": true,
      "children": [
        { "type": "Text", "name": "lbl_title", "pos": [300, 370], "text": "Title", "fontSize": 30,
          "textColor": [255, 255, 0], "hAlign": "center", "outlineColor": [0, 0, 0], "outlineSize": 2 },
        { "type": "Button", "name": "btn_close", "pos": [560, 360], "size": [60, 60], "normal": "res/ui/x.png",
          "text": "X", "z": 5, "tag": 12 },
        { "type": "ListView", "name": "lv_items", "size": [500, 300], "itemsMargin": 5, "bounce": true,
          "children": [ { "type": "Layout", "name": "item_1", "size": [500, 40] },
                        { "type": "Layout", "name": "item_2", "size": [500, 60] } ] },
        { "type": "ScrollView", "name": "sv_text", "size": [200, 100], "innerSize": [200, 500],
          "children": [ { "type": "RichText", "name": "rt_body", "size": [200, 0] } ] },
        { "type": "LoadingBar", "name": "bar_exp", "percent": 140, "direction": "right", "size": [200, 20] },
        { "type": "CheckBox", "name": "chk_auto", "selected": true, "visible": false },
        { "type": "TextField", "name": "tf_name", "placeholder": "Name", "maxLength": 8, "password": true,
          "size": [200, 40] },
        { "type": "EditBox", "name": "eb_mail", "size": [300, 40], "inputMode": "email", "returnType": "done",
          "inputFlag": "initialCapsSentence", "maxLength": 20, "placeholderColor": [128, 128, 128] },
        { "type": "Node", "name": "node_anchor", "pos": [10, 10] },
        { "type": "ImageView", "name": "img_icon", "image": "res/ui/none.png", "size": [64, 64], "scale": 0.5 }
      ] }
  ]
})";

TEST_F(LayoutLoaderTest, BuildsTheTreeWithNamesKindsAndProperties) {
    files["res/ui/dialog.json"] = kDialog;
    WidgetPtr root = loader.load("res/ui/dialog.json");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_TRUE(root->isTouchEnabled());
    // The cast is not checked at run time; it relies on the root's type being "Layout" in the
    // JSON.
    EXPECT_EQ(std::static_pointer_cast<Layout>(root)->getBackGroundColorOpacity(), 150);

    // The lookups below start from the root although these widgets sit deeper, so they also show
    // that the search descends through the tree.
    auto frame = root->getChildByName<Layout>("pnl_frame");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isClippingEnabled());
    // Centred across 640 gives x = 320. The bottom edge is 20 above the parent's, and the 0.5
    // anchor lies half of 400 higher, so y = 20 + 200 = 220.
    EXPECT_EQ(frame->getPosition(), Vec2(320, 20 + 200)) << "placed by its bottom margin";

    auto title = root->getChildByName<Text>("lbl_title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Title");
    EXPECT_EQ(title->getFontSize(), 30);
    // The file gives three components; alpha is filled in as 255.
    EXPECT_EQ(title->getTextColor(), (Color4B{255, 255, 0, 255}));
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(title->getOutlineSize(), 2);
    // The file sets no size for the title, so it takes the measured size of its text.
    EXPECT_EQ(title->getContentSize(), fonts.measure("Title", "", 30));
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto close = root->getChildByName<Button>("btn_close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->getTitleText(), "X");
    EXPECT_EQ(close->getContentSize(), Size(60, 60));
    EXPECT_EQ(close->getLocalZOrder(), 5);
    EXPECT_EQ(close->getTag(), 12);
    // The file does not ask for touch on this button: buttons have it on by default.
    EXPECT_TRUE(close->isTouchEnabled());

    auto list = root->getChildByName<ListView>("lv_items");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "item_2");
    EXPECT_TRUE(list->isBounceEnabled());
    EXPECT_EQ(list->getItemsMargin(), 5);
    // Items stack down from the list's top at 300. The first takes 40, the margin 5 and the second
    // 60, which leaves its lower edge at 195.
    EXPECT_EQ(list->getItem(1)->getPositionY(), 300 - 40 - 5 - 60);

    auto sv = root->getChildByName<ScrollView>("sv_text");
    ASSERT_TRUE(sv);
    EXPECT_EQ(sv->getInnerContainerSize(), Size(200, 500));
    auto rt = root->getChildByName<RichText>("rt_body");
    ASSERT_TRUE(rt);
    // Children of a scroll view are attached to its inner container, not to the view itself.
    EXPECT_EQ(rt->getParent(), sv->getInnerContainer().get());
    EXPECT_FALSE(rt->isIgnoreContentAdaptWithSize()) << "a sized rich text wraps";

    auto bar = root->getChildByName<LoadingBar>("bar_exp");
    ASSERT_TRUE(bar);
    // The file says 140, which is clamped to the top of the range.
    EXPECT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(bar->getDirection(), LoadingBarDirection::Right);
    auto chk = root->getChildByName<CheckBox>("chk_auto");
    ASSERT_TRUE(chk);
    EXPECT_TRUE(chk->isSelected());
    EXPECT_FALSE(chk->isVisible());
    auto tf = root->getChildByName<TextField>("tf_name");
    ASSERT_TRUE(tf);
    EXPECT_TRUE(tf->isPasswordEnabled());
    EXPECT_EQ(tf->getMaxLength(), 8);
    EXPECT_TRUE(tf->isMaxLengthEnabled());
    auto eb = root->getChildByName<EditBox>("eb_mail");
    ASSERT_TRUE(eb);
    EXPECT_EQ(eb->getInputMode(), EditBoxInputMode::EmailAddress);
    EXPECT_EQ(eb->getReturnType(), EditBoxReturnType::Done);
    EXPECT_EQ(eb->getInputFlag(), EditBoxInputFlag::InitialCapsSentence);
    EXPECT_EQ(eb->getMaxLength(), 20);
    EXPECT_EQ(eb->getPlaceholderFontColor(), (Color4B{128, 128, 128, 255}));
    auto node = root->getChildByName("node_anchor");
    ASSERT_TRUE(node);
    // A plain node is anchored at its corner by default, unlike the text above, which is anchored
    // at its centre.
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
    auto img = root->getChildByName<ImageView>("img_icon");
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->isTextureFound()) << "a missing image is no error";
    EXPECT_EQ(img->getContentSize(), Size(64, 64));
    EXPECT_EQ(img->getScale(), 0.5f);
}

TEST_F(LayoutLoaderTest, ParsesOnceAndBuildsAFreshTreeEachLoad) {
    files["res/ui/a.json"] = R"({"type": "Layout", "name": "a", "children": [{"type": "Button", "name": "b"}]})";
    WidgetPtr first = loader.load("res/ui/a.json");
    WidgetPtr second = loader.load("res/ui/a.json");
    // Two loads but one read: the second tree was built from what the cache held. The pointer
    // checks below show that the widgets themselves are not shared, at the root or below it.
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(loader.isCached("res/ui/a.json"));
    EXPECT_NE(first, second);
    EXPECT_NE(first->getChildByName("b"), second->getChildByName("b"));

    files["res/ui/a.json"] = R"({"type": "Layout", "name": "changed"})";
    // The file has changed by now, yet the old name comes back, and reads is still 1 until the
    // purge forces a second read.
    EXPECT_EQ(loader.load("res/ui/a.json")->getName(), "a") << "cached until purged";
    loader.purgeCache();
    EXPECT_EQ(loader.load("res/ui/a.json")->getName(), "changed");
    EXPECT_EQ(reads, 2);
}

TEST_F(LayoutLoaderTest, RejectsBadFilesNamingTheFileAndTheField) {
    // A few cases mark less obvious rules. Names must be unique across the whole tree, not just
    // among siblings. A field known to one type is unknown on another, as with placeholder on a
    // Button. 1e300 fits a double but not a float, so the position check refuses it, while 1e999
    // overflows a double and already fails in the JSON parser.
    struct Case {
        const char* what;
        const char* text;
        const char* message;  // expected in the error, after the file name
    } cases[] = {
        {"malformed JSON", R"({"type": "Layout", )", "res/ui/bad.json: malformed JSON"},
        {"root not an object", R"([1, 2])", "res/ui/bad.json: (root): expected an object"},
        {"missing type", R"({"name": "x"})", "res/ui/bad.json: type: missing"},
        {"unknown type", R"({"type": "Layout", "children": [{"type": "Sprocket"}]})",
         "res/ui/bad.json: children[0].type: unknown type \"Sprocket\""},
        {"bad size", R"({"type": "Layout", "children": [{"type": "Node"}, {"type": "Node"},
                         {"type": "Button", "size": [10]}]})",
         "res/ui/bad.json: children[2].size: expected [w, h]"},
        {"negative size", R"({"type": "Layout", "size": [-1, 4]})", "res/ui/bad.json: size: expected [w, h]"},
        {"string as number", R"({"type": "Text", "fontSize": "20"})", "res/ui/bad.json: fontSize: expected a number"},
        {"duplicate name", R"({"type": "Layout", "children": [{"type": "Button", "name": "btn_ok"},
                               {"type": "Layout", "children": [{"type": "Text", "name": "btn_ok"}]}]})",
         "res/ui/bad.json: children[1].children[0].name: duplicate name \"btn_ok\""},
        {"unknown field", R"({"type": "Layout", "children": [{"type": "Button", "colour": [1, 2, 3]}]})",
         "res/ui/bad.json: children[0].colour: unknown field"},
        {"field of another type", R"({"type": "Button", "placeholder": "x"})",
         "res/ui/bad.json: placeholder: unknown field"},
        {"colour out of range", R"({"type": "Layout", "bgColor": [0, 300, 0]})",
         "res/ui/bad.json: bgColor: expected [r, g, b]"},
        {"fractional tag", R"({"type": "Node", "tag": 1.5})", "res/ui/bad.json: tag: expected an integer"},
        {"bad choice", R"({"type": "ListView", "direction": "both"})", "res/ui/bad.json: direction: expected one of"},
        {"children not a list", R"({"type": "Node", "children": {}})",
         "res/ui/bad.json: children: expected an array of objects"},
        {"child not an object", R"({"type": "Node", "children": [3]})",
         "res/ui/bad.json: children[0]: expected an object"},
        {"huge number", R"({"type": "Node", "pos": [1e300, 0]})", "res/ui/bad.json: pos: expected [x, y]"},
        {"number beyond a double", R"({"type": "Node", "pos": [1e999, 0]})",
         "res/ui/bad.json: malformed JSON: number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        files["res/ui/bad.json"] = c.text;
        // Every case reuses one file name, so the cache is emptied to make sure the new text is
        // read.
        loader.purgeCache();
        try {
            loader.load("res/ui/bad.json");
            // Reached only when load returns, which means that the bad file was accepted.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const LayoutError& e) {
            // rfind with position 0 compares only the start of the message, so an expectation can
            // leave out the details that follow, such as the list of allowed choices.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
        // A file that fails must not stay in the cache, where a later load could pick it up.
        EXPECT_FALSE(loader.isCached("res/ui/bad.json")) << c.what;
    }

    // The inner handler checks the exact message and rethrows, so that the outer macro can still
    // check the exception's type.
    EXPECT_THROW(
        {
            try {
                loader.load("res/ui/missing.json");
            } catch (const LayoutError& e) {
                EXPECT_STREQ(e.what(), "res/ui/missing.json: file not found");
                throw;
            }
        },
        LayoutError);

    // Deep nesting is refused, not recursed into without end.
    std::string deep;
    // Each round opens one object and its children array, and the second loop closes both. That
    // puts the innermost node below 200 others in well-formed JSON, so depth is the reason for the
    // refusal.
    for (int i = 0; i < 200; ++i) deep += R"({"type": "Node", "children": [)";
    deep += R"({"type": "Node"})";
    for (int i = 0; i < 200; ++i) deep += "]}";
    EXPECT_THROW(LayoutLoader::parse(deep, "deep.json"), LayoutError);
}

TEST_F(LayoutLoaderTest, ValidateChecksParsedLayoutsOnTheirOwn) {
    auto good = nlohmann::json::parse(R"({"type": "Layout", "children": [{"type": "Text", "name": "a"}]})");
    EXPECT_NO_THROW(LayoutLoader::validate(good, "res/ui/x.json"));
    // The braces make a JSON array of three numbers where a size takes two. The fault is in a
    // child, so validate has to look below the root.
    good["children"][0]["size"] = {1, 2, 3};
    EXPECT_THROW(LayoutLoader::validate(good, "res/ui/x.json"), LayoutError);
}

}  // namespace
