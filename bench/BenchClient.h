#pragma once
// A client on the benchmark engine, its main screens' holder on a running
// scene, talking to a server that never answers (nothing a benchmark sends
// comes back).

#include <memory>

#include "bench/BenchEngine.h"
#include "engine/net/HttpClient.h"
#include "src/Client.h"
#include "src/UI/GameUI.h"

namespace bench {

inline engine::EngineServices silentServer() {
    engine::EngineServices services;
    services.http = std::make_unique<engine::FakeHttpClient>();
    return services;
}

inline engine::NodePtr runScene(engine::Engine& eng) {
    auto scene = engine::Scene::create();
    eng.director().runWithScene(scene);
    return scene;
}

struct BenchClient {
    BenchClient() { scene->addChild(client.gameUI().initMainUI()); }
    engine::Engine eng{engineOptions(), silentServer()};
    engine::NodePtr scene = runScene(eng);
    game::Client client{eng, game::Settings{}};
};

}  // namespace bench
