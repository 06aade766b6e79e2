// The rich-text run lists servers send as data: what a good list yields and
// the lists that are anything else, which add nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/Model/RunNotation.h"

namespace {

using game::RunSpec;
using Runs = std::vector<RunSpec>;

TEST(RunList, GoodListsYieldTheirRunsInOrderWithSize25AndBlackByDefault) {
    struct Case {
        const char* text;
        Runs runs;
    };
    // The cases touch both ends of the ranges: sizes 1 and 200, colour parts 0 and 255. Brackets
    // and commas inside quotes are plain text, blanks may stand between any two tokens, and 020 is
    // decimal 20, not octal 16.
    const Case cases[] = {
        {"{}", {}},
        {" \t\r\n{ } ", {}},
        {R"({RTE("a")})", {{"a", 25, {0, 0, 0}}}},
        {R"( { RTE("a \"b\"\n"), RTE("c", 20), RTE("d", 30, {1, 2, 3}) } )",
         {{"a \"b\"\n", 25, {0, 0, 0}}, {"c", 20, {0, 0, 0}}, {"d", 30, {1, 2, 3}}}},
        {R"({RTE("", 1, {0,0,0}),RTE("x",200,{255,255,255})})", {{"", 1, {0, 0, 0}}, {"x", 200, {255, 255, 255}}}},
        // JSON's escapes, a surrogate pair among them, and UTF-8 as it is.
        {R"({RTE("\/\\\b\f\r\t\u00e9\ud83d\ude00 日本")})", {{"/\\\b\f\r\t\xC3\xA9\xF0\x9F\x98\x80 日本", 25, {0, 0, 0}}}},
        {R"({RTE("} , RTE(")})", {{"} , RTE(", 25, {0, 0, 0}}}},
        {R"({RTE ( "a" , 020 , { 1 , 2 , 3 } )})", {{"a", 20, {1, 2, 3}}}},
    };
    for (const auto& c : cases) {
        auto runs = game::parseRunNotation(c.text);
        // ASSERT_ ends the test here when no list came back, since the next line dereferences the
        // optional.
        ASSERT_TRUE(runs) << c.text;
        EXPECT_EQ(*runs, c.runs) << c.text;
    }
}

TEST(RunList, AnythingElseIsNoList) {
    // Several entries sit one step outside a good list: size 0 or 201, a colour part of 256, a
    // colour without a size, a trailing comma, a vertical tab as blank. The last entry passes its
    // length because the text is 10 characters followed by two zero bytes; without the 12 the
    // string would end at the first zero and be a good list.
    const std::string bad[] = {
        "",
        "RTE(\"a\")",
        "{RTE(\"a\")",
        "{RTE(a)}",
        "{RTE('a')}",
        "{rte(\"a\")}",
        "{RTEX(\"a\")}",
        "{RTE(\"a\",)}",
        "{RTE(\"a\", 0)}",
        "{RTE(\"a\", 201)}",
        "{RTE(\"a\", -5)}",
        "{RTE(\"a\", +5)}",
        "{RTE(\"a\", 20.5)}",
        "{RTE(\"a\", 1e2)}",
        "{RTE(\"a\", 99999999999999999999)}",
        "{RTE(\"a\", {1, 2, 3})}",
        "{RTE(\"a\", 20, {1, 2})}",
        "{RTE(\"a\", 20, {1, 2, 3, 4})}",
        "{RTE(\"a\", 20, {1, 2, 256})}",
        "{RTE(\"a\", 20, {1, 2, 3},)}",
        "{RTE(\"a\", 20, (1, 2, 3))}",
        "{RTE(\"a\"),}",
        "{,RTE(\"a\")}",
        "{RTE(\"a\") RTE(\"b\")}",
        "{RTE(\"a\")} x",
        "{RTE(\"a\")}}",
        "{{RTE(\"a\")}}",
        "{print(\"a\")}",
        "{RTE(\"a\"), os.exit()}",
        "{RTE(\"a\" .. \"b\")}",
        "{RTE(\"a\\q\")}",
        "{RTE(\"a\\u12\")}",
        "{RTE(\"a\\ud800\")}",
        "{RTE(\"unterminated)}",
        "{RTE(\"a\\\")}",
        "{RTE(\"tab\tinside\")}",
        "{RTE(\"bad \xC3\x28 utf-8\")}",
        "\v{}",
        std::string("{RTE(\"a\")}\0", 12),
    };
    for (const auto& text : bad) EXPECT_FALSE(game::parseRunNotation(text)) << text;
}

TEST(RunList, AHostileLengthIsRefusedWhole) {
    std::string many = "{";
    // No comma goes before the first run, so the list is well formed and its count of 1001 is the
    // one thing wrong with it.
    for (int i = 0; i < 1001; ++i) many += std::string(i ? "," : "") + "RTE(\"x\")";
    many += "}";
    EXPECT_FALSE(game::parseRunNotation(many));
    // The ten characters cut off are the last comma, the eight of RTE("x") and the closing brace.
    // Putting the brace back leaves 1000 runs, which is accepted.
    EXPECT_TRUE(game::parseRunNotation(many.substr(0, many.size() - 10) + "}"));
}

}  // namespace
