#include "engine/net/HttpClient.h"

#include <poll.h>

#include <algorithm>
#include <thread>

namespace engine {

bool HttpClient::wait(std::chrono::milliseconds timeout, std::span<const int> wakeFds) {
    std::vector<pollfd> fds;
    for (int fd : wakeFds)
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    const int ms = static_cast<int>(std::clamp<long long>(timeout.count(), 0, 60'000));
    if (fds.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return false;
    }
    return ::poll(fds.data(), fds.size(), ms) > 0;
}

}  // namespace engine
