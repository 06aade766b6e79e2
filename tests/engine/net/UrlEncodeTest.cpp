/*
 * Checks percent-encoding, decoding and form-body parsing against fixed strings. One table drives
 * the encoder and both decoding modes, so each row is also a round trip. The form test builds its
 * body with urlEncode and expects parseFormBody to give the same text back.
 */
#include <gtest/gtest.h>

#include "engine/net/UrlEncode.h"

using engine::parseFormBody;
using engine::urlDecode;
using engine::urlEncode;

namespace {

TEST(UrlEncode, EncodesEveryReservedByteAndRoundTrips) {
    const std::pair<std::string, std::string> table[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"&", "%26"},
        {"=", "%3D"},
        {"+", "%2B"},
        {"%", "%25"},
        {"/?#:@", "%2F%3F%23%3A%40"},
        {"[5,7]", "%5B5%2C7%5D"},
        {"{\"n\":\"a&b=c\"}", "%7B%22n%22%3A%22a%26b%3Dc%22%7D"},
        {"名前", "%E5%90%8D%E5%89%8D"},
        {"⊙﹏⊙", "%E2%8A%99%EF%B9%8F%E2%8A%99"},
        {std::string("\0\xff", 2), "%00%FF"},
    };
    for (const auto& [plain, encoded] : table) {
        EXPECT_EQ(urlEncode(plain), encoded) << plain;
        EXPECT_EQ(urlDecode(encoded), plain) << encoded;
        // Form mode must agree here because no encoded row holds a bare plus: "+" becomes %2B and
        // a space %20.
        EXPECT_EQ(urlDecode(encoded, true), plain) << encoded;
    }
    // Bytes to keep as written stay; the rest is encoded as before.
    EXPECT_EQ(urlEncode("0,0,0&x=1", ","), "0,0,0%26x%3D1");
    EXPECT_EQ(urlEncode("\xC3\xA9,", "\xC3,"), "%C3%A9,") << "only ASCII bytes can be kept";
}

TEST(UrlEncode, DecodeKeepsMalformedEscapesAndPlusOnlyInForms) {
    for (const char* s : {"%", "%4", "%zz", "100%", "%G1", "a%2"}) EXPECT_EQ(urlDecode(s), s);
    EXPECT_EQ(urlDecode("%4a%4A"), "JJ");
    EXPECT_EQ(urlDecode("a+b"), "a+b");
    EXPECT_EQ(urlDecode("a+b", true), "a b");
}

TEST(UrlEncode, ParseFormBody) {
    const std::string param = "[\"a&b=c\",\"x y+z\"]";
    // The encoded param hides its own & and = from the splitter. The empty piece in && yields no
    // pair, flag gets an empty value, x=1=2 splits at its first =, and =v keeps an empty name.
    const std::string body = "cmd=c&ver=3.4.0&param=" + urlEncode(param) + "&flag&&x=1=2&a+b=c+d&=v";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"cmd", "c"}, {"ver", "3.4.0"}, {"param", param}, {"flag", ""}, {"x", "1=2"}, {"a b", "c d"}, {"", "v"},
    };
    EXPECT_EQ(parseFormBody(body), expected);
    EXPECT_TRUE(parseFormBody("").empty());
}

}  // namespace
