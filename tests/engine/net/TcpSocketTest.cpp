#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/TcpSocket.h"

using engine::PosixTcpSocket;
using engine::TcpSocket;
using State = engine::TcpSocket::State;
using namespace std::chrono_literals;

namespace {

// A listening socket on 127.0.0.1, served from the test's own thread.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd_); }
    std::uint16_t port() const { return port_; }
    // The next connection, or -1 when none came within a second.
    int accept() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 1000) != 1) return -1;
        return ::accept(fd_, nullptr, nullptr);
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// Polls the socket like the 0.05 s chat timer until the condition holds.
bool pumpUntil(TcpSocket& s, const std::function<bool()>& done, std::chrono::seconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        s.poll();
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

std::string readExactly(int fd, std::size_t n) {
    std::string out;
    char buf[4096];
    while (out.size() < n) {
        ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
        if (got <= 0) break;
        out.append(buf, static_cast<std::size_t>(got));
    }
    return out;
}

TEST(PosixTcpSocket, LoopbackConversationAndPeerClose) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        Listener listener;
        PosixTcpSocket sock;
        EXPECT_FALSE(sock.send("too early"));
        ASSERT_TRUE(sock.connect(host, listener.port())) << sock.lastError();
        ASSERT_TRUE(pumpUntil(sock, [&] { return sock.state() == State::Connected; })) << sock.lastError();
        int peer = listener.accept();
        ASSERT_GE(peer, 0);

        // Client to server, binary and larger than one socket buffer.
        std::string big(300000, '\0');
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
        EXPECT_TRUE(sock.send(std::string("\0\0\0\x05hello", 9)));
        EXPECT_TRUE(sock.send(big));
        std::string atServer;
        std::atomic<bool> read{false};
        std::thread reader([&] {
            atServer = readExactly(peer, 9 + big.size());
            read = true;
        });
        pumpUntil(sock, [&] { return read.load(); });  // polling flushes the rest
        reader.join();
        EXPECT_EQ(atServer, std::string("\0\0\0\x05hello", 9) + big);

        // Server to client, then the server hangs up.
        const std::string reply = "\0\0\0\x02ok bye";
        ASSERT_EQ(::send(peer, reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
        ::close(peer);
        std::string atClient;
        ASSERT_TRUE(pumpUntil(sock, [&] {
            atClient += sock.receive();
            return sock.state() != State::Connected;
        }));
        atClient += sock.receive();
        EXPECT_EQ(atClient, reply);
        EXPECT_EQ(sock.state(), State::Closed);
        EXPECT_NE(sock.lastError().find("peer"), std::string::npos) << sock.lastError();
        EXPECT_FALSE(sock.send("after"));
    }
}

TEST(PosixTcpSocket, AFastPeerIsReadInBoundedStepsAndNothingIsLost) {
    Listener listener;
    PosixTcpSocket sock;
    ASSERT_TRUE(sock.connect("127.0.0.1", listener.port()));
    ASSERT_TRUE(pumpUntil(sock, [&] { return sock.state() == State::Connected; }));
    int peer = listener.accept();
    ASSERT_GE(peer, 0);

    // The peer sends 8 MB as fast as the connection takes them, then hangs up.
    std::string sent(8 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 131 + i / 4096);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::size_t at = 0; at < sent.size();) {
            ssize_t n = ::send(peer, sent.data() + at, std::min<std::size_t>(64 * 1024, sent.size() - at), MSG_NOSIGNAL);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::close(peer);
        done = true;
    });

    // Polled and never drained: the buffer stops at its bound.
    pumpUntil(sock, [&] { return done.load(); }, 1s);
    std::string got = sock.receive();
    EXPECT_LE(got.size(), PosixTcpSocket::kMaxBuffered);

    // Drained: each call reads at most its share, and every byte arrives in order.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string chunk = sock.receive();
        EXPECT_LE(chunk.size(), PosixTcpSocket::kMaxReadPerCall);
        got += chunk;
        if (chunk.empty() && sock.state() != State::Connected) break;
        if (chunk.empty()) std::this_thread::sleep_for(1ms);
    }
    sock.close();  // a peer still sending fails now instead of waiting forever
    writer.join();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent) << "the bytes differ";
    EXPECT_EQ(sock.state(), State::Closed);
}

TEST(PosixTcpSocket, RefusedConnectAndCloseByClient) {
    std::uint16_t port;
    {
        Listener gone;
        port = gone.port();
    }
    PosixTcpSocket sock;
    sock.connect("127.0.0.1", port);
    EXPECT_TRUE(pumpUntil(sock, [&] { return sock.state() == State::Error; })) << int(sock.state());
    EXPECT_FALSE(sock.lastError().empty());

    Listener listener;
    ASSERT_TRUE(sock.connect("127.0.0.1", listener.port()));
    ASSERT_TRUE(pumpUntil(sock, [&] { return sock.state() == State::Connected; }));
    int peer = listener.accept();
    ASSERT_GE(peer, 0);
    ::send(peer, "late", 4, 0);
    sock.close();
    EXPECT_EQ(sock.state(), State::Closed);
    EXPECT_EQ(sock.receive(), "");  // a closed connection hands nothing on
    // The server sees the close (a reset, since "late" was never read).
    char c;
    EXPECT_LE(::recv(peer, &c, 1, 0), 0);
    ::close(peer);
}

}  // namespace
