#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A non-blocking TCP stream driven from the main loop: nothing here ever
// waits on the network.
class TcpSocket {
public:
    enum class State {
        Disconnected,  // never connected
        Connecting,
        Connected,
        Closed,  // closed by close() or by the peer (lastError() tells which)
        Error,   // the connect failed or the connection broke
    };

    virtual ~TcpSocket() = default;

    // Starts connecting (closing any earlier connection). False, with state
    // Error, when the attempt fails at once (bad host, no route).
    virtual bool connect(const std::string& host, std::uint16_t port) = 0;
    virtual State state() const = 0;
    // Queues the bytes and writes what the socket takes now; the rest goes out
    // on later polls. False (nothing queued) unless Connected.
    virtual bool send(std::string_view bytes) = 0;
    // Everything received and not yet returned, reading what has arrived
    // first; empty when nothing came. Bytes that arrived before the peer closed
    // are still returned after the state changed.
    virtual std::string receive() = 0;
    virtual void close() = 0;
    // Completes a pending connect, flushes queued bytes, reads arrivals and
    // notices a peer that closed or reset the connection.
    virtual void poll() = 0;
    virtual std::string lastError() const = 0;
};

using TcpSocketFactory = std::function<std::unique_ptr<TcpSocket>()>;

// POSIX sockets. The host may be numeric or a name; a name is resolved with
// getaddrinfo when connect() is called, which can take a moment on a slow
// resolver. Each resolved address is tried in turn.
//
// Reading is bounded, so that a fast or hostile peer can neither hold the
// frame loop in one read nor fill the memory: one poll() or receive() reads
// at most kMaxReadPerCall bytes, and no more is read while kMaxBuffered
// bytes wait for receive(). What is not read waits in the kernel, whose full
// window slows the peer down; nothing is lost.
class PosixTcpSocket final : public TcpSocket {
public:
    static constexpr std::size_t kMaxReadPerCall = 256 * 1024;
    static constexpr std::size_t kMaxBuffered = 1024 * 1024;

    PosixTcpSocket() = default;
    ~PosixTcpSocket() override;
    PosixTcpSocket(const PosixTcpSocket&) = delete;
    PosixTcpSocket& operator=(const PosixTcpSocket&) = delete;

    bool connect(const std::string& host, std::uint16_t port) override;
    State state() const override { return state_; }
    bool send(std::string_view bytes) override;
    std::string receive() override;
    void close() override;
    void poll() override;
    std::string lastError() const override { return error_; }

private:
    struct Address {
        int family;
        std::vector<unsigned char> bytes;  // a sockaddr of that family
    };

    void tryNextAddress();
    void flush();
    void readAvailable();
    void closeFd();
    void broken(State s, std::string why);

    int fd_ = -1;
    State state_ = State::Disconnected;
    std::vector<Address> addresses_;
    std::size_t nextAddress_ = 0;
    std::string out_;
    std::string in_;
    std::string error_;
};

TcpSocketFactory posixTcpSocketFactory();

}  // namespace engine
