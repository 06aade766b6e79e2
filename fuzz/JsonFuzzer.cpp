// The JSON readers every server payload goes through: the bounded parser, and
// on whatever it accepts, every helper on every value of the tree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/Json.h"

namespace {

using game::json;

// Aborting rather than throwing makes a broken rule a crash that the fuzzer records with its
// input; an exception could be taken for the parser's own refusal.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void visit(const json& v) {
    const double n = game::jnum(v);
    (void)game::jint(v);
    (void)game::whole(n);
    (void)game::numText(n);
    (void)game::jstr(v);
    (void)game::absent(v);
    check(!v.is_null() || game::absent(v), "null is absent");

    const std::size_t c = game::count(v);
    // Items are numbered from 1. An array may hold a null of its own, as [null] does, so a null
    // read there proves nothing; in other kinds of value a counted item has to be found.
    for (std::size_t i = 1; i <= c; ++i) check(!game::at(v, i).is_null() || v.is_array(), "counted item present");
    check(game::at(v, 0).is_null(), "index 0 is null");
    check(game::at(v, c + 1).is_null() || v.is_object(), "past the end is null");
    (void)game::field(v, "1");
    (void)game::field(v, "");

    if (v.is_structured())
        for (const auto& e : v) visit(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)game::holdsNoValue(text);
    json v;
    try {
        v = game::parseBounded(text);
    } catch (const std::exception&) {
        // A refusal is a proper answer to bad text, so the run ends here and the helpers see only
        // trees that the parser let through.
        return 0;
    }
    visit(v);
    (void)v.dump(-1, ' ', false, json::error_handler_t::replace);
    return 0;
}
