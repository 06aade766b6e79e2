/*
 * Builds a server entry from JSON, reading each member by the key of the same name.
 */
#include "src/Model/Server.h"

#include "src/Json.h"

namespace game {

ServerRecord ServerRecord::from(const nlohmann::json& v) {
    ServerRecord r;
    r.index = jint(field(v, "index"));
    r.name = jstr(field(v, "name"));
    r.state = jint(field(v, "state"));
    r.url = jstr(field(v, "url"));
    r.chatserver = jstr(field(v, "chatserver"));
    return r;
}

}  // namespace game
