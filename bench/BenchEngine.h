#pragma once
// The engine options every benchmark runs with: the packaged resources and
// a scratch writable directory.

#include "engine/Engine.h"

namespace bench {

inline engine::EngineOptions engineOptions() {
    engine::EngineOptions options;
    options.resourceRoot = IDLE_RESOURCE_ROOT;
    options.writableDir = "/tmp";
    return options;
}

}  // namespace bench
