/*
 * Copies an object of guide ids into a list of pairs, dropping any empty id.
 */
#include "src/Model/Guide.h"

#include "src/Json.h"

namespace game {

GuideInfoRecord GuideInfoRecord::from(const nlohmann::json& v) {
    GuideInfoRecord r;
    if (!v.is_object()) return r;
    for (const auto& [id, value] : v.items())
        if (!id.empty()) r.topics.emplace_back(id, jint(value));
    return r;
}

}  // namespace game
