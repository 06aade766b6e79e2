/*
 * Plays an HTTP client without a network: requests are recorded and their answers supplied by the
 * program. A request stays in requests_ after it ends, but in live_ only until its final callback
 * is due or it is cancelled. Replies, failures and progress are queued as events, and poll() alone
 * turns them into callbacks, so none runs inside get or respond. A handler, if set, is asked at
 * the start of poll(), and its replies go out in that same poll.
 */
#include <fmt/format.h>

#include <fstream>
#include <system_error>
#include <utility>

#include "engine/net/HttpClient.h"

namespace engine {

HttpClient::RequestId FakeHttpClient::add(std::string method, std::string url, std::string body, Callback done,
                                          ProgressCallback progress) {
    const RequestId id = nextId_++;
    Request r;
    r.id = id;
    r.method = std::move(method);
    r.url = std::move(url);
    r.body = std::move(body);
    requests_.push_back(std::move(r));
    live_.emplace(id, Live{std::move(done), std::move(progress)});
    return id;
}

HttpClient::RequestId FakeHttpClient::post(std::string url, std::string body, Callback done) {
    return add("POST", std::move(url), std::move(body), std::move(done), {});
}

HttpClient::RequestId FakeHttpClient::postBody(std::string url, std::string body, std::string contentType,
                                               Callback done) {
    const RequestId id = add("POST", std::move(url), std::move(body), std::move(done), {});
    // The request just added is the last one, so back() is the one with this id.
    requests_.back().contentType = std::move(contentType);
    return id;
}

HttpClient::RequestId FakeHttpClient::get(std::string url, Callback done, ProgressCallback progress) {
    return add("GET", std::move(url), {}, std::move(done), std::move(progress));
}

HttpClient::RequestId FakeHttpClient::download(std::string url, std::filesystem::path file, std::uint64_t maxBytes,
                                               Callback done, ProgressCallback progress) {
    const RequestId id = add("GET", std::move(url), {}, std::move(done), std::move(progress));
    requests_.back().file = std::move(file);
    live_[id].maxBytes = maxBytes;
    return id;
}

FakeHttpClient::Request* FakeHttpClient::find(RequestId id) {
    // Ids are handed out in order, starting at 1.
    if (id == 0 || id > requests_.size()) return nullptr;
    return &requests_[id - 1];
}

// Works until the final event is delivered, even after a reply was queued. During poll() the
// current events are already out of events_, so there the lookup in live_ is what skips them.
void FakeHttpClient::cancel(RequestId id) {
    Request* r = find(id);
    if (!r || !live_.erase(id)) return;
    r->cancelled = true;
    std::erase_if(events_, [id](const Event& e) { return e.id == id; });
}

// Accepts one answer per request; returns false for an unknown, answered, cancelled or delivered
// one.
bool FakeHttpClient::queueReply(RequestId id, HttpResponse response) {
    Request* r = find(id);
    if (!r || r->answered || r->cancelled || !live_.count(id)) return false;
    r->answered = true;
    // A POST answered with 302 arrives as a failure with an empty body; a GET keeps its 302 as
    // given.
    if (r->method == "POST" && response.ok && response.status >= 300 && response.status < 400) {
        response.ok = false;
        response.error = fmt::format("redirect refused (HTTP {})", response.status);
        response.body.clear();
    }
    if (r->method == "GET" && live_[id].progress && response.ok) {
        const auto size = static_cast<std::uint64_t>(response.body.size());
        // Queued ahead of the final event, so a 5-byte body reports 5 of 5 before the request
        // completes.
        events_.push_back(Event{id, false, {}, size, size});
    }
    events_.push_back(Event{id, true, std::move(response), 0, 0});
    return true;
}

bool FakeHttpClient::respond(RequestId id, long status, std::string body) {
    HttpResponse r;
    r.ok = true;
    r.status = status;
    r.body = std::move(body);
    return queueReply(id, std::move(r));
}

// The index counts from 0 in order of creation, cancelled and answered requests included.
bool FakeHttpClient::respondAt(std::size_t index, long status, std::string body) {
    if (index >= requests_.size()) return false;
    return respond(requests_[index].id, status, std::move(body));
}

bool FakeHttpClient::fail(RequestId id, std::string error) {
    HttpResponse r;
    r.error = std::move(error);
    return queueReply(id, std::move(r));
}

bool FakeHttpClient::reportProgress(RequestId id, std::uint64_t now, std::uint64_t total) {
    Request* r = find(id);
    // Once answered, progress is refused, as it would land behind the final event.
    if (!r || r->answered || !live_.count(id)) return false;
    events_.push_back(Event{id, false, {}, now, total});
    return true;
}

void FakeHttpClient::poll() {
    if (handler_) {
        // Requests the handler adds are not offered to it until the next poll.
        const std::size_t n = requests_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Request req = requests_[i];  // a copy: the handler may add requests
            if (req.answered || req.cancelled || !live_.count(req.id)) continue;
            // Without a reply the request stays open and is offered again at the next poll.
            if (std::optional<HttpResponse> reply = handler_(req)) queueReply(req.id, std::move(*reply));
        }
    }

    // Taken out first, so events queued by callbacks wait for the next poll and cannot disturb
    // this loop.
    std::vector<Event> events = std::move(events_);
    events_.clear();
    for (Event& e : events) {
        auto it = live_.find(e.id);
        if (it == live_.end()) continue;  // cancelled by an earlier callback
        if (!e.final) {
            // A copy, because the callback may cancel this request and erase the entry that holds
            // it.
            auto cb = it->second.progress;
            if (cb) cb(e.now, e.total);
            continue;
        }
        Callback done = std::move(it->second.done);
        const std::uint64_t maxBytes = it->second.maxBytes;
        // Erased before the callback runs, so pending() no longer counts the request there and
        // cancelling it does nothing.
        live_.erase(it);
        // The file is settled before the callback, which may add requests and so invalidate the
        // pointer.
        if (const Request* req = find(e.id); req && !req->file.empty()) deliverToFile(*req, maxBytes, e.response);
        if (done) done(e.response);
    }
}

void FakeHttpClient::deliverToFile(const Request& req, std::uint64_t maxBytes, HttpResponse& response) {
    // A body of exactly maxBytes passes; one byte more fails before the file is opened.
    if (response.ok && response.body.size() > maxBytes) {
        response.ok = false;
        response.error = fmt::format("reply larger than {} bytes", maxBytes);
    }
    if (response.ok) {
        std::ofstream out(req.file, std::ios::binary | std::ios::trunc);
        out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
        // Closing flushes the buffer, so a late write error still shows in the check below.
        out.close();
        if (!out) {
            response.ok = false;
            response.error = "cannot write the downloaded file";
        }
    }
    response.body.clear();
    if (!response.ok) {
        std::error_code ec;
        // Any failure removes what is at the path, even a file from before; the error code keeps a
        // missing file from throwing.
        std::filesystem::remove(req.file, ec);
    }
}

std::size_t FakeHttpClient::pending() const { return live_.size(); }

// Leaves out requests whose reply is queued but not delivered, though pending() still counts them.
std::vector<FakeHttpClient::Request> FakeHttpClient::pendingRequests() const {
    std::vector<Request> out;
    for (const Request& r : requests_)
        if (!r.answered && live_.count(r.id)) out.push_back(r);
    return out;
}

}  // namespace engine
