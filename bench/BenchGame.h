#pragma once
// A client on a running scene of its own, with the holder of the main
// screens in place; its requests go to a server that never answers.

#include <memory>

#include "bench/BenchEngine.h"
#include "engine/net/HttpClient.h"
#include "src/Client.h"
#include "src/UI/GameUI.h"

namespace bench {

struct OfflineGame {
    engine::Engine eng{engineOptions(), silentServices()};
    std::shared_ptr<engine::Scene> scene = running(eng);
    game::Client client{eng, game::Settings{}};

    OfflineGame() { scene->addChild(client.gameUI().initMainUI()); }

private:
    static engine::EngineServices silentServices() {
        engine::EngineServices services;
        services.http = std::make_unique<engine::FakeHttpClient>();
        return services;
    }
    static std::shared_ptr<engine::Scene> running(engine::Engine& e) {
        auto s = engine::Scene::create();
        e.director().runWithScene(s);
        return s;
    }
};

}  // namespace bench
