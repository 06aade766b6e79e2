// The local server's decoder of game command forms, and the log record made
// from what it accepts: the record never carries the session key.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/localserver/GameCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    (void)localserver::peekFunc(body);
    std::string error;
    auto command = localserver::decodeGameCommand(body, error);
    if (!command) {
        if (error.empty()) {
            std::fprintf(stderr, "refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    auto record = localserver::toLogRecord(*command);
    if (record.contains("uidkey")) {
        std::fprintf(stderr, "the log record holds the session key\n");
        std::abort();
    }
    (void)record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
