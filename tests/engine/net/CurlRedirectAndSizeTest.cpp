/*
 * Checks how the curl client treats redirects and very large replies, with httplib servers that
 * run on their own threads and log the requests they answer. For redirects, one server sends a
 * Location that points to a second one at another address, and the second one's log shows whether
 * anything arrived there. For sizes, one server streams generated bytes at the client's limit and
 * one byte over it. Routes are registered before start(), and the tests pump the client until
 * their callback has run.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/net/HttpClient.h"

using engine::CurlHttpClient;
using engine::HttpResponse;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A copy of the parts the tests look at, as the logger is only lent the request for the length of
// its call.
struct Seen {
    std::string method, path, body;
};

// An httplib server on its own thread, at a loopback address of its own.
class Host {
public:
    explicit Host(const std::string& address) : address_(address) {
        // One request per connection: an idle kept-alive connection would make stop() and the join
        // wait.
        server_.set_keep_alive_max_count(1);
        // Called on httplib's threads while the test reads seen() on its own, hence the lock.
        server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex_);
            seen_.push_back({req.method, req.path, req.body});
        });
    }
    ~Host() {
        server_.stop();
        // The thread exists only if start() got as far as creating it, and joining one that was
        // never started throws.
        if (thread_.joinable()) thread_.join();
    }
    httplib::Server& server() { return server_; }
    void start() {
        port_ = server_.bind_to_any_port(address_);
        // A failed ASSERT leaves only this function, not the test. The thread then stays
        // unstarted, which the destructor allows for.
        ASSERT_GT(port_, 0) << address_;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    std::string url(const std::string& path) const { return "http://" + address_ + ":" + std::to_string(port_) + path; }
    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::string address_;
    int port_ = 0;
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

void pump(CurlHttpClient& http) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
}

// Sends `size` bytes in pieces, with or without announcing the length first.
void serveBytes(httplib::Response& res, std::size_t size, bool announced) {
    // Called again and again with the offset reached so far, it sends up to 64 KiB each time. 3
    // MiB take 48 calls; a size that is no multiple ends with a shorter piece.
    auto provider = [size](std::size_t offset, httplib::DataSink& sink) {
        static const std::string piece(64 * 1024, 'x');
        const std::size_t n = std::min(piece.size(), size - offset);
        sink.write(piece.data(), n);
        if (offset + n == size) sink.done();
        return true;
    };
    // With a size, httplib sends a Content-Length and the client can know at once how much is
    // coming. Without one the reply is chunked, and the client finds out only by counting what
    // arrives.
    if (announced)
        res.set_content_provider(
            size, "application/octet-stream",
            [provider](std::size_t offset, std::size_t, httplib::DataSink& sink) { return provider(offset, sink); });
    else
        res.set_chunked_content_provider(
            "application/octet-stream",
            [provider](std::size_t offset, httplib::DataSink& sink) { return provider(offset, sink); });
}

class CurlRedirects : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers a post to any path with success, so a redirect that was followed by mistake
        // would show up as a good reply.
        other_.server().Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[1,[1,\"from the other host\"]]", "text/plain");
        });
        other_.server().Get("/version.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("3.4.1", "text/plain");
        });
        other_.start();
        auto redirect = [this](int status, std::string to) {
            // The handler outlives this call, so it holds its own copies of status and target. It
            // asks for the other server's URL only when a request comes in.
            return [status, to, this](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                // A target starting with "/" is a path on the other server; anything else, such as
                // the file URL, is sent as it stands.
                res.set_header("Location", to.rfind("/", 0) == 0 ? other_.url(to) : to);
            };
        };
        own_.server().Post("/cmd307", redirect(307, "/steal"));
        own_.server().Post("/cmd308", redirect(308, "/steal"));
        own_.server().Post("/cmd302", redirect(302, "/steal"));
        own_.server().Get("/version", redirect(302, "/version.txt"));
        own_.server().Get("/to-file", redirect(302, "file:///etc/hostname"));
        // "/hop/n" takes n + 1 redirects to reach the version file: from 4 it goes over 3, 2, 1
        // and 0 to the other server, which makes five.
        own_.server().Get(R"(/hop/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.matches[1]);
            res.status = 302;
            res.set_header("Location", n == 0 ? other_.url("/version.txt") : own_.url("/hop/" + std::to_string(n - 1)));
        });
        own_.start();
    }

    Host own_{"127.0.0.1"};
    Host other_{"127.0.0.2"};  // another host as far as the client can tell
    CurlHttpClient http_;
};

TEST_F(CurlRedirects, APostFollowsNoRedirectAndItsBodyNeverLeavesItsHost) {
    const std::string body = "cmd=c&func=getBag&uid=7&uidkey=SECRET-KEY&param=%7B%7D";
    // 307 and 308 tell a client to repeat the post with its body at the new place, while after a
    // 302 many clients switch to GET. All three have to end as failures.
    for (const char* path : {"/cmd307", "/cmd308", "/cmd302"}) {
        SCOPED_TRACE(path);
        std::optional<HttpResponse> got;
        http_.post(own_.url(path), body, [&](const HttpResponse& r) { got = r; });
        pump(http_);
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->ok);
        EXPECT_NE(got->error.find("redirect"), std::string::npos) << got->error;
        EXPECT_TRUE(got->body.empty());
    }
    // One request for each path, so a refused redirect is not tried again either.
    EXPECT_EQ(own_.seen().size(), 3u);
    // gtest builds the message only when the check fails, and then the list has a front element to
    // print.
    EXPECT_TRUE(other_.seen().empty()) << "the other host received " << other_.seen().front().body;
}

TEST_F(CurlRedirects, AGetFollowsUpToFiveToHttpOnlyAndCarriesNoBody) {
    struct Case {
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {own_.url("/version"), true},   // to another host
        {own_.url("/hop/4"), true},     // five redirects
        {own_.url("/hop/5"), false},    // six
        {own_.url("/to-file"), false},  // not http or https
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpResponse> got;
        http_.get(c.url, [&](const HttpResponse& r) { got = r; });
        pump(http_);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ok, c.ok) << got->error;
        if (c.ok) {
            // Only the other server has this text, so it proves that the whole chain was followed.
            EXPECT_EQ(got->body, "3.4.1");
        }
    }
    for (const Seen& s : other_.seen()) {
        EXPECT_EQ(s.method, "GET");
        EXPECT_TRUE(s.body.empty());
    }
}

// One server with replies exactly at the client's limit and one byte above it, plus a 3 MiB
// package, and a scratch directory for the downloads.
class CurlSizes : public ::testing::Test {
protected:
    void SetUp() override {
        constexpr std::size_t kOver = CurlHttpClient::kMaxReplyBytes + 1;
        for (bool announced : {true, false}) {
            const std::string path = announced ? "/big-announced" : "/big-chunked";
            // Captures by value, because the handler is called long after the loop variables are
            // gone.
            host_.server().Post(
                path, [=](const httplib::Request&, httplib::Response& res) { serveBytes(res, kOver, announced); });
        }
        host_.server().Post("/limit", [](const httplib::Request&, httplib::Response& res) {
            serveBytes(res, CurlHttpClient::kMaxReplyBytes, false);
        });
        host_.server().Get(
            "/pkg", [](const httplib::Request&, httplib::Response& res) { serveBytes(res, 3 * 1024 * 1024, false); });
        host_.start();
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("curl-sizes-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Host host_{"127.0.0.1"};
    CurlHttpClient http_;
    fs::path dir_;
};

TEST_F(CurlSizes, AReplyOverTheLimitIsAFailureAndOneAtItArrives) {
    for (const char* path : {"/big-announced", "/big-chunked", "/limit"}) {
        SCOPED_TRACE(path);
        std::optional<HttpResponse> got;
        http_.post(host_.url(path), "cmd=c", [&](const HttpResponse& r) { got = r; });
        pump(http_);
        ASSERT_TRUE(got);
        // Converted to a string so that the text is compared; two char pointers would be compared
        // by address.
        if (std::string(path) == "/limit") {
            EXPECT_TRUE(got->ok) << got->error;
            EXPECT_EQ(got->body.size(), CurlHttpClient::kMaxReplyBytes);
        } else {
            EXPECT_FALSE(got->ok);
            // Checks the reason as well, so that a broken connection does not pass for the size
            // limit.
            EXPECT_NE(got->error.find("larger than"), std::string::npos) << got->error;
        }
    }
}

TEST_F(CurlSizes, ADownloadIsWrittenToItsFileAndRemovedWhenTooLarge) {
    const fs::path file = dir_ / "pkg.zip";
    std::optional<HttpResponse> got;
    std::uint64_t lastNow = 0;
    // The third argument is the most bytes the file may have. The package is exactly that long, so
    // it must still arrive.
    http_.download(
        host_.url("/pkg"), file, 3 * 1024 * 1024, [&](const HttpResponse& r) { got = r; },
        [&](std::uint64_t now, std::uint64_t) { lastNow = now; });
    pump(http_);
    ASSERT_TRUE(got && got->ok) << (got ? got->error : "no reply");
    // The bytes went to the file, so the reply carries none of them.
    EXPECT_TRUE(got->body.empty());
    EXPECT_EQ(fs::file_size(file), 3u * 1024 * 1024);
    EXPECT_EQ(lastNow, 3u * 1024 * 1024);

    // Without this the ASSERT below would be satisfied by the first download's reply.
    got.reset();
    // Same file, but now 3 MiB against a limit of 1 MiB. Neither the beginning of the new download
    // nor the file from the first one may be left behind.
    http_.download(host_.url("/pkg"), file, 1024 * 1024, [&](const HttpResponse& r) { got = r; });
    pump(http_);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
