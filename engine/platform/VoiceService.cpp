/*
 * Hands queued voice events to their delegates, dropping those without one.
 */
#include "engine/platform/VoiceService.h"

#include <utility>

namespace engine {

void VoiceService::poll() {
    advance();
    if (queue_.empty()) return;
    std::vector<VoiceEvent> due;
    // Swapping first keeps a delegate's emit from changing the vector being looped over.
    due.swap(queue_);
    for (const VoiceEvent& e : due)
        if (const Delegate& fn = delegates_[static_cast<int>(e.kind)]) fn(e);
}

bool ScriptedVoiceService::init(const std::string& appKey, const std::string& package) {
    calls_.push_back("init " + appKey + " " + package);
    return true;
}

}  // namespace engine
