/*
 * Runs the curl client against a small socket server on loopback and checks what travels in both
 * directions. The server's thread takes one connection at a time, records the parsed request under
 * a mutex, picks a fixed reply by path, sends it and closes. The test's thread starts requests and
 * then polls until none is pending, and the callbacks run there. The tests cover form posts,
 * binary bodies, redirects, failures, and callbacks that cancel or start requests.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/net/HttpClient.h"

using engine::CurlHttpClient;
using engine::HttpResponse;
using namespace std::chrono_literals;

namespace {

// Every byte value in turn, so the body holds NUL, line ends and bytes above 127, which text
// handling on the way would damage. With 1000 repeats it is 256000 bytes long.
std::string allBytes(std::size_t repeat) {
    std::string s;
    for (std::size_t r = 0; r < repeat; ++r)
        for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
}

// A minimal HTTP/1.1 server on loopback, one connection at a time, on its own
// thread (the client under test stays on the test's thread). The packaged
// HTTP library is a compiled one this test program does not link, and a
// server this small shows exactly what went over the wire.
class LoopbackServer {
public:
    struct Request {
        std::string method, path, body;
        std::map<std::string, std::string> headers;  // names in lower case
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string extraHeaders;  // "Name: value\r\n" lines
        std::chrono::milliseconds delay{0};
    };

    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port stays zero, which asks the kernel for a free one; getsockname below then reads
        // back which one it gave.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd_, 16), 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, when the socket already listens and the port is known. A client may
        // connect as soon as the constructor returns, as the connection waits in the backlog until
        // it is accepted.
        thread_ = std::thread([this] { serve(); });
    }
    // The thread must be joined before the socket is closed, because serve() still polls and
    // accepts on it. It sees the flag within one 20 ms poll, or after finishing the request it is
    // serving.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Returns a copy, so the caller can read it without the lock while the server goes on
    // recording.
    std::vector<Request> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    // The first match wins, and whatever matches nothing gets a 404. "/missing" relies on that,
    // and so would a GET of "/cmd".
    static Reply route(const Request& r) {
        if (r.method == "POST" && r.path == "/cmd") return {200, "[1,[1,200]]", "", {}};
        if (r.path == "/bin") return {200, allBytes(1000), "Content-Type: application/octet-stream\r\n", {}};
        if (r.path == "/hop") return {302, "", "Location: /missing\r\n", {}};
        if (r.path == "/to-ftp") return {302, "", "Location: ftp://127.0.0.1/file\r\n", {}};
        if (r.path == "/slow") return {200, "slow", "", 300ms};
        return {404, "no", "", {}};
    }

    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The short timeout brings the loop back to check stop_ even when nobody connects.
            if (::poll(&p, 1, 20) != 1) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // A client that connects and then stays silent makes recv fail after two seconds.
            // Without this the thread could block for good, and the destructor's join with it.
            timeval tv{2, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            if (auto req = readRequest(c)) {
                {
                    // Recorded before the reply goes out, so a test that has its reply also finds
                    // the request in seen(). The block frees the lock before the delay and the
                    // sending.
                    std::lock_guard lock(mutex_);
                    seen_.push_back(*req);
                }
                Reply rep = route(*req);
                // This holds up the whole server, so other connections wait in the backlog
                // meanwhile.
                std::this_thread::sleep_for(rep.delay);
                // The length is taken from the body itself, and "Connection: close" tells the
                // client not to reuse a connection that is closed after one reply.
                std::string out = "HTTP/1.1 " + std::to_string(rep.status) +
                                  " X\r\nContent-Length: " + std::to_string(rep.body.size()) +
                                  "\r\nConnection: close\r\n" + rep.extraHeaders + "\r\n" + rep.body;
                for (std::size_t sent = 0; sent < out.size();) {
                    // A large body may go out in several parts, hence the loop. MSG_NOSIGNAL turns
                    // writing to a closed connection into an error return; the SIGPIPE it would
                    // otherwise raise ends the process by default.
                    ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;  // the client went away (a cancelled request)
                    sent += static_cast<std::size_t>(n);
                }
            }
            ::close(c);
        }
    }

    // Collects bytes up to the blank line, splits the request line and the headers, then reads on
    // until the body has its Content-Length. Gives nullopt if the peer closes, fails or goes
    // silent before that, and the connection is then closed without a reply.
    static std::optional<Request> readRequest(int c) {
        std::string data;
        char buf[8192];
        std::size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return std::nullopt;
            data.append(buf, static_cast<std::size_t>(n));
        }
        Request r;
        std::size_t lineEnd = data.find("\r\n");
        const std::string first = data.substr(0, lineEnd);
        r.method = first.substr(0, first.find(' '));
        // The path lies between the first and the last space. In "GET /bin HTTP/1.1" it starts at
        // 3 + 1 = 4, and the last space is at 8, so its length is 8 - 3 - 1 = 4.
        r.path = first.substr(r.method.size() + 1, first.rfind(' ') - r.method.size() - 1);
        // headEnd is where the last header's own line end begins, so each line looked at here has
        // an end to find. With no headers at all the loop does not start.
        for (std::size_t pos = lineEnd + 2; pos < headEnd;) {
            std::size_t end = data.find("\r\n", pos);
            std::string line = data.substr(pos, end - pos);
            std::size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            // Header names are case-insensitive, so they are stored in one form for lookup. The
            // cast to unsigned char matters because tolower is undefined for negative values.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            std::size_t v = line.find_first_not_of(' ', colon + 1);
            r.headers[name] = v == std::string::npos ? "" : line.substr(v);
            pos = end + 2;
        }
        std::size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        // The reads for the head may already have brought in part of the body, or all of it; the
        // loop below fetches only the rest.
        r.body = data.substr(headEnd + 4);
        while (r.body.size() < length) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return std::nullopt;
            r.body.append(buf, static_cast<std::size_t>(n));
        }
        return r;
    }

    int fd_ = -1;
    int port_ = 0;
    // Written by the test's thread and read by the server's.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Request> seen_;
};

// Polls like the frame loop until nothing is pending.
void pump(CurlHttpClient& http, std::chrono::seconds limit = 10s) {
    // The limit keeps a request that never ends from hanging the test run. Reaching it is not
    // reported here, so callers check afterwards that their reply came.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
}

// Lets the kernel pick a free port and gives it up again without ever listening, so that a
// connection to the returned number is refused.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);  // nothing listens there now
    return ntohs(a.sin_port);
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Declared before the client, so it is destroyed after it: the client goes away while the
    // server is still running.
    LoopbackServer server_;
    CurlHttpClient http_;
};

TEST_F(CurlHttpClientTest, PostsTheFormBodyAsIsAndDeliversTheReply) {
    // The body is already percent-encoded, and the comparison with what the server saw proves that
    // the client neither encodes it again nor alters it.
    const std::string body = "cmd=c&ver=3.4.0&func=getBag&param=%5B%22a%26b%3Dc%22%5D" +
                             std::string(3000, 'x');  // large enough for curl to want Expect
    std::optional<HttpResponse> got;
    http_.post(server_.url("/cmd"), body, [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got);  // never inside post()
    pump(http_);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "[1,[1,200]]");
    const auto seen = server_.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, body);
    auto headers = seen[0].headers;
    EXPECT_EQ(headers["content-type"], "application/x-www-form-urlencoded");
    // For larger posts curl may send "Expect: 100-continue" and hold the body back for an interim
    // reply. This server never sends one, so the header would only cost a delay.
    EXPECT_EQ(headers.count("expect"), 0u);
}

TEST_F(CurlHttpClientTest, BinaryBodyArrivesIntactWithProgress) {
    std::optional<HttpResponse> got;
    std::uint64_t lastNow = 0, lastTotal = 0;
    http_.get(
        server_.url("/bin"), [&](const HttpResponse& r) { got = r; },
        [&](std::uint64_t now, std::uint64_t total) {
            EXPECT_GE(now, lastNow);
            lastNow = now;
            lastTotal = total;
        });
    pump(http_);
    ASSERT_TRUE(got && got->ok) << (got ? got->error : "no reply");
    EXPECT_EQ(got->body, allBytes(1000));
    // The last progress report has to cover the whole body, not stop at the piece before the end.
    EXPECT_EQ(lastNow, got->body.size());
    EXPECT_EQ(lastTotal, got->body.size());
}

TEST_F(CurlHttpClientTest, StatusRedirectsAndFailures) {
    struct Case {
        std::string url;
        bool ok;
        long status;
    };
    // Here ok means that an HTTP reply came in, so a 404 counts as ok. "/hop" reports the 404 of
    // the page it leads to, not its own 302.
    const Case cases[] = {
        {server_.url("/missing"), true, 404},                                  // a reply, whatever its status
        {server_.url("/hop"), true, 404},                                      // redirect within http is followed
        {server_.url("/to-ftp"), false, 0},                                    // to another scheme is not
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", false, 0},  // refused
        {"ftp://127.0.0.1/file", false, 0},
        {"not a url", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpResponse> got;
        http_.get(c.url, [&](const HttpResponse& r) { got = r; });
        // Even a URL that cannot be used at all must not call back from inside get().
        EXPECT_FALSE(got);
        pump(http_);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ok, c.ok) << got->error;
        if (c.ok) {
            EXPECT_EQ(got->status, c.status);
        } else {
            EXPECT_FALSE(got->error.empty());
        }
    }
}

TEST_F(CurlHttpClientTest, CallbacksMayCancelAndStartRequests) {
    std::vector<std::string> got;
    // The callback below reads these ids by reference before they are assigned in the source. That
    // works because callbacks wait for poll(), and both are set by then.
    CurlHttpClient::RequestId slow = 0, fast2 = 0;
    http_.get(server_.url("/missing"), [&](const HttpResponse&) {
        got.push_back("first");
        http_.cancel(slow);
        http_.cancel(fast2);  // may already be finished and waiting for its callback
        http_.get(server_.url("/bin"), [&](const HttpResponse& r) { got.push_back(r.ok ? "new" : "x"); });
    });
    fast2 = http_.get(server_.url("/missing"), [&](const HttpResponse&) { got.push_back("fast2"); });
    slow = http_.get(server_.url("/slow"), [&](const HttpResponse&) { got.push_back("slow"); });
    // The request started inside the callback counts as pending too, so this runs on until that
    // one has been answered.
    pump(http_);
    // fast2 can legitimately finish before first only when it completes in an
    // earlier poll; it must never run after first cancelled it.
    auto first = std::find(got.begin(), got.end(), "first");
    ASSERT_NE(first, got.end());
    // The search begins at "first", so a "fast2" delivered before it is allowed and one after it
    // is not.
    EXPECT_EQ(std::find(first, got.end(), "fast2"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "slow"), got.end());
    EXPECT_EQ(got.back(), "new");

    // Cancelling a request in flight, then destroying the client with one
    // pending, never calls back.
    bool called = false;
    auto id = http_.get(server_.url("/slow"), [&](const HttpResponse&) { called = true; });
    http_.poll();
    http_.cancel(id);
    // Cancelling takes the request out of the count at once, without another poll.
    EXPECT_EQ(http_.pending(), 0u);
    {
        CurlHttpClient other;
        other.get(server_.url("/slow"), [&](const HttpResponse&) { called = true; });
        other.poll();
    }
    EXPECT_FALSE(called);
}

}  // namespace
