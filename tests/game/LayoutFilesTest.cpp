// Every layout file under res/ui: it parses, every type is known, names are
// unique (the loader checks all three), and every widget the client's code
// looks up by name in a file that loads the layout exists with the kind the
// code expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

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

std::vector<std::string> layoutFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "res" / "ui"))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), kRoot).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// For each layout, the (accessor, widget name) look-ups of the source files that load it.
std::map<std::string, std::set<std::pair<std::string, std::string>>> lookupsByLayout() {
    static const std::regex layoutRe(R"re("(res/ui/[A-Za-z0-9_\-/]+\.json)")re");
    static const std::regex lookupRe(
        R"re(\bui\.(widget|button|label|image|layout|listView|scrollView|loadingBar|textField|editBox|checkBox|richText)\("([^"]+)"\))re");
    std::map<std::string, std::set<std::pair<std::string, std::string>>> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        std::string text = readFile(e.path());
        std::set<std::string> layouts;
        for (std::sregex_iterator it(text.begin(), text.end(), layoutRe), end; it != end; ++it)
            layouts.insert((*it)[1]);
        if (layouts.size() != 1) continue;  // a file that loads several layouts is checked by its own tests
        for (std::sregex_iterator it(text.begin(), text.end(), lookupRe), end; it != end; ++it)
            out[*layouts.begin()].insert({(*it)[1], (*it)[2]});
    }
    return out;
}

class LayoutFile : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutFile, LoadsAndHoldsEveryWidgetTheCodeLooksUp) {
    const std::string name = GetParam();
    engine::ui::WidgetPtr root;
    ASSERT_NO_THROW({
        auto j = engine::ui::LayoutLoader::parse(readFile(kRoot / name), name);
        engine::ui::LayoutLoader::validate(j, name);
        root = engine::ui::LayoutLoader::build(j);
    }) << name;
    ASSERT_TRUE(root);

    game::UiDelegate ui(root);
    const std::map<std::string, std::function<void(const std::string&)>> accessors = {
        {"widget", [&](const std::string& n) { ui.widget(n); }},
        {"button", [&](const std::string& n) { ui.button(n); }},
        {"label", [&](const std::string& n) { ui.label(n); }},
        {"image", [&](const std::string& n) { ui.image(n); }},
        {"layout", [&](const std::string& n) { ui.layout(n); }},
        {"listView", [&](const std::string& n) { ui.listView(n); }},
        {"scrollView", [&](const std::string& n) { ui.scrollView(n); }},
        {"loadingBar", [&](const std::string& n) { ui.loadingBar(n); }},
        {"textField", [&](const std::string& n) { ui.textField(n); }},
        {"editBox", [&](const std::string& n) { ui.editBox(n); }},
        {"checkBox", [&](const std::string& n) { ui.checkBox(n); }},
        {"richText", [&](const std::string& n) { ui.richText(n); }},
    };
    static const auto lookups = lookupsByLayout();
    auto it = lookups.find(name);
    if (it == lookups.end()) return;
    for (const auto& [kind, widget] : it->second)
        EXPECT_NO_THROW(accessors.at(kind)(widget)) << name << ": the code looks up " << kind << " '" << widget << "'";
}

INSTANTIATE_TEST_SUITE_P(ResUi, LayoutFile, ::testing::ValuesIn(layoutFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param;
                             for (auto& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// Every image a layout file names, and every image path the client's code
// spells out, is in the packaged art set (tools/artgen draws them).
std::set<std::string> imagesNamedIn(const nlohmann::json& node) {
    std::set<std::string> out;
    if (node.is_object() || node.is_array())
        for (const auto& v : node) out.merge(imagesNamedIn(v));
    else if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        if (s.rfind("res/", 0) == 0 && (s.ends_with(".png") || s.ends_with(".jpg"))) out.insert(s);
    }
    return out;
}

TEST(ArtSet, EveryImageALayoutOrTheCodeNamesExists) {
    std::map<std::string, std::string> named;  // image -> where it is named
    for (const std::string& layout : layoutFiles())
        for (const std::string& image : imagesNamedIn(nlohmann::json::parse(readFile(kRoot / layout))))
            named.emplace(image, layout);
    static const std::regex imageRe(R"re("(res/[A-Za-z0-9_\-/]+\.(png|jpg))")re");
    for (const char* dir : {"src", "engine", "app"})
        for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
            if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
            std::string text = readFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), imageRe), end; it != end; ++it)
                named.emplace((*it)[1], fs::relative(e.path(), kRoot).generic_string());
        }
    EXPECT_GE(named.size(), 20u) << "the walk found too few images to be looking in the right places";
    for (const auto& [image, where] : named)
        EXPECT_TRUE(fs::is_regular_file(kRoot / image)) << where << " names " << image << ", which is not in res/";
}

}  // namespace
