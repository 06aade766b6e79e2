/*
 * Turns a buff reply into records ordered by end time. No result means the value was no list,
 * while a list without usable entries gives an empty vector, so the two can be told apart.
 */
#include "src/Model/Buff.h"

#include <algorithm>

#include "src/Json.h"

namespace game {

BuffRecord BuffRecord::from(const nlohmann::json& v) {
    BuffRecord r;
    r.name = jstr(field(v, "name"));
    r.bpvalue = jint(field(v, "bpvalue"));
    r.bvalue = jnum(field(v, "bvalue"));
    r.num = jint(field(v, "num"));
    r.imgs = jstr(field(v, "imgs"));
    r.endts = jnum(field(v, "endts"));
    return r;
}

std::optional<std::vector<BuffRecord>> buffListFrom(const nlohmann::json& list) {
    if (!list.is_array() && !list.is_object()) return std::nullopt;
    std::vector<BuffRecord> out;
    const std::size_t n = count(list);
    // An empty object passes as an empty list; only one with content but no counted entries is
    // refused.
    if (n == 0 && !list.empty()) return std::nullopt;  // an object that is no list
    out.reserve(n);
    for (std::size_t i = 1; i <= n; ++i)
        if (const json& e = at(list, i); e.is_object()) out.push_back(BuffRecord::from(e));
    std::stable_sort(out.begin(), out.end(),
                     [](const BuffRecord& a, const BuffRecord& b) { return a.endts < b.endts; });
    return out;
}

}  // namespace game
