// Form bodies and percent-escapes: decoding anything is safe, and what we
// encode decodes back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/net/UrlEncode.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // An escape shrinks, as "%41" (three bytes) becomes "A" (one), and other bytes stay single, so
    // a longer result would mean invented bytes.
    check(engine::urlDecode(text).size() <= text.size(), "decoding never grows the text");
    (void)engine::urlDecode(text, true);
    auto fields = engine::parseFormBody(text);

    const std::string encoded = engine::urlEncode(text);
    check(engine::urlDecode(encoded) == text, "round trip");
    // The same encoder serves both decoding modes, so its output has to read back alike in each.
    check(engine::urlDecode(encoded, true) == text, "round trip as a form value");

    // Fields re-encoded come back as they were.
    std::string body;
    for (const auto& [name, value] : fields) {
        // The comparison loop below skips the same empty pairs; both must, or j would fall out of
        // step. Fields (a,1), ("",""), (b,"") give "a=1&b=", which is compared as two fields.
        if (name.empty() && value.empty()) continue;
        if (!body.empty()) body += '&';
        body += engine::urlEncode(name) + "=" + engine::urlEncode(value);
    }
    auto again = engine::parseFormBody(body);
    std::size_t j = 0;
    for (const auto& f : fields) {
        if (f.first.empty() && f.second.empty()) continue;
        check(j < again.size() && again[j] == f, "form round trip");
        ++j;
    }
    // The loop would not notice extra fields at the end of the second parse; this does.
    check(j == again.size(), "form round trip count");
    return 0;
}
