#pragma once
// The game server of the benchmarks: every request is answered on the next
// poll, by its function (a game command's `func` field, else the `func` of
// the query), with the reply set for it or a bare success. Nothing is kept
// once a request is answered, so a long run holds only what the client holds.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "engine/net/UrlEncode.h"

namespace bench {

class AnsweringServer final : public engine::HttpClient {
public:
    // The envelope `func` is answered with from now on.
    void reply(const std::string& func, const nlohmann::json& envelope) { replies_[func] = envelope.dump(); }
    // Requests made, by function.
    long long asked(const std::string& func) const {
        auto it = asked_.find(func);
        return it == asked_.end() ? 0 : it->second;
    }

    RequestId post(std::string url, std::string body, Callback done) override {
        return queue(funcOf(url, body), std::move(done));
    }
    RequestId postBody(std::string url, std::string body, std::string, Callback done) override {
        return queue(funcOf(url, body), std::move(done));
    }
    RequestId get(std::string url, Callback done, ProgressCallback) override {
        return queue(funcOf(url, ""), std::move(done));
    }
    RequestId download(std::string url, std::filesystem::path, std::uint64_t, Callback done,
                       ProgressCallback) override {
        return queue(funcOf(url, ""), std::move(done));
    }
    void cancel(RequestId id) override { due_.erase(id); }
    void poll() override {
        // Replies may make new requests: those are answered on the next poll.
        auto due = std::move(due_);
        due_.clear();
        for (auto& [id, d] : due) d.done(engine::HttpResponse{true, 200, replyTo(d.func), ""});
    }
    std::size_t pending() const override { return due_.size(); }

private:
    struct Due {
        std::string func;
        Callback done;
    };
    static std::string funcOf(const std::string& url, const std::string& body) {
        const auto query = url.find('?');
        const std::string_view fields[] = {
            body, query == std::string::npos ? std::string_view() : std::string_view(url).substr(query + 1)};
        for (std::string_view f : fields)
            for (const auto& [name, value] : engine::parseFormBody(f))
                if (name == "func") return value;
        return {};
    }
    RequestId queue(std::string func, Callback done) {
        ++asked_[func];
        due_.emplace(next_, Due{std::move(func), std::move(done)});
        return next_++;
    }
    const std::string& replyTo(const std::string& func) const {
        static const std::string success = nlohmann::json::array({1, nlohmann::json::array({1})}).dump();
        auto it = replies_.find(func);
        return it == replies_.end() ? success : it->second;
    }

    std::map<std::string, std::string> replies_;
    std::map<std::string, long long> asked_;
    std::map<RequestId, Due> due_;
    RequestId next_ = 1;
};

}  // namespace bench
