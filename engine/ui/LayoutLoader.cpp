/*
 * Turns JSON layout files into widget trees in two passes. Checker walks the parsed document first
 * and throws LayoutError, with the path of the fault, on the first unknown type, unknown field or
 * bad value; buildNode() then reads the same document and relies on that check. The tables in
 * commonFields() and typeFields() therefore define the format, and a new field needs both a row
 * there and code in makeWidget() or buildNode(). LayoutLoader caches the finished tree under its
 * name, and load() hands out clones of it.
 */
#include "engine/ui/LayoutLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine::ui {
namespace {

using nlohmann::json;

// Bounds the recursion of node(), and so of buildNode() on checked input. The root has depth 0 and
// only a depth above 64 fails, so 65 levels pass.
constexpr int kMaxDepth = 64;

// Each kind selects a test in Checker::check(). Size is Vec2 without negatives, Byte is an integer
// from 0 to 255, and Children leads back into node().
enum class Kind { String, Number, Int, Byte, Bool, Vec2, Size, Color, Margin, Rect, Align, Choice, Children };

// One row of the format tables. `choices` matters for Choice alone; its views point at string
// literals, which live as long as the program.
struct Field {
    std::string_view name;
    Kind kind;
    std::vector<std::string_view> choices = {};
};

// Shared by the text types. hAlign() and vAlign() turn these into enums and treat a word they do
// not know as left or top, so a word added here needs a case there.
const std::vector<std::string_view> kHAlign = {"left", "center", "right"};
const std::vector<std::string_view> kVAlign = {"top", "center", "bottom"};

// Fields accepted on each type, including "Node". node() looks here before the type's own table,
// so a type cannot give one of these names another kind.
const std::vector<Field>& commonFields() {
    static const std::vector<Field> f = {
        {"type", Kind::String},       {"name", Kind::String},     {"tag", Kind::Int},       {"pos", Kind::Vec2},
        {"size", Kind::Size},         {"anchor", Kind::Vec2},     {"scale", Kind::Number},  {"scaleX", Kind::Number},
        {"scaleY", Kind::Number},     {"rotation", Kind::Number}, {"opacity", Kind::Byte},  {"color", Kind::Color},
        {"visible", Kind::Bool},      {"z", Kind::Int},           {"touch", Kind::Bool},    {"enabled", Kind::Bool},
        {"bright", Kind::Bool},       {"swallow", Kind::Bool},    {"margin", Kind::Margin}, {"align", Kind::Align},
        {"children", Kind::Children},
    };
    return f;
}

// Also part of ScrollView and ListView, and read for all three by applyLayoutFields().
const std::vector<Field> kLayoutFields = {
    {"bgColor", Kind::Color}, {"bgOpacity", Kind::Byte}, {"bgImage", Kind::String},
    {"bgScale9", Kind::Bool}, {"capInsets", Kind::Rect}, {"clip", Kind::Bool},
};

std::vector<Field> plus(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fields each type takes beyond the common ones.
const std::map<std::string, std::vector<Field>, std::less<>>& typeFields() {
    // The keys double as the list of known types. An entry without a branch in makeWidget() would
    // pass the check and be built as RichText. An empty row means that only the common fields are
    // taken.
    static const std::map<std::string, std::vector<Field>, std::less<>> t = [] {
        std::map<std::string, std::vector<Field>, std::less<>> m;
        m["Node"] = {};
        m["Layout"] = kLayoutFields;
        // The building code casts to ScrollView for "innerSize" and to ListView for "itemsMargin"
        // without a test, so those names may appear only in the rows of matching types.
        m["ScrollView"] = plus(kLayoutFields, {{"direction", Kind::Choice, {"vertical", "horizontal", "both", "none"}},
                                               {"bounce", Kind::Bool},
                                               {"innerSize", Kind::Size}});
        m["ListView"] = plus(kLayoutFields, {{"direction", Kind::Choice, {"vertical", "horizontal"}},
                                             {"bounce", Kind::Bool},
                                             {"itemsMargin", Kind::Number}});
        m["Button"] = {{"normal", Kind::String},   {"pressed", Kind::String},  {"disabled", Kind::String},
                       {"text", Kind::String},     {"fontName", Kind::String}, {"fontSize", Kind::Number},
                       {"textColor", Kind::Color}, {"scale9", Kind::Bool},     {"capInsets", Kind::Rect},
                       {"zoomOnPress", Kind::Bool}};
        m["Text"] = {
            {"text", Kind::String},        {"fontName", Kind::String},        {"fontSize", Kind::Number},
            {"textColor", Kind::Color},    {"hAlign", Kind::Choice, kHAlign}, {"vAlign", Kind::Choice, kVAlign},
            {"outlineColor", Kind::Color}, {"outlineSize", Kind::Number}};
        m["TextBMFont"] = {{"text", Kind::String}, {"fnt", Kind::String}};
        m["ImageView"] = {
            {"image", Kind::String}, {"scale9", Kind::Bool}, {"capInsets", Kind::Rect}, {"textureRect", Kind::Rect}};
        m["CheckBox"] = {{"background", Kind::String},    {"backgroundSelected", Kind::String},
                         {"cross", Kind::String},         {"backgroundDisabled", Kind::String},
                         {"crossDisabled", Kind::String}, {"selected", Kind::Bool}};
        m["Slider"] = {{"bar", Kind::String},         {"progress", Kind::String},     {"ball", Kind::String},
                       {"ballPressed", Kind::String}, {"ballDisabled", Kind::String}, {"percent", Kind::Int},
                       {"scale9", Kind::Bool},        {"capInsets", Kind::Rect}};
        m["LoadingBar"] = {{"image", Kind::String},
                           {"percent", Kind::Number},
                           {"direction", Kind::Choice, {"left", "right"}},
                           {"scale9", Kind::Bool},
                           {"capInsets", Kind::Rect}};
        m["TextField"] = {{"text", Kind::String},
                          {"placeholder", Kind::String},
                          {"placeholderColor", Kind::Color},
                          {"textColor", Kind::Color},
                          {"fontName", Kind::String},
                          {"fontSize", Kind::Number},
                          {"maxLength", Kind::Int},
                          {"password", Kind::Bool},
                          {"passwordChar", Kind::String},
                          {"hAlign", Kind::Choice, kHAlign},
                          {"vAlign", Kind::Choice, kVAlign}};
        m["EditBox"] = {
            {"text", Kind::String},
            {"placeholder", Kind::String},
            {"placeholderColor", Kind::Color},
            {"textColor", Kind::Color},
            {"fontName", Kind::String},
            {"fontSize", Kind::Number},
            {"placeholderFontName", Kind::String},
            {"placeholderFontSize", Kind::Number},
            {"maxLength", Kind::Int},
            {"password", Kind::Bool},
            {"inputMode", Kind::Choice, {"any", "email", "numeric", "phone", "url", "decimal", "singleLine"}},
            {"inputFlag",
             Kind::Choice,
             {"sensitive", "password", "initialCapsWord", "initialCapsSentence", "initialCapsAll", "lowercaseAll"}},
            {"returnType", Kind::Choice, {"default", "done", "send", "search", "go", "next"}},
            {"bgImage", Kind::String},
            {"capInsets", Kind::Rect},
            {"hAlign", Kind::Choice, kHAlign}};
        m["RichText"] = {};
        return m;
    }();
    return t;
}

std::string joinChoices(const std::vector<std::string_view>& c) {
    std::string s;
    for (std::size_t i = 0; i < c.size(); ++i) s += (i ? ", \"" : "\"") + std::string(c[i]) + "\"";
    return s;
}

// Checks one document from the root down and stops at the first fault by throwing. Each document
// needs a new checker, since the names it has seen add up. file_ is a reference, so the file name
// must outlive the checker.
class Checker {
public:
    explicit Checker(const std::string& file) : file_(file) {}

    // A bad position in the second child of the root reads "main.json: children[1].pos: expected
    // [x, y]". Being [[noreturn]], it lets callers use a value straight after the test that guards
    // it.
    [[noreturn]] void fail(const std::string& path, std::string_view message) const {
        throw LayoutError(fmt::format("{}: {}: {}", file_, path.empty() ? "(root)" : path, message));
    }

    void node(const json& j, const std::string& path, int depth) {
        if (depth > kMaxDepth) fail(path, "nested too deeply");
        if (!j.is_object()) fail(path, "expected an object");
        // The key alone at the root, else joined with a dot: "pos" or "children[2].pos".
        auto at = [&](std::string_view key) { return path.empty() ? std::string(key) : path + "." + std::string(key); };
        auto typeIt = j.find("type");
        if (typeIt == j.end()) fail(at("type"), "missing");
        if (!typeIt->is_string()) fail(at("type"), "expected a string");
        // get_ref returns a reference into the document without copying; it throws when the value
        // is not a string, hence the test before it.
        const std::string& type = typeIt->get_ref<const std::string&>();
        auto fields = typeFields().find(type);
        if (fields == typeFields().end()) fail(at("type"), fmt::format("unknown type \"{}\"", type));

        for (const auto& [key, value] : j.items()) {
            const Field* f = find(commonFields(), key);
            if (!f) f = find(fields->second, key);
            if (!f) fail(at(key), "unknown field");
            check(*f, value, at(key), depth);
        }
        // Runs after the loop, which has proved that "name" is a string. The children were walked
        // in that loop, so when a parent and a child share a name the parent is the one reported.
        if (auto n = j.find("name"); n != j.end()) {
            const std::string& name = n->get_ref<const std::string&>();
            // Empty names may repeat; others must be unique in the whole document, not just among
            // siblings. insert() reports false for a name already present.
            if (!name.empty() && !names_.insert(name).second)
                fail(at("name"), fmt::format("duplicate name \"{}\"", name));
        }
    }

private:
    static const Field* find(const std::vector<Field>& fields, std::string_view key) {
        for (const auto& f : fields)
            if (f.name == key) return &f;
        return nullptr;
    }

    // Numbers beyond a billion fit no layout and would overflow a float.
    static bool isNumber(const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= 1e9; }

    static bool numbers(const json& v, std::size_t count) {
        if (!v.is_array() || v.size() != count) return false;
        return std::all_of(v.begin(), v.end(), isNumber);
    }

    static bool isInt(const json& v, long long lo, long long hi) {
        // The parser stores non-negative integers as unsigned. Comparing them unsigned matters for
        // huge ones: 18446744073709551615 read as long long would be -1 and pass as an Int. `lo`
        // needs no test here, as the ranges in use start at 0 or below.
        if (v.is_number_unsigned()) return v.get<unsigned long long>() <= static_cast<unsigned long long>(hi);
        // Refuses numbers written with a fraction or an exponent: 5.0 is not an integer here.
        if (!v.is_number_integer()) return false;
        long long x = v.get<long long>();
        return x >= lo && x <= hi;
    }

    void check(const Field& f, const json& v, const std::string& path, int depth) {
        constexpr long long kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();
        switch (f.kind) {
            case Kind::String:
                if (!v.is_string()) fail(path, "expected a string");
                break;
            case Kind::Number:
                if (!isNumber(v)) fail(path, "expected a number");
                break;
            case Kind::Int:
                if (!isInt(v, kIntMin, kIntMax)) fail(path, "expected an integer");
                break;
            case Kind::Byte:
                if (!isInt(v, 0, 255)) fail(path, "expected an integer from 0 to 255");
                break;
            case Kind::Bool:
                if (!v.is_boolean()) fail(path, "expected true or false");
                break;
            case Kind::Vec2:
                if (!numbers(v, 2)) fail(path, "expected [x, y]");
                break;
            case Kind::Size:
                // numbers() has to pass first: it ensures two numeric elements before they are
                // indexed and compared. A zero size is accepted.
                if (!numbers(v, 2) || v[0].get<double>() < 0 || v[1].get<double>() < 0) fail(path, "expected [w, h]");
                break;
            case Kind::Color:
                // Each part must be a whole number: [255, 128, 0] passes, while 256 or 1.5 in any
                // place fails. color3() relies on this when it narrows the parts to bytes.
                if (!v.is_array() || v.size() != 3 ||
                    !std::all_of(v.begin(), v.end(), [](const json& e) { return isInt(e, 0, 255); }))
                    fail(path, "expected [r, g, b] with each from 0 to 255");
                break;
            case Kind::Margin:
                if (!numbers(v, 4)) fail(path, "expected [left, top, right, bottom]");
                break;
            case Kind::Rect:
                if (!numbers(v, 4)) fail(path, "expected [x, y, w, h]");
                break;
            case Kind::Align: {
                auto ok = [](const json& e, std::initializer_list<std::string_view> c) {
                    return e.is_string() && std::find(c.begin(), c.end(), e.get_ref<const std::string&>()) != c.end();
                };
                // The two axes take different words: ["left", "top"] passes, ["top", "left"]
                // fails. "none" is allowed here, though not in the "hAlign" and "vAlign" fields.
                if (!v.is_array() || v.size() != 2 || !ok(v[0], {"none", "left", "center", "right"}) ||
                    !ok(v[1], {"none", "top", "center", "bottom"}))
                    fail(path,
                         "expected [h, v]: h one of \"none\", \"left\", \"center\", \"right\"; "
                         "v one of \"none\", \"top\", \"center\", \"bottom\"");
                break;
            }
            case Kind::Choice:
                if (!v.is_string() ||
                    std::find(f.choices.begin(), f.choices.end(), v.get_ref<const std::string&>()) == f.choices.end())
                    fail(path, "expected one of " + joinChoices(f.choices));
                break;
            case Kind::Children:
                if (!v.is_array()) fail(path, "expected an array of objects");
                // The index goes into the path and the depth grows by one, so the third child of
                // the root is checked as children[2] at depth 1. An empty array passes.
                for (std::size_t i = 0; i < v.size(); ++i) node(v[i], fmt::format("{}[{}]", path, i), depth + 1);
                break;
        }
    }

    const std::string& file_;
    std::set<std::string> names_;
};

// --- building (input already checked)

float num(const json& j, const char* key, float fallback) {
    // A missing key gives the fallback, here and in str() and flag(). A value of the wrong type
    // would throw an exception of the JSON library, not a LayoutError; the check rules that out
    // beforehand.
    auto it = j.find(key);
    return it == j.end() ? fallback : it->get<float>();
}
std::string str(const json& j, const char* key, const std::string& fallback = "") {
    auto it = j.find(key);
    return it == j.end() ? fallback : it->get<std::string>();
}
bool flag(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : it->get<bool>();
}
// Guards the indexing in the builders: operator[] on a const document requires the key to exist.
bool has(const json& j, const char* key) { return j.contains(key); }
Vec2 vec2(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }
Size size2(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }
Rect rect4(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()}; }
Color3B color3(const json& v) {
    return {static_cast<std::uint8_t>(v[0].get<int>()), static_cast<std::uint8_t>(v[1].get<int>()),
            static_cast<std::uint8_t>(v[2].get<int>())};
}
Color4B color4(const json& v) {
    Color3B c = color3(v);
    return {c.r, c.g, c.b, 255};
}
TextHAlignment hAlign(const std::string& s) {
    return s == "center" ? TextHAlignment::Center : s == "right" ? TextHAlignment::Right : TextHAlignment::Left;
}
TextVAlignment vAlign(const std::string& s) {
    return s == "center" ? TextVAlignment::Center : s == "bottom" ? TextVAlignment::Bottom : TextVAlignment::Top;
}

// Calls a setter only for a field that is present, so the other settings keep the panel's
// defaults.
void applyLayoutFields(Layout& l, const json& j) {
    if (has(j, "bgColor")) l.setBackGroundColor(color3(j["bgColor"]));
    if (has(j, "bgOpacity")) l.setBackGroundColorOpacity(static_cast<std::uint8_t>(j["bgOpacity"].get<int>()));
    if (has(j, "bgImage")) l.setBackGroundImage(str(j, "bgImage"));
    if (has(j, "bgScale9")) l.setBackGroundImageScale9Enabled(flag(j, "bgScale9", false));
    if (has(j, "capInsets")) l.setBackGroundImageCapInsets(rect4(j["capInsets"]));
    if (has(j, "clip")) l.setClippingEnabled(flag(j, "clip", false));
}

// Creates the widget for a checked node and applies the fields of its type; buildNode() adds the
// common ones and the children. Strings passed straight to create() or a setter become "" when
// absent, while setters guarded by has() are not called at all.
WidgetPtr makeWidget(const json& j) {
    const std::string type = j["type"].get<std::string>();
    if (type == "Node") {
        auto w = Widget::create();
        // A plain Widget is otherwise anchored elsewhere; an "anchor" in the file still wins, as
        // buildNode() applies it later.
        w->setAnchorPoint({0, 0});
        return w;
    }
    if (type == "Layout") {
        auto l = Layout::create();
        applyLayoutFields(*l, j);
        return l;
    }
    if (type == "ScrollView" || type == "ListView") {
        std::shared_ptr<ScrollView> v;
        if (type == "ListView")
            v = ListView::create();
        else
            v = ScrollView::create();
        applyLayoutFields(*v, j);
        if (has(j, "direction")) {
            std::string d = str(j, "direction");
            // Only "vertical" reaches the last branch. Without the field the view keeps its own
            // default direction.
            v->setDirection(d == "horizontal" ? ScrollDirection::Horizontal
                            : d == "both"     ? ScrollDirection::Both
                            : d == "none"     ? ScrollDirection::None
                                              : ScrollDirection::Vertical);
        }
        if (has(j, "bounce")) v->setBounceEnabled(flag(j, "bounce", false));
        if (has(j, "itemsMargin")) static_cast<ListView&>(*v).setItemsMargin(num(j, "itemsMargin", 0));
        return v;
    }
    if (type == "Button") {
        auto b = Button::create(str(j, "normal"), str(j, "pressed"), str(j, "disabled"));
        b->setTitleText(str(j, "text"));
        b->setTitleFontName(str(j, "fontName"));
        if (has(j, "fontSize")) b->setTitleFontSize(num(j, "fontSize", 14));
        if (has(j, "textColor")) b->setTitleColor(color3(j["textColor"]));
        if (has(j, "scale9")) b->setScale9Enabled(flag(j, "scale9", false));
        if (has(j, "capInsets")) b->setCapInsets(rect4(j["capInsets"]));
        if (has(j, "zoomOnPress")) b->setPressedActionEnabled(flag(j, "zoomOnPress", false));
        return b;
    }
    if (type == "Text") {
        auto t = Text::create(str(j, "text"), str(j, "fontName"), num(j, "fontSize", Text::kDefaultFontSize));
        if (has(j, "textColor")) t->setTextColor(color4(j["textColor"]));
        if (has(j, "hAlign")) t->setTextHorizontalAlignment(hAlign(str(j, "hAlign")));
        if (has(j, "vAlign")) t->setTextVerticalAlignment(vAlign(str(j, "vAlign")));
        // Either field switches the outline on and the other gets a default: "outlineSize" 2 alone
        // gives a black outline of 2, "outlineColor" alone a size of 1.
        if (has(j, "outlineSize") || has(j, "outlineColor"))
            t->enableOutline(has(j, "outlineColor") ? color4(j["outlineColor"]) : Color4B{0, 0, 0, 255},
                             num(j, "outlineSize", 1));
        return t;
    }
    if (type == "TextBMFont") return TextBMFont::create(str(j, "text"), str(j, "fnt"));
    if (type == "ImageView") {
        auto i = ImageView::create(str(j, "image"));
        // Has to follow create(): loading a texture clears the rectangle.
        if (has(j, "textureRect")) i->setTextureRect(rect4(j["textureRect"]));
        if (has(j, "scale9")) i->setScale9Enabled(flag(j, "scale9", false));
        if (has(j, "capInsets")) i->setCapInsets(rect4(j["capInsets"]));
        return i;
    }
    if (type == "CheckBox") {
        auto c = CheckBox::create();
        c->loadTextures(str(j, "background"), str(j, "backgroundSelected"), str(j, "cross"),
                        str(j, "backgroundDisabled"), str(j, "crossDisabled"));
        c->setSelected(flag(j, "selected", false));
        return c;
    }
    if (type == "Slider") {
        auto s = Slider::create();
        s->loadBarTexture(str(j, "bar"));
        s->loadProgressBarTexture(str(j, "progress"));
        s->loadSlidBallTextures(str(j, "ball"), str(j, "ballPressed"), str(j, "ballDisabled"));
        if (has(j, "percent")) s->setPercent(j["percent"].get<int>());
        if (has(j, "scale9")) s->setScale9Enabled(flag(j, "scale9", false));
        if (has(j, "capInsets")) s->setCapInsets(rect4(j["capInsets"]));
        return s;
    }
    if (type == "LoadingBar") {
        auto b = LoadingBar::create(str(j, "image"), num(j, "percent", 0));
        if (str(j, "direction") == "right") b->setDirection(LoadingBarDirection::Right);
        if (has(j, "scale9")) b->setScale9Enabled(flag(j, "scale9", false));
        if (has(j, "capInsets")) b->setCapInsets(rect4(j["capInsets"]));
        return b;
    }
    if (type == "TextField") {
        auto f =
            TextField::create(str(j, "placeholder"), str(j, "fontName"), num(j, "fontSize", Text::kDefaultFontSize));
        // Zero or less means no limit is set. The limit goes in before the text so that it is
        // already in place when setString() runs.
        if (has(j, "maxLength") && j["maxLength"].get<int>() > 0) {
            f->setMaxLengthEnabled(true);
            f->setMaxLength(j["maxLength"].get<int>());
        }
        f->setString(str(j, "text"));
        if (has(j, "placeholderColor")) f->setPlaceHolderColor(color4(j["placeholderColor"]));
        if (has(j, "textColor")) f->setTextColor(color4(j["textColor"]));
        if (has(j, "password")) f->setPasswordEnabled(flag(j, "password", false));
        if (has(j, "passwordChar")) f->setPasswordStyleText(str(j, "passwordChar"));
        if (has(j, "hAlign")) f->setTextHorizontalAlignment(hAlign(str(j, "hAlign")));
        if (has(j, "vAlign")) f->setTextVerticalAlignment(vAlign(str(j, "vAlign")));
        return f;
    }
    if (type == "EditBox") {
        auto e = std::make_shared<EditBox>();
        e->setBackgroundImage(str(j, "bgImage"));
        if (has(j, "capInsets")) e->setCapInsets(rect4(j["capInsets"]));
        e->setFont(str(j, "fontName"), num(j, "fontSize", Text::kDefaultFontSize));
        // Falls back step by step: the placeholder's own value, then the text's, then the default.
        // With "fontSize" 20 and no "placeholderFontSize" the placeholder gets 20.
        e->setPlaceholderFont(str(j, "placeholderFontName", str(j, "fontName")),
                              num(j, "placeholderFontSize", num(j, "fontSize", Text::kDefaultFontSize)));
        if (has(j, "textColor")) e->setFontColor(color4(j["textColor"]));
        if (has(j, "placeholderColor")) e->setPlaceholderFontColor(color4(j["placeholderColor"]));
        if (has(j, "maxLength")) e->setMaxLength(j["maxLength"].get<int>());
        e->setPlaceHolder(str(j, "placeholder"));
        e->setText(str(j, "text"));
        // The keys must cover the choices listed in typeFields(). at() throws std::out_of_range
        // for a word missing here, which code catching LayoutError does not catch.
        static const std::map<std::string, EditBoxInputMode, std::less<>> modes = {
            {"any", EditBoxInputMode::Any},
            {"email", EditBoxInputMode::EmailAddress},
            {"numeric", EditBoxInputMode::Numeric},
            {"phone", EditBoxInputMode::PhoneNumber},
            {"url", EditBoxInputMode::Url},
            {"decimal", EditBoxInputMode::Decimal},
            {"singleLine", EditBoxInputMode::SingleLine}};
        static const std::map<std::string, EditBoxInputFlag, std::less<>> flags = {
            {"sensitive", EditBoxInputFlag::Sensitive},
            {"password", EditBoxInputFlag::Password},
            {"initialCapsWord", EditBoxInputFlag::InitialCapsWord},
            {"initialCapsSentence", EditBoxInputFlag::InitialCapsSentence},
            {"initialCapsAll", EditBoxInputFlag::InitialCapsAllCharacters},
            {"lowercaseAll", EditBoxInputFlag::LowercaseAllCharacters}};
        static const std::map<std::string, EditBoxReturnType, std::less<>> returns = {
            {"default", EditBoxReturnType::Default}, {"done", EditBoxReturnType::Done},
            {"send", EditBoxReturnType::Send},       {"search", EditBoxReturnType::Search},
            {"go", EditBoxReturnType::Go},           {"next", EditBoxReturnType::Next}};
        if (has(j, "inputMode")) e->setInputMode(modes.at(str(j, "inputMode")));
        if (has(j, "inputFlag")) e->setInputFlag(flags.at(str(j, "inputFlag")));
        // Comes after "inputFlag" and so overrules it: "initialCapsWord" together with "password"
        // true ends as Password.
        if (flag(j, "password", false)) e->setInputFlag(EditBoxInputFlag::Password);
        if (has(j, "returnType")) e->setReturnType(returns.at(str(j, "returnType")));
        if (has(j, "hAlign")) e->setTextHorizontalAlignment(hAlign(str(j, "hAlign")));
        return e;
    }
    return RichText::create();  // the only type left after the check
}

void applyAlign(Widget& w, const json& v) {
    static const std::map<std::string, AlignH, std::less<>> h = {
        {"none", AlignH::None}, {"left", AlignH::Left}, {"center", AlignH::Center}, {"right", AlignH::Right}};
    static const std::map<std::string, AlignV, std::less<>> vv = {
        {"none", AlignV::None}, {"top", AlignV::Top}, {"center", AlignV::Center}, {"bottom", AlignV::Bottom}};
    w.setLayoutAlign(h.at(v[0].get<std::string>()), vv.at(v[1].get<std::string>()));
}

// Builds one node and everything under it. The children come last, so they are attached to a
// parent whose own size, position and margins have already been set.
WidgetPtr buildNode(const json& j) {
    WidgetPtr w = makeWidget(j);
    w->setName(str(j, "name"));
    if (has(j, "tag")) w->setTag(j["tag"].get<int>());
    if (has(j, "anchor")) w->setAnchorPoint(vec2(j["anchor"]));
    if (has(j, "size")) w->setContentSize(size2(j["size"]));
    if (has(j, "innerSize")) static_cast<ScrollView&>(*w).setInnerContainerSize(size2(j["innerSize"]));
    if (has(j, "pos")) w->setPosition(vec2(j["pos"]));
    if (has(j, "scale")) w->setScale(num(j, "scale", 1));
    // The calls for a single axis follow the one for "scale", so that with scale 2 and scaleX 3
    // the value for that axis is applied last.
    if (has(j, "scaleX")) w->setScaleX(num(j, "scaleX", 1));
    if (has(j, "scaleY")) w->setScaleY(num(j, "scaleY", 1));
    if (has(j, "rotation")) w->setRotation(num(j, "rotation", 0));
    if (has(j, "opacity")) w->setOpacity(static_cast<std::uint8_t>(j["opacity"].get<int>()));
    if (has(j, "color")) w->setColor(color3(j["color"]));
    if (has(j, "visible")) w->setVisible(flag(j, "visible", true));
    if (has(j, "z")) w->setLocalZOrder(j["z"].get<int>());
    if (has(j, "touch")) w->setTouchEnabled(flag(j, "touch", false));
    if (has(j, "enabled")) w->setEnabled(flag(j, "enabled", true));
    if (has(j, "bright")) w->setBright(flag(j, "bright", true));
    if (has(j, "swallow")) w->setSwallowTouches(flag(j, "swallow", true));
    if (has(j, "margin")) {
        const json& m = j["margin"];
        w->setLayoutMargin({m[0].get<float>(), m[1].get<float>(), m[2].get<float>(), m[3].get<float>()});
    }
    if (has(j, "align")) applyAlign(*w, j["align"]);

    if (auto kids = j.find("children"); kids != j.end()) {
        // A ListView is also a ScrollView, so the list is tried first; in the other order no child
        // would become a list item. The cast pointer also makes the compiler look up addChild() in
        // ScrollView, not in Widget.
        auto* list = dynamic_cast<ListView*>(w.get());
        auto* scroll = dynamic_cast<ScrollView*>(w.get());
        for (const json& c : *kids) {
            WidgetPtr child = buildNode(c);
            if (list)
                list->pushBackCustomItem(child);
            else if (scroll)
                scroll->addChild(child, child->getLocalZOrder());
            else
                w->addChild(child, child->getLocalZOrder());
            // Runs after attaching, when the child has a parent to be aligned in.
            child->applyLayoutPlacement();
        }
    }
    return w;
}

}  // namespace

// Both functions may be empty: without a reader each load fails as "file not found", without a
// fallback a broken file is simply an error.
LayoutLoader::LayoutLoader(Reader reader, Fallback fallback)
    : reader_(std::move(reader)), fallback_(std::move(fallback)) {}
LayoutLoader::~LayoutLoader() = default;

// The checker lives for this one call, so names need to be unique only within a layout.
void LayoutLoader::validate(const json& layout, const std::string& fileName) { Checker(fileName).node(layout, "", 0); }

json LayoutLoader::parse(const std::string& text, const std::string& fileName) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        // Bad syntax, and numbers beyond any double ("1e999"), which the
        // parser reports as out of range.
        std::string what = e.what();
        // The library starts its messages with a bracketed id such as
        // "[json.exception.parse_error.101] "; only the text after the first "] " is kept.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw LayoutError(fmt::format("{}: malformed JSON: {}", fileName, what));
    }
    validate(j, fileName);
    return j;
}

// Expects a layout that has passed validate(); on others, reading may throw JSON errors or index a
// missing key.
WidgetPtr LayoutLoader::build(const json& layout) { return buildNode(layout); }

// The caller gets a clone, so the cached tree stays as built and the file is read and built only
// once.
WidgetPtr LayoutLoader::load(const std::string& name) { return built(name)->clone(); }

// Fills the cache ahead of load(). Only LayoutError turns into false; other exceptions reach the
// caller.
bool LayoutLoader::preload(const std::string& name) {
    try {
        built(name);
        return true;
    } catch (const LayoutError&) {
        return false;
    }
}

// Returns a reference into cache_, which purgeCache() ends. Nothing is stored until parsing and
// building have succeeded, so a failed name is read afresh on the next call.
const WidgetPtr& LayoutLoader::built(const std::string& name) {
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        auto text = reader_ ? reader_(name) : std::nullopt;
        // A missing file fails right here; the fallback is asked only about text that was read but
        // did not pass parse().
        if (!text) throw LayoutError(fmt::format("{}: file not found", name));
        json parsed;
        try {
            parsed = parse(*text, name);
        } catch (const LayoutError& e) {
            // A damaged download must not shadow a sound packaged file.
            auto other = fallback_ ? fallback_(name, e.what()) : std::nullopt;
            if (!other) throw;
            parsed = parse(*other, name);
        }
        it = cache_.emplace(name, build(parsed)).first;
    }
    return it->second;
}

// The next load() of any name goes back to the reader, which picks up changed files.
void LayoutLoader::purgeCache() { cache_.clear(); }

}  // namespace engine::ui
