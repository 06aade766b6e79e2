#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "src/Json.h"

namespace {

// Whole numbers the server may send beyond the signed range: the number read
// stops at the top of the range, as whole() does for large fractions, and the
// text keeps the value.
TEST(JsonReaders, WholeNumbersBeyondTheSignedRange) {
    struct Case {
        const char* reply;
        long long number;
        const char* text;
    } cases[] = {
        {"18446744073709551615", INT64_MAX, "18446744073709551615"},
        {"9223372036854775808", INT64_MAX, "9223372036854775808"},
        {"9223372036854775807", INT64_MAX, "9223372036854775807"},
        {"-9223372036854775808", INT64_MIN, "-9223372036854775808"},
        {"1e19", INT64_MAX, "1e+19"},
        {"42", 42, "42"},
    };
    for (const auto& c : cases) {
        auto v = game::json::parse(c.reply);
        EXPECT_EQ(game::jint(v), c.number) << c.reply;
        EXPECT_EQ(game::jstr(v), c.text) << c.reply;
    }
}

}  // namespace

namespace {

std::string nested(int depth, const std::string& inner, char open = '[', char close = ']') {
    return std::string(static_cast<std::size_t>(depth), open) + inner +
           std::string(static_cast<std::size_t>(depth), close);
}

// Replies nest at most 256 arrays or objects deep; deeper text is refused as
// malformed text is, and brackets inside strings do not count.
TEST(JsonReaders, ParseBoundedRefusesOnlyTextNestedTooDeeply) {
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {nested(256, "1"), true},
        {nested(257, "1"), false},
        {nested(256, ""), true},
        {nested(300, "", '{', '}'), false},
        {"[\"" + std::string(1000, '[') + "\"]", true},
        {"[\"\\\"" + std::string(1000, '{') + "\"]", true},  // an escaped quote does not end the string
        {"{\"a\":" + nested(257, "") + "}", false},
        {"[1,2", false},  // malformed stays malformed
        {"\"unterminated \\", false},
        {nested(100000, ""), false},  // refused before the recursive parser sees it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        if (c.ok)
            EXPECT_NO_THROW(game::parseBounded(c.text));
        else
            EXPECT_THROW(game::parseBounded(c.text), std::exception);
    }
    EXPECT_EQ(game::parseBounded(R"({"a":[1,{"b":"[x]"}]})")["a"][1]["b"], "[x]");
}

}  // namespace
