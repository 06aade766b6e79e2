#pragma once
// A client on a running scene of its own, with the holder of the main
// screens in place; its requests are answered on the next frame (a bare
// success unless the benchmark sets a reply).

#include <memory>

#include "bench/AnsweringServer.h"
#include "bench/BenchEngine.h"
#include "src/Client.h"
#include "src/UI/GameUI.h"

namespace bench {

struct Game {
    AnsweringServer* server = nullptr;
    engine::Engine eng{engineOptions(), services(server)};
    std::shared_ptr<engine::Scene> scene = running(eng);
    game::Client client{eng, game::Settings{}};

    Game() { scene->addChild(client.gameUI().initMainUI()); }

private:
    static engine::EngineServices services(AnsweringServer*& server) {
        engine::EngineServices s;
        auto http = std::make_unique<AnsweringServer>();
        server = http.get();
        s.http = std::move(http);
        return s;
    }
    static std::shared_ptr<engine::Scene> running(engine::Engine& e) {
        auto s = engine::Scene::create();
        e.director().runWithScene(s);
        return s;
    }
};

}  // namespace bench
