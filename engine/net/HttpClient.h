#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct CurlTransfer;
}

// ok: a reply arrived (whatever its status; the caller judges the status).
// !ok: no reply: refused, unreachable, timed out, aborted, too large, or a
// redirect answer to a POST; `error` says why.
struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;  // raw bytes, binary safe
    std::string error;
};

// Asynchronous HTTP on the main thread. Completions (and progress) fire only
// inside poll(), never inside post()/get(); a callback may start new requests
// or cancel others. A cancelled request never calls back. The client must not
// be destroyed from inside one of its callbacks.
//
// A POST goes to its own address and no other: it follows no redirect, and a
// redirect answer (3xx) to it is a failure, so that its body (which may carry
// a session key or a password) never reaches a host it was not meant for.
// GETs and downloads carry no body and may follow a few redirects to http or
// https addresses.
class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;
    // Bytes received so far and the expected total (0 when unknown).
    using ProgressCallback = std::function<void(std::uint64_t now, std::uint64_t total)>;

    virtual ~HttpClient() = default;

    // POST with an application/x-www-form-urlencoded body.
    virtual RequestId post(std::string url, std::string body, Callback done) = 0;
    // POST of raw bytes (an upload) with their content type.
    virtual RequestId postBody(std::string url, std::string body, std::string contentType, Callback done) = 0;
    virtual RequestId get(std::string url, Callback done, ProgressCallback progress = {}) = 0;
    // A GET whose body is written to `file` (created or replaced) as it
    // arrives, never held in memory; the response's body stays empty. More than
    // maxBytes, or any failure, removes the file and reports !ok. The file is
    // written whatever the status: the caller judges it.
    virtual RequestId download(std::string url, std::filesystem::path file, std::uint64_t maxBytes, Callback done,
                               ProgressCallback progress = {}) = 0;
    virtual void cancel(RequestId id) = 0;
    // Advances transfers and fires what is due; called once per frame.
    virtual void poll() = 0;
    // Requests started and not yet called back or cancelled.
    virtual std::size_t pending() const = 0;
    // Sleeps until a transfer's socket has news, one of `wakeFds` is readable
    // (a window's event connection) or `timeout` passes; true when woken by
    // news. Calls back nothing: the next poll() handles what arrived. This
    // one only watches `wakeFds`.
    virtual bool wait(std::chrono::milliseconds timeout, std::span<const int> wakeFds = {});
};

// libcurl's multi interface, driven by poll(): no threads of its own. A
// request goes on the wire as it is made (its connection opened, its bytes
// sent as far as the socket takes them); its reply is read by poll().
class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{10'000};
        // Abort when slower than lowSpeedBytes per second for lowSpeedTime; there
        // is no limit on the whole transfer, so a large download may take long.
        long lowSpeedBytes = 1;
        std::chrono::seconds lowSpeedTime{30};
        int maxRedirects = 5;  // GETs and downloads only, to http or https addresses
        // A reply held in memory (post, get) larger than this is a failure,
        // noticed as it arrives.
        std::uint64_t maxBodyBytes = kMaxReplyBytes;
    };
    static constexpr std::uint64_t kMaxReplyBytes = 16ull * 1024 * 1024;

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId post(std::string url, std::string body, Callback done) override;
    RequestId postBody(std::string url, std::string body, std::string contentType, Callback done) override;
    RequestId get(std::string url, Callback done, ProgressCallback progress = {}) override;
    RequestId download(std::string url, std::filesystem::path file, std::uint64_t maxBytes, Callback done,
                       ProgressCallback progress = {}) override;
    void cancel(RequestId id) override;
    void poll() override;
    std::size_t pending() const override;
    bool wait(std::chrono::milliseconds timeout, std::span<const int> wakeFds = {}) override;

private:
    struct Target {
        std::filesystem::path file;  // empty: the reply is held in memory
        std::uint64_t maxBytes = 0;
        std::string contentType;  // POST: empty for a form body
    };
    RequestId start(bool isPost, std::string url, std::string body, Target target, Callback done,
                    ProgressCallback progress);
    void finish(detail::CurlTransfer& t, int curlCode);

    struct Ready {
        HttpResponse response;
        Callback done;
    };

    Options options_;
    void* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::map<RequestId, std::unique_ptr<detail::CurlTransfer>> active_;
    std::map<RequestId, Ready> ready_;  // finished, waiting for their callback
    bool polling_ = false;
};

// What an engine built without an HTTP service uses: every request fails,
// on the next poll() as a real failure would, with kError. Nothing is sent.
class NoHttpClient final : public HttpClient {
public:
    static constexpr const char* kError = "no HTTP transport";

    RequestId post(std::string url, std::string body, Callback done) override;
    RequestId postBody(std::string url, std::string body, std::string contentType, Callback done) override;
    RequestId get(std::string url, Callback done, ProgressCallback progress = {}) override;
    RequestId download(std::string url, std::filesystem::path file, std::uint64_t maxBytes, Callback done,
                       ProgressCallback progress = {}) override;
    void cancel(RequestId id) override { failing_.erase(id); }
    void poll() override;
    std::size_t pending() const override { return failing_.size(); }

private:
    RequestId fail(Callback done);

    RequestId nextId_ = 1;
    std::map<RequestId, Callback> failing_;
};

// Scripted client for tests: records every request and answers only what the
// test tells it to, on the next poll(). It keeps the contract of the real one:
// a 3xx answer to a POST arrives as a failure, and a download's reply is
// written to its file (recorded as a GET) with the same size limit.
class FakeHttpClient final : public HttpClient {
public:
    struct Request {
        RequestId id = 0;
        std::string method;  // "GET" or "POST"
        std::string url;
        std::string body;
        std::string contentType;     // postBody only
        std::filesystem::path file;  // downloads: where the reply goes
        bool answered = false;       // a reply was queued
        bool cancelled = false;
    };
    // Returns the reply for a request, or nullopt to leave it pending.
    using Handler = std::function<std::optional<HttpResponse>(const Request&)>;

    RequestId post(std::string url, std::string body, Callback done) override;
    RequestId postBody(std::string url, std::string body, std::string contentType, Callback done) override;
    RequestId get(std::string url, Callback done, ProgressCallback progress = {}) override;
    RequestId download(std::string url, std::filesystem::path file, std::uint64_t maxBytes, Callback done,
                       ProgressCallback progress = {}) override;
    void cancel(RequestId id) override;
    // Consults the handler for every unanswered request made before this call,
    // then fires queued progress reports and replies in the order queued.
    void poll() override;
    std::size_t pending() const override;

    // Every request ever made, in the order made.
    const std::vector<Request>& requests() const { return requests_; }
    // Requests still waiting for a reply, in the order made.
    std::vector<Request> pendingRequests() const;

    // Queue a reply (fired on the next poll). A GET with a progress callback
    // first reports (size, size). False when the request is unknown, cancelled
    // or already answered.
    bool respond(RequestId id, long status, std::string body);
    bool respondAt(std::size_t index, long status, std::string body);  // index into requests()
    bool fail(RequestId id, std::string error);
    // Queue a progress report for a pending GET.
    bool reportProgress(RequestId id, std::uint64_t now, std::uint64_t total);
    void setHandler(Handler handler) { handler_ = std::move(handler); }

private:
    struct Live {
        Callback done;
        ProgressCallback progress;
        std::uint64_t maxBytes = 0;  // downloads
    };
    struct Event {
        RequestId id;
        bool final;
        HttpResponse response;     // final
        std::uint64_t now, total;  // progress
    };

    RequestId add(std::string method, std::string url, std::string body, Callback done, ProgressCallback progress);
    Request* find(RequestId id);
    static void deliverToFile(const Request& req, std::uint64_t maxBytes, HttpResponse& response);
    bool queueReply(RequestId id, HttpResponse response);

    RequestId nextId_ = 1;
    std::vector<Request> requests_;
    std::map<RequestId, Live> live_;
    std::vector<Event> events_;
    Handler handler_;
};

}  // namespace engine
