#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace {

// Outside text goes into a log line on one line, in its own order, and bounded.
TEST(Loggable, EscapesWhatCouldForgeOrReorderLinesAndCutsAtTheBound) {
    struct Case {
        const char* what;
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"plain text and UTF-8 pass", "Héros — 勇者 ok", "Héros — 勇者 ok"},
        {"line ends, tabs and other controls", "a\nb\r\tc\x1b[31m\x7f", "a\\nb\\r\\tc\\x1b[31m\\x7f"},
        {"a backslash is escaped too", "C:\\x41", "C:\\\\x41"},
        {"a NUL byte", std::string("a\0b", 3), "a\\x00b"},
        {"right-to-left marks and overrides", "x\u200fy\u202ez\u2066w\u061c",
         "x\\u{200F}y\\u{202E}z\\u{2066}w\\u{061C}"},
        {"line and paragraph separators", "a\u2028b\u2029c", "a\\u{2028}b\\u{2029}c"},
        {"C1 controls", "a\u0085b", "a\\u{0085}b"},
        {"bytes that are no UTF-8", "a\xff\xc0\x80z\xe2\x82", "a\\xff\\xc0\\x80z\\xe2\\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::loggable(c.text), c.logged) << c.what;

    struct Cut {
        std::size_t length;
        std::string suffix;
    };
    for (const Cut& c : {Cut{255, ""}, Cut{256, " ...and more 0bytes"}, Cut{19228, " ...and more 18972bytes"}}) {
        const std::string kept(std::min<std::size_t>(c.length, 256), 'x');
        EXPECT_EQ(engine::loggable(std::string(c.length, 'x')), kept + c.suffix) << c.length;
    }
    // A cut through a character leaves its first bytes escaped, and escapes
    // count for nothing against the bound.
    EXPECT_EQ(engine::loggable("ab\u00e9", 3), "ab\\xc3 ...and more 1bytes");
    EXPECT_EQ(engine::loggable("\t\t\t", 3), "\\t\\t\\t ...and more 0bytes");
}

}  // namespace
