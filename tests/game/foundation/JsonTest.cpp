#include <gtest/gtest.h>

#include <cstdint>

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
