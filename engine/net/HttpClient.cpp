/*
 * Supplies the default wait between polls and a client whose requests all fail. Its request
 * methods keep just the callback and hand it to fail(), which files it under a fresh id. poll()
 * later takes it out and calls it with kError, unless cancel() erased it first.
 */
#include "engine/net/HttpClient.h"

#include <poll.h>

#include <algorithm>
#include <thread>

namespace engine {

bool HttpClient::wait(std::chrono::milliseconds timeout, std::span<const int> wakeFds) {
    std::vector<pollfd> fds;
    for (int fd : wakeFds)
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    // Raises a negative timeout to 0, since ::poll would wait forever on it; the one-minute
    // ceiling also keeps the cast within int.
    const int ms = static_cast<int>(std::clamp<long long>(timeout.count(), 0, 60'000));
    if (fds.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return false;
    }
    return ::poll(fds.data(), fds.size(), ms) > 0;
}

HttpClient::RequestId NoHttpClient::fail(Callback done) {
    const RequestId id = nextId_++;
    failing_.emplace(id, std::move(done));
    return id;
}

HttpClient::RequestId NoHttpClient::post(std::string, std::string, Callback done) { return fail(std::move(done)); }

HttpClient::RequestId NoHttpClient::postBody(std::string, std::string, std::string, Callback done) {
    return fail(std::move(done));
}

HttpClient::RequestId NoHttpClient::get(std::string, Callback done, ProgressCallback) { return fail(std::move(done)); }

HttpClient::RequestId NoHttpClient::download(std::string, std::filesystem::path, std::uint64_t, Callback done,
                                             ProgressCallback) {
    return fail(std::move(done));
}

void NoHttpClient::poll() {
    // A callback may cancel requests (they never call back) or make new ones
    // (they fail on the next poll).
    std::vector<RequestId> due;
    for (const auto& [id, done] : failing_) due.push_back(id);
    for (RequestId id : due) {
        auto it = failing_.find(id);
        if (it == failing_.end()) continue;
        // The entry leaves the map before its callback runs, so the callback sees pending()
        // without it and may change the map freely.
        Callback done = std::move(it->second);
        failing_.erase(it);
        if (done) done(HttpResponse{false, 0, {}, kError});
    }
}

}  // namespace engine
