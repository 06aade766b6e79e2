// Every layout file under res/ui parses, every type is known and names are
// unique (the loader checks all three). A scan of the client's sources backs
// up the test that builds every registered view: each widget name a source
// file reads through a typed look-up (`ui.button("x")`, `ui.get<T>("x")`,
// `onClick("x", ...)`) is in one of the layouts that file names, with the
// kind it asks for. It catches look-ups outside `create` that the view test
// cannot reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/ui/BMFont.h"
#include "engine/ui/LayoutLoader.h"
#include "src/Functions.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = IDLE_RESOURCE_ROOT;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Source text without its line comments (examples in comments are no look-ups).
std::string codeOf(const fs::path& p) {
    // A "//" at the start of a line or after a blank starts one ("http://" does not).
    const std::string text = readFile(p);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool opens = text.compare(i, 2, "//") == 0 &&
                           (i == 0 || text[i - 1] == '\n' || text[i - 1] == ' ' || text[i - 1] == '\t');
        if (opens) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        }
        out += text[i];
    }
    return out;
}

std::vector<std::string> layoutFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "res" / "ui"))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), kRoot).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

engine::ui::WidgetPtr buildLayout(const std::string& name) {
    auto j = engine::ui::LayoutLoader::parse(readFile(kRoot / name), name);
    engine::ui::LayoutLoader::validate(j, name);
    return engine::ui::LayoutLoader::build(j);
}

std::string paramName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

class LayoutFile : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutFile, Loads) {
    const std::string name = GetParam();
    engine::ui::WidgetPtr root;
    ASSERT_NO_THROW(root = buildLayout(name)) << name;
    EXPECT_TRUE(root);
}

INSTANTIATE_TEST_SUITE_P(ResUi, LayoutFile, ::testing::ValuesIn(layoutFiles()), paramName);

// --- the scan

// A typed read by kind: the accessor's name or the widget class's.
using Read = std::function<void(game::UiDelegate&, const std::string&)>;
const std::map<std::string, Read>& reads() {
    static const std::map<std::string, Read> r = {
        {"widget", [](auto& ui, const auto& n) { ui.widget(n); }},
        {"button", [](auto& ui, const auto& n) { ui.button(n); }},
        {"label", [](auto& ui, const auto& n) { ui.label(n); }},
        {"bmLabel", [](auto& ui, const auto& n) { ui.bmLabel(n); }},
        {"image", [](auto& ui, const auto& n) { ui.image(n); }},
        {"layout", [](auto& ui, const auto& n) { ui.layout(n); }},
        {"listView", [](auto& ui, const auto& n) { ui.listView(n); }},
        {"scrollView", [](auto& ui, const auto& n) { ui.scrollView(n); }},
        {"loadingBar", [](auto& ui, const auto& n) { ui.loadingBar(n); }},
        {"slider", [](auto& ui, const auto& n) { ui.slider(n); }},
        {"textField", [](auto& ui, const auto& n) { ui.textField(n); }},
        {"editBox", [](auto& ui, const auto& n) { ui.editBox(n); }},
        {"checkBox", [](auto& ui, const auto& n) { ui.checkBox(n); }},
        {"richText", [](auto& ui, const auto& n) { ui.richText(n); }},
        // get<T> by the class name
        {"Widget", [](auto& ui, const auto& n) { ui.widget(n); }},
        {"Button", [](auto& ui, const auto& n) { ui.button(n); }},
        {"Text", [](auto& ui, const auto& n) { ui.label(n); }},
        {"TextBMFont", [](auto& ui, const auto& n) { ui.bmLabel(n); }},
        {"ImageView", [](auto& ui, const auto& n) { ui.image(n); }},
        {"Layout", [](auto& ui, const auto& n) { ui.layout(n); }},
        {"ListView", [](auto& ui, const auto& n) { ui.listView(n); }},
        {"ScrollView", [](auto& ui, const auto& n) { ui.scrollView(n); }},
        {"LoadingBar", [](auto& ui, const auto& n) { ui.loadingBar(n); }},
        {"Slider", [](auto& ui, const auto& n) { ui.slider(n); }},
        {"TextField", [](auto& ui, const auto& n) { ui.textField(n); }},
        {"EditBox", [](auto& ui, const auto& n) { ui.editBox(n); }},
        {"CheckBox", [](auto& ui, const auto& n) { ui.checkBox(n); }},
        {"RichText", [](auto& ui, const auto& n) { ui.richText(n); }},
    };
    return r;
}

struct Lookup {
    std::string kind;  // a key of reads()
    std::string widget;
    bool operator<(const Lookup& o) const { return std::tie(kind, widget) < std::tie(o.kind, o.widget); }
};

struct SourceFile {
    std::set<std::string> layouts;
    std::set<Lookup> lookups;
};

// The look-ups by a literal name one source file makes, with the layouts it
// names (a view's .cpp reads the layouts its header names too).
SourceFile scan(const fs::path& path) {
    static const std::regex layoutRe(R"re("(res/ui/[A-Za-z0-9_\-/]+\.json)")re");
    static const std::regex accessorRe(
        R"re(\bui\.(widget|button|label|bmLabel|image|layout|listView|scrollView|loadingBar|slider|textField|editBox|checkBox|richText)\(\s*"([^"]+)")re");
    static const std::regex getRe(R"re(\bui\.get<\s*(?:[A-Za-z_:]*::)?([A-Za-z]+)\s*>\(\s*"([^"]+)")re");
    static const std::regex clickRe(R"re(\bonClick\(\s*"([^"]+)")re");
    std::string text = codeOf(path);
    SourceFile f;
    for (std::sregex_iterator it(text.begin(), text.end(), layoutRe), end; it != end; ++it) f.layouts.insert((*it)[1]);
    for (std::sregex_iterator it(text.begin(), text.end(), accessorRe), end; it != end; ++it)
        f.lookups.insert({(*it)[1], (*it)[2]});
    for (std::sregex_iterator it(text.begin(), text.end(), getRe), end; it != end; ++it)
        f.lookups.insert({(*it)[1], (*it)[2]});
    for (std::sregex_iterator it(text.begin(), text.end(), clickRe), end; it != end; ++it)
        f.lookups.insert({"widget", (*it)[1]});
    fs::path header = path;
    header.replace_extension(".h");
    if (path.extension() == ".cpp" && fs::exists(header)) {
        std::string h = codeOf(header);
        for (std::sregex_iterator it(h.begin(), h.end(), layoutRe), end; it != end; ++it) f.layouts.insert((*it)[1]);
    }
    return f;
}

// Source files that may look widgets up. Listing them is cheap (a substring
// test); the regular expressions run in each file's own test, so that the
// test program starts fast.
std::vector<std::string> scannedNames() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        std::string text = readFile(e.path());
        if (text.find("ui.") == std::string::npos && text.find("onClick(") == std::string::npos) continue;
        out.push_back(fs::relative(e.path(), kRoot).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class SourceLookups : public ::testing::TestWithParam<std::string> {};

TEST_P(SourceLookups, EveryNameIsInALayoutTheFileNamesWithTheKindItAsksFor) {
    const SourceFile f = scan(kRoot / GetParam());
    if (f.lookups.empty()) return;
    ASSERT_FALSE(f.layouts.empty()) << GetParam() << " looks widgets up but names no layout";
    std::map<std::string, engine::ui::WidgetPtr> roots;
    for (const auto& l : f.layouts) ASSERT_NO_THROW(roots[l] = buildLayout(l)) << l;
    for (const auto& [kind, widget] : f.lookups) {
        auto read = reads().find(kind);
        ASSERT_NE(read, reads().end()) << "unknown kind " << kind;
        bool found = false;
        std::string why;
        for (const auto& [layout, root] : roots) {
            game::UiDelegate ui(root);
            try {
                read->second(ui, widget);
                found = true;
                break;
            } catch (const std::exception& e) {
                why += "\n  " + layout + ": " + e.what();
            }
        }
        EXPECT_TRUE(found) << GetParam() << " reads " << kind << " '" << widget << "'" << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Src, SourceLookups, ::testing::ValuesIn(scannedNames()), paramName);

// The scan sees every form of look-up, in a file that names several layouts.
TEST(SourceScan, SeesTypedAndGenericLookUpsAndClicks) {
    const auto names = scannedNames();
    for (const char* f : {"src/UI/Alert/YesNoOK.cpp", "src/UI/LoginUI.cpp"})
        EXPECT_NE(std::find(names.begin(), names.end(), f), names.end()) << f;
    SourceFile yesno = scan(kRoot / "src/UI/Alert/YesNoOK.cpp");
    EXPECT_TRUE(yesno.layouts.count("res/ui/alert-yesnook.json")) << "the header's kLayout";
    EXPECT_TRUE(yesno.lookups.count({"button", "btn_yes"}));
    EXPECT_TRUE(scan(kRoot / "src/UI/LoginUI.cpp").lookups.count({"label", "lbl_loginname"}));
}

// Every image, bitmap font and sound a layout file names, and every one the
// client's code spells out or names by its sound name, is in the packaged set
// (tools/artgen draws the pictures and fonts, tools/soundgen the sounds).
std::set<std::string> assetsNamedIn(const nlohmann::json& node) {
    std::set<std::string> out;
    if (node.is_object() || node.is_array())
        for (const auto& v : node) out.merge(assetsNamedIn(v));
    else if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        if (s.rfind("res/", 0) == 0 &&
            (s.ends_with(".png") || s.ends_with(".jpg") || s.ends_with(".fnt") || s.ends_with(".mp3")))
            out.insert(s);
    }
    return out;
}

// The arguments of each call of `function` in a source text, split at the
// top-level commas (string literals, brackets and lambdas kept whole).
std::vector<std::vector<std::string>> callsOf(const std::string& text, const std::string& function) {
    std::vector<std::vector<std::string>> calls;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t at = text.find(function); at != std::string::npos; at = text.find(function, at + 1)) {
        std::size_t open = at + function.size();
        while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open]))) ++open;
        if ((at > 0 && word(text[at - 1])) || open >= text.size() || text[open] != '(') continue;
        std::vector<std::string> args(1);
        int depth = 0;
        for (std::size_t i = open + 1; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                std::size_t close = i + 1;
                while (close < text.size() && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
                args.back() += text.substr(i, close - i + 1);
                i = close;
                continue;
            }
            if (depth == 0 && c == ')') break;
            if (depth == 0 && c == ',') {
                args.emplace_back();
                continue;
            }
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') --depth;
            args.back() += c;
        }
        calls.push_back(std::move(args));
    }
    return calls;
}

// The name of a string-literal argument ("coin" of `..., "coin")`), else "".
std::string literalName(const std::string& arg) {
    static const std::regex literal(R"re(^\s*"([A-Za-z0-9_]+)"\s*$)re");
    std::smatch m;
    return std::regex_match(arg, m, literal) ? m[1].str() : "";
}

// Asset path -> where it is named.
std::map<std::string, std::string> namedAssets() {
    std::map<std::string, std::string> named;
    for (const std::string& layout : layoutFiles())
        for (const std::string& asset : assetsNamedIn(nlohmann::json::parse(readFile(kRoot / layout))))
            named.emplace(asset, layout);
    static const std::regex pathRe(R"re("(res/[A-Za-z0-9_\-/.]+\.(png|jpg|fnt|mp3))")re");
    for (const char* dir : {"src", "engine", "app"})
        for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
            if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
            const std::string where = fs::relative(e.path(), kRoot).generic_string();
            const std::string text = codeOf(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), pathRe), end; it != end; ++it)
                named.emplace((*it)[1], where);
            // Sounds named by their name: the music, effects played, and the click sound a binding names ("0": none).
            auto sound = [&](const std::string& arg) {
                std::string name = literalName(arg);
                if (!name.empty() && name != "0") named.emplace("res/sound/" + name + ".mp3", where);
            };
            for (const char* player : {"playGameMusic", "playEffectSound"})
                for (const auto& args : callsOf(text, player))
                    if (args.size() == 2) sound(args[1]);
            for (const char* binding : {"onClick", "onClickEach", "ui_add_click_listener"})
                for (const auto& args : callsOf(text, binding))
                    if (args.size() >= 3) sound(args.back());
        }
    return named;
}

TEST(PackagedAssets, EveryImageFontAndSoundALayoutOrTheCodeNamesExists) {
    const std::map<std::string, std::string> named = namedAssets();
    for (const char* known : {"res/ui/images/img_alert_bg.png", "res/ui/bmtfont.proj/battlered.fnt",
                              "res/sound/main.mp3", "res/sound/bg2.mp3"})
        EXPECT_TRUE(named.count(known)) << "the walk misses " << known;
    for (const auto& [asset, where] : named) {
        EXPECT_TRUE(fs::is_regular_file(kRoot / asset)) << where << " names " << asset << ", which is not in res/";
        if (!asset.ends_with(".fnt") || !fs::is_regular_file(kRoot / asset)) continue;
        auto font = engine::ui::parseBMFont(readFile(kRoot / asset), asset);
        ASSERT_TRUE(font) << asset << " is not a bitmap font the engine reads";
        for (const std::string& page : font->pages)
            EXPECT_TRUE(fs::is_regular_file(kRoot / page)) << asset << " draws on " << page << ", which is missing";
    }
}

// The walk sees sounds named by a binding or the music, not other arguments.
TEST(PackagedAssets, SoundNamesAreTakenFromTheirArguments) {
    const std::string code = R"(onClick("btn_buy", [this] { buy(f(1, 2)); }, "coin");
        onClick("btn_sell", [this] { sell(); }, "0"); onClick("btn_x", [this] { x("y"); });
        playGameMusic(client_, "bg2"); playEffectSound(client_, "changequip");)";
    auto clicks = callsOf(code, "onClick");
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(literalName(clicks[0].back()), "coin");
    EXPECT_EQ(literalName(clicks[1].back()), "0");
    EXPECT_EQ(literalName(clicks[2].back()), "") << "a lambda is no sound name";
    EXPECT_EQ(literalName(callsOf(code, "playGameMusic").at(0).at(1)), "bg2");
    EXPECT_EQ(literalName(callsOf(code, "playEffectSound").at(0).at(1)), "changequip");
}

}  // namespace
