#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <span>
#include <thread>

#include "engine/net/HttpClient.h"

namespace {

// The real curl client against a real HTTP server on loopback.
TEST(CurlHttpClient, PostsAFormBodyToAnHttplibServerAndReadsTheReply) {
    httplib::Server server;
    server.set_keep_alive_max_count(1);  // close after the reply, so that stop() does not wait
    std::string seenBody, seenType;
    server.Post("/cmd", [&](const httplib::Request& req, httplib::Response& res) {
        seenBody = req.body;
        seenType = req.get_header_value("Content-Type");
        res.set_content("[1,[1,200]]", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });

    engine::CurlHttpClient http;
    std::optional<engine::HttpResponse> reply;
    http.post("http://127.0.0.1:" + std::to_string(port) + "/cmd", "cmd=c&func=getBag&param=%7B%7D",
              [&](const engine::HttpResponse& r) { reply = r; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!reply && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    server.stop();
    serving.join();

    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "[1,[1,200]]");
    EXPECT_EQ(seenBody, "cmd=c&func=getBag&param=%7B%7D");
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
}

// The frame loop's contract: a request goes out while the loop waits, before
// the next frame polls, and the loop's wait ends when the reply is in, long
// before its timeout; the callback still runs only from poll(). A readable
// wake descriptor (a window's events) ends the wait too.
TEST(CurlHttpClient, ARequestGoesOutBeforeTheNextFrameAndItsReplyWakesTheWait) {
    using namespace std::chrono;
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    std::atomic<bool> seen{false};
    server.Post("/cmd", [&](const httplib::Request&, httplib::Response& res) {
        seen = true;
        res.set_content("[1]", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });

    engine::CurlHttpClient http;
    bool called = false;
    http.post("http://127.0.0.1:" + std::to_string(port) + "/cmd", "a=1",
              [&](const engine::HttpResponse& r) { called = r.ok; });
    auto start = steady_clock::now();
    EXPECT_TRUE(http.wait(seconds(5)));
    EXPECT_LT(steady_clock::now() - start, seconds(2)) << "the wait slept to its timeout";
    EXPECT_TRUE(seen) << "the request waited for a frame";
    EXPECT_FALSE(called) << "a callback ran outside poll()";
    http.poll();
    EXPECT_TRUE(called);

    // A request that fails at once (nothing listens) does not sleep the loop either.
    bool failed = false;
    http.post("http://127.0.0.1:1/cmd", "a=1", [&](const engine::HttpResponse& r) { failed = !r.ok; });
    start = steady_clock::now();
    EXPECT_TRUE(http.wait(seconds(5)));
    EXPECT_LT(steady_clock::now() - start, seconds(1));
    http.poll();
    EXPECT_TRUE(failed);

    // A readable wake descriptor ends the wait at once.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    start = steady_clock::now();
    EXPECT_TRUE(http.wait(seconds(5), std::span<const int>(fds, 1)));
    EXPECT_LT(steady_clock::now() - start, seconds(1));
    ::close(fds[0]);
    ::close(fds[1]);

    server.stop();
    serving.join();
}

}  // namespace
