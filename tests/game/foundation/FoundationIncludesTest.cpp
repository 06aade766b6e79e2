// The foundation (command link, timer service, helpers, error trap,
// configuration, player record, JSON, the stay, the session) depends on no view: none of
// its files reaches the view kit's header through its includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = IDLE_RESOURCE_ROOT;

std::vector<std::string> includesOf(const std::string& file) {
    std::ifstream in(kRoot / file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    static const std::regex includeRe(R"re(#include "(src/[^"]+)")re");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), includeRe), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

// The chain of includes from `file` to `target`, or empty.
std::vector<std::string> chain(const std::string& file, const std::string& target, std::set<std::string>& seen) {
    if (file == target) return {file};
    if (!seen.insert(file).second) return {};
    for (const auto& inc : includesOf(file)) {
        auto rest = chain(inc, target, seen);
        if (!rest.empty()) {
            rest.insert(rest.begin(), file);
            return rest;
        }
    }
    return {};
}

TEST(FoundationIncludes, NoFoundationFileReachesAViewHeader) {
    const char* foundation[] = {"Command", "Scheduler", "Functions", "ErrorTrap", "Config",     "User",
                                "Json",    "GameStay",  "Session",   "Log",       "ScriptError"};
    int checked = 0;
    for (const char* name : foundation) {
        for (const char* ext : {".h", ".cpp"}) {
            std::string file = std::string("src/") + name + ext;
            if (!fs::exists(kRoot / file)) continue;
            ++checked;
            std::set<std::string> seen;
            auto path = chain(file, "src/UI/View.h", seen);
            std::string shown;
            for (const auto& p : path) shown += (shown.empty() ? "" : " -> ") + p;
            EXPECT_TRUE(path.empty()) << shown;
        }
    }
    EXPECT_GE(checked, 15);
}

}  // namespace
