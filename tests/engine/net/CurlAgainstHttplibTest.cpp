#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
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

}  // namespace
