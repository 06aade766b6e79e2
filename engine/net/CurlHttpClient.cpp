#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <system_error>
#include <utility>

#include "engine/net/HttpClient.h"

namespace engine {

namespace detail {

struct CurlTransfer {
    HttpClient::RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;      // POST body; libcurl reads it in place
    std::string response;  // reply bytes as they arrive, unless they go to a file
    std::FILE* file = nullptr;
    std::filesystem::path filePath;
    std::uint64_t received = 0;
    bool isPost = false;
    bool writeFailed = false;
    HttpClient::Callback done;
    HttpClient::ProgressCallback progress;
    char errbuf[CURL_ERROR_SIZE] = {};
    std::uint64_t maxBody = 0;
    bool tooLarge = false;
    std::uint64_t now = 0, total = 0;
    std::uint64_t reportedNow = ~0ull, reportedTotal = ~0ull;

    CurlTransfer() = default;
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer() {
        if (file) {
            // Still open: the transfer was cancelled or never finished.
            std::fclose(file);
            std::error_code ec;
            std::filesystem::remove(filePath, ec);
        }
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

}  // namespace detail

namespace {

using detail::CurlTransfer;

std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    const std::size_t n = size * count;
    if (t->received + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->received += n;
    if (t->file) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0;
        }
        return n;
    }
    try {
        t->response.append(data, n);
    } catch (const std::bad_alloc&) {
        t->tooLarge = true;
        return 0;
    }
    return n;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    // Only recorded here: user code must not run inside a libcurl callback, so
    // poll() reports it once curl_multi_perform has returned.
    auto* t = static_cast<CurlTransfer*>(user);
    t->now = dlnow > 0 ? static_cast<std::uint64_t>(dlnow) : 0;
    t->total = dltotal > 0 ? static_cast<std::uint64_t>(dltotal) : 0;
    return 0;
}

std::string schemeOf(const std::string& url) {
    auto pos = url.find("://");
    if (pos == std::string::npos) return {};
    std::string s = url.substr(0, pos);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }

// Resets a flag when poll() leaves, also by an exception from a callback.
struct FlagGuard {
    bool& flag;
    ~FlagGuard() { flag = false; }
};

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(options) {
    curl_global_init(CURL_GLOBAL_DEFAULT);  // reference counted by libcurl
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, t] : active_) curl_multi_remove_handle(multiOf(multi_), t->easy);
    active_.clear();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
    curl_global_cleanup();
}

HttpClient::RequestId CurlHttpClient::post(std::string url, std::string body, Callback done) {
    return start(true, std::move(url), std::move(body), {}, std::move(done), {});
}

HttpClient::RequestId CurlHttpClient::postBody(std::string url, std::string body, std::string contentType,
                                               Callback done) {
    Target target;
    target.contentType = std::move(contentType);
    return start(true, std::move(url), std::move(body), std::move(target), std::move(done), {});
}

HttpClient::RequestId CurlHttpClient::get(std::string url, Callback done, ProgressCallback progress) {
    return start(false, std::move(url), {}, {}, std::move(done), std::move(progress));
}

HttpClient::RequestId CurlHttpClient::download(std::string url, std::filesystem::path file, std::uint64_t maxBytes,
                                               Callback done, ProgressCallback progress) {
    return start(false, std::move(url), {}, Target{std::move(file), maxBytes, {}}, std::move(done),
                 std::move(progress));
}

HttpClient::RequestId CurlHttpClient::start(bool isPost, std::string url, std::string body, Target target,
                                            Callback done, ProgressCallback progress) {
    const RequestId id = nextId_++;
    auto refuse = [&](std::string why) {
        HttpResponse r;
        r.error = std::move(why);
        ready_.emplace(id, Ready{std::move(r), std::move(done)});
        return id;
    };

    const std::string scheme = schemeOf(url);
    if (scheme != "http" && scheme != "https") return refuse("unsupported URL scheme");
    if (!multi_) return refuse("HTTP client unavailable");

    auto t = std::make_unique<CurlTransfer>();
    t->id = id;
    t->maxBody = target.file.empty() ? options_.maxBodyBytes : target.maxBytes;
    t->isPost = isPost;
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("cannot create transfer");
    if (!target.file.empty()) {
        t->file = std::fopen(target.file.c_str(), "wb");
        if (!t->file) return refuse("cannot create the download file");
        t->filePath = std::move(target.file);
    }
    CURL* e = t->easy;

    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedBytes);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.lowSpeedTime.count()));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBody));
    // A POST follows nothing (its body stays with the host it was made for);
    // credentials of a GET's address are not passed on to another host
    // (libcurl's default, CURLOPT_UNRESTRICTED_AUTH off).
    if (!isPost && options_.maxRedirects > 0) {
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    if (isPost) {
        t->body = std::move(body);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
        // libcurl's default content type is already form-urlencoded; only stop it
        // from adding "Expect: 100-continue", which stalls on servers ignoring it.
        t->headers = curl_slist_append(nullptr, "Expect:");
        if (!target.contentType.empty())
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + target.contentType).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    if (progress) {
        t->progress = std::move(progress);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    }
    t->done = std::move(done);
    if (curl_multi_add_handle(multiOf(multi_), e) != CURLM_OK) {
        done = std::move(t->done);
        return refuse("cannot start transfer");
    }
    active_.emplace(id, std::move(t));
    // On the wire now, not at the next frame. Nothing calls back from here:
    // a transfer this finishes waits in curl's queue for poll().
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    return id;
}

void CurlHttpClient::cancel(RequestId id) {
    if (auto it = active_.find(id); it != active_.end()) {
        curl_multi_remove_handle(multiOf(multi_), it->second->easy);
        active_.erase(it);
    }
    ready_.erase(id);
}

void CurlHttpClient::finish(CurlTransfer& t, int curlCode) {
    HttpResponse r;
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    bool fileWritten = true;
    if (t.file) {
        fileWritten = std::fclose(t.file) == 0 && !t.writeFailed;
        t.file = nullptr;
    }
    if (code == CURLE_OK && t.isPost && status >= 300 && status < 400) {
        r.error = fmt::format("redirect refused (HTTP {})", status);
    } else if (code == CURLE_OK && !fileWritten) {
        r.error = "cannot write the downloaded file";
    } else if (code == CURLE_OK) {
        r.ok = true;
        r.body = std::move(t.response);
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = fmt::format("reply larger than {} bytes", t.maxBody);
    } else if (t.writeFailed) {
        r.error = "cannot write the downloaded file";
    } else if (t.errbuf[0]) {
        r.error = fmt::format("{}: {}", curl_easy_strerror(code), t.errbuf);
    } else {
        r.error = curl_easy_strerror(code);
    }
    if (!r.ok && !t.filePath.empty()) {
        std::error_code ec;
        std::filesystem::remove(t.filePath, ec);
    }
    ready_.emplace(t.id, Ready{std::move(r), std::move(t.done)});
    curl_multi_remove_handle(multiOf(multi_), t.easy);
}

void CurlHttpClient::poll() {
    if (polling_) return;
    polling_ = true;
    FlagGuard guard{polling_};

    if (!active_.empty()) {
        int running = 0;
        curl_multi_perform(multiOf(multi_), &running);

        // Progress first, so a finished download reports its last bytes.
        std::vector<RequestId> moved;
        for (auto& [id, t] : active_)
            if (t->progress && (t->now != t->reportedNow || t->total != t->reportedTotal)) moved.push_back(id);
        for (RequestId id : moved) {
            auto it = active_.find(id);  // an earlier callback may have cancelled it
            if (it == active_.end()) continue;
            CurlTransfer& t = *it->second;
            t.reportedNow = t.now;
            t.reportedTotal = t.total;
            auto cb = t.progress;  // the callback may cancel this very request
            cb(t.reportedNow, t.reportedTotal);
        }

        std::vector<std::pair<CURL*, CURLcode>> done;
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multiOf(multi_), &left))
            if (m->msg == CURLMSG_DONE) done.emplace_back(m->easy_handle, m->data.result);
        for (auto [easy, code] : done) {
            char* priv = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
            auto* t = reinterpret_cast<CurlTransfer*>(priv);
            auto it = t ? active_.find(t->id) : active_.end();
            if (it == active_.end()) continue;
            finish(*it->second, code);
            active_.erase(it);
        }
    }

    // Only what was ready when the dispatch began; anything a callback starts
    // or that fails at once waits for the next poll.
    std::vector<RequestId> ids;
    ids.reserve(ready_.size());
    for (auto& [id, r] : ready_) ids.push_back(id);
    for (RequestId id : ids) {
        auto it = ready_.find(id);
        if (it == ready_.end()) continue;  // cancelled by an earlier callback
        Ready r = std::move(it->second);
        ready_.erase(it);
        if (r.done) r.done(r.response);
    }
}

std::size_t CurlHttpClient::pending() const { return active_.size() + ready_.size(); }

bool CurlHttpClient::wait(std::chrono::milliseconds timeout, std::span<const int> wakeFds) {
    if (!ready_.empty()) return true;  // a callback is due: no sleep at all
    if (!multi_ || active_.empty()) return HttpClient::wait(timeout, wakeFds);
    std::vector<curl_waitfd> extra;
    extra.reserve(wakeFds.size());
    for (int fd : wakeFds)
        if (fd >= 0) extra.push_back({fd, CURL_WAIT_POLLIN, 0});
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Drives the transfers while it sleeps (connect, send, read: curl's own
    // callbacks only record), and returns as soon as one finishes or reports
    // progress, so the frame loop handles it at once. A transfer that
    // finished before the call (a refused connection) ends it at once too.
    while (true) {
        int running = 0;
        curl_multi_perform(multiOf(multi_), &running);
        if (running < static_cast<int>(active_.size())) return true;  // poll() reads what finished
        for (const auto& [id, t] : active_)
            if (t->progress && (t->now != t->reportedNow || t->total != t->reportedTotal)) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        for (auto& w : extra) w.revents = 0;
        curl_multi_poll(multiOf(multi_), extra.data(), static_cast<unsigned>(extra.size()),
                        static_cast<int>(std::min<long long>(left.count(), 60'000)), nullptr);
        for (const auto& w : extra)
            if (w.revents) return true;
    }
}

}  // namespace engine
