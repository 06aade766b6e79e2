/*
 * Tests the fake client that lets code using HTTP run without a network. Requests are recorded, a
 * test or a handler supplies the answers, and these wait in a queue until poll() runs the
 * callbacks. The tests cover that order, cancelling and starting requests from inside a callback,
 * and the rules for redirects and file downloads that the fake shares with the real client.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/net/HttpClient.h"

using engine::FakeHttpClient;
using engine::HttpResponse;

namespace {

TEST(FakeHttpClient, RecordsRequestsAndAnswersOnlyInPoll) {
    FakeHttpClient http;
    std::vector<std::string> got;
    auto a = http.post("http://s/cmd", "cmd=c", [&](const HttpResponse& r) { got.push_back("a:" + r.body); });
    auto b = http.get("http://s/v", [&](const HttpResponse& r) { got.push_back("b:" + r.error); });
    ASSERT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(http.requests()[0].method, "POST");
    EXPECT_EQ(http.requests()[0].body, "cmd=c");
    EXPECT_EQ(http.requests()[1].method, "GET");
    EXPECT_EQ(http.pending(), 2u);

    // The second request is answered first, so that the order of delivery can be told from the
    // order of asking.
    EXPECT_TRUE(http.fail(b, "refused"));
    // respondAt takes a position in requests(), whereas respond and fail take the id that was
    // returned.
    EXPECT_TRUE(http.respondAt(0, 200, "[1]"));
    EXPECT_FALSE(http.respond(a, 200, "again"));  // already answered
    EXPECT_FALSE(http.respond(99, 200, ""));
    EXPECT_TRUE(got.empty());
    http.poll();
    EXPECT_EQ(got, (std::vector<std::string>{"b:refused", "a:[1]"}));  // in the order queued
    EXPECT_EQ(http.pending(), 0u);
}

TEST(FakeHttpClient, CallbacksMayCancelAndStartRequests) {
    FakeHttpClient http;
    std::vector<std::string> got;
    // Captured by reference and filled in later: b once its get() returns, c only when the
    // callback of a has run.
    FakeHttpClient::RequestId b = 0, c = 0;
    auto a = http.get("http://s/a", [&](const HttpResponse&) {
        got.push_back("a");
        http.cancel(b);  // b's reply is already queued for this poll
        c = http.get("http://s/c", [&](const HttpResponse&) { got.push_back("c"); });
    });
    b = http.get("http://s/b", [&](const HttpResponse&) { got.push_back("b"); });
    // Both replies are queued before the poll, so the callback of a cancels a request whose answer
    // is already waiting.
    http.respond(a, 200, "");
    http.respond(b, 200, "");
    http.poll();
    EXPECT_EQ(got, std::vector<std::string>{"a"});
    // A cancelled request stays in the record with a mark, so the positions of the others do not
    // shift.
    EXPECT_TRUE(http.requests()[1].cancelled);
    // Of the three requests a is answered and b cancelled, which leaves the one made during the
    // poll.
    ASSERT_EQ(http.pendingRequests().size(), 1u);
    EXPECT_EQ(http.pendingRequests()[0].id, c);
    http.respond(c, 200, "");
    http.poll();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "c"}));
}

TEST(FakeHttpClient, HandlerAnswersOnTheNextPoll) {
    FakeHttpClient http;
    http.setHandler([](const FakeHttpClient::Request& r) -> std::optional<HttpResponse> {
        // Returning no reply leaves the request open; it is the one still pending at the end.
        if (r.url.find("/slow") != std::string::npos) return std::nullopt;
        return HttpResponse{true, 200, "echo:" + r.body, {}};
    });
    std::vector<std::string> got;
    http.post("http://s/cmd", "x=1", [&](const HttpResponse& r) {
        got.push_back(r.body);
        // Made during poll: answered on the next one.
        http.post("http://s/cmd", "x=2", [&](const HttpResponse& r2) { got.push_back(r2.body); });
    });
    http.get("http://s/slow", [&](const HttpResponse&) { got.push_back("slow"); });
    http.poll();
    EXPECT_EQ(got, std::vector<std::string>{"echo:x=1"});
    http.poll();
    EXPECT_EQ(got, (std::vector<std::string>{"echo:x=1", "echo:x=2"}));
    EXPECT_EQ(http.pending(), 1u);
}

}  // namespace

namespace {

// The fake keeps the real client's contract, so that tests of its users see
// what the real one would give them.
TEST(FakeHttpClient, RedirectedPostFailsAndDownloadsGoToTheirFile) {
    FakeHttpClient http;
    const auto file = std::filesystem::temp_directory_path() / ("fake-dl-" + std::to_string(::getpid()));
    std::vector<HttpResponse> got;
    // One callback for all three requests, so got lists the replies in the order they were
    // answered.
    auto keep = [&](const HttpResponse& r) { got.push_back(r); };
    auto post = http.post("http://s/cmd", "uidkey=k", keep);
    // The limit is 4 bytes and the reply has 4, so it just fits. The later download allows 3 and
    // fails with the same reply.
    auto small = http.download("http://s/pkg", file, 4, keep);
    http.respond(post, 307, "moved");
    http.respond(small, 200, "1234");
    http.poll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].ok);
    EXPECT_EQ(got[0].error, "redirect refused (HTTP 307)");
    EXPECT_TRUE(got[1].ok);
    EXPECT_TRUE(got[1].body.empty());
    EXPECT_EQ(std::filesystem::file_size(file), 4u);

    auto large = http.download("http://s/pkg", file, 3, keep);
    http.respond(large, 200, "1234");
    http.poll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FALSE(got[2].ok);
    // The file written by the earlier download had the same path, and the failed one takes it
    // away, as with the real client.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
