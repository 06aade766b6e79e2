/*
 * Reads the standard chrono clocks as seconds in a double: steady_clock for intervals,
 * system_clock for the device time.
 */
#include "engine/core/Clock.h"

namespace engine {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::wallTime() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
