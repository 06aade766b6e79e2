// The reply envelope reader of the command link, driven as in play: a signed-in
// client sends a command, the scripted server answers with the input, a frame
// runs. The first byte picks whether the request has its own error handler
// and whether it is silent; the rest is the reply body.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "src/Client.h"
#include "src/Command.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/User.h"
#include "tests/support/TestClient.h"

namespace {

using testing_support::TestClient;

// The harness keeps every request and log line of its run (and replays the
// whole request list on every frame); a fresh one now and then keeps memory
// and time per input flat.
constexpr int kRunsPerClient = 100;

std::unique_ptr<TestClient> freshClient() {
    auto tc = std::make_unique<TestClient>();
    tc->server().replyQuery("serverlist", game::json{{"currentVersion", "3.4.0"}});
    tc->advance(1.2);
    auto& user = tc->client().user();
    user.uid = 42;
    user.uidkey = "key";
    user.server.index = 3;
    user.server.url = "http://game.test/cmd";
    // Error reports the trap sends are answered, so none stays in flight.
    tc->server().replyText("logreport", "[1, {}]");
    return tc;
}

// What a caller does with a payload: reads fields and list items.
void readPayload(const game::json& p) {
    for (std::size_t i = 1; i <= game::count(p) + 1; ++i) (void)game::jstr(game::at(p, i));
    (void)game::jint(game::field(p, "id"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed at exit: the engine's registries are statics of their
    // own, and may already be gone by then.
    static TestClient* tc = nullptr;
    static int runs = 0;
    if (!tc || ++runs % kRunsPerClient == 0) {
        delete tc;
        tc = freshClient().release();
    }
    if (size == 0) return 0;
    const bool withOnError = data[0] & 1;
    const bool silent = data[0] & 2;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    tc->server().replyText("f", std::move(body));
    game::ErrorCallback onError;
    if (withOnError) onError = [](const std::string&, const std::string&) {};
    tc->client().sendCommand("f", readPayload, game::json::array(), onError, silent);
    tc->frame();
    tc->frame();  // the error report, if one went out
    if (tc->client().commands().size() != 0) {
        std::fprintf(stderr, "a request is still held after its reply\n");
        std::abort();
    }
    tc->client().alertManager().closeAlert();
    return 0;
}
