/*
 * Runs one outgoing TCP connection without blocking on it, as a state machine advanced by poll().
 * connect() resolves the host into a list of addresses, and tryNextAddress() walks that list until
 * one connects or is under way; poll() settles a pending attempt, moving on to the next address
 * when it failed. Once connected, bytes pass through out_ and in_, which hold what the kernel or
 * the caller has not taken yet. Failures end in broken(), which closes the descriptor and records
 * the reason.
 */
#include <fcntl.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/net/TcpSocket.h"

namespace engine {

PosixTcpSocket::~PosixTcpSocket() { closeFd(); }

void PosixTcpSocket::closeFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Leaves in_ alone, so bytes that arrived before the break can still be fetched with receive();
// unsent bytes are dropped.
void PosixTcpSocket::broken(State s, std::string why) {
    closeFd();
    out_.clear();
    state_ = s;
    error_ = std::move(why);
}

bool PosixTcpSocket::connect(const std::string& host, std::uint16_t port) {
    closeFd();
    out_.clear();
    in_.clear();
    error_.clear();
    addresses_.clear();
    nextAddress_ = 0;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
        broken(State::Error, fmt::format("cannot resolve {}: {}", host, ::gai_strerror(rc)));
        return false;
    }
    for (addrinfo* a = list; a; a = a->ai_next) {
        // Copies the raw sockaddr, because the list is freed below while later attempts, made from
        // poll(), still need the addresses.
        const auto* p = reinterpret_cast<const unsigned char*>(a->ai_addr);
        addresses_.push_back(Address{a->ai_family, {p, p + a->ai_addrlen}});
    }
    ::freeaddrinfo(list);

    tryNextAddress();
    return state_ != State::Error;
}

void PosixTcpSocket::tryNextAddress() {
    closeFd();
    while (nextAddress_ < addresses_.size()) {
        // The index moves on before the attempt, so a connect that fails later, in poll(), resumes
        // with the following address.
        const Address& a = addresses_[nextAddress_++];
        fd_ = ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            continue;
        }
        int one = 1;
        // Small packets: send them at once.
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        int rc;
        do {
            rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(a.bytes.data()),
                           static_cast<socklen_t>(a.bytes.size()));
        } while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            state_ = State::Connected;
            return;
        }
        if (errno == EINPROGRESS) {
            state_ = State::Connecting;
            return;
        }
        error_ = std::strerror(errno);
        closeFd();
    }
    // Reports the error of the last address tried; the fixed text serves when no attempt left one.
    broken(State::Error, error_.empty() ? "no address to connect to" : error_);
}

void PosixTcpSocket::poll() {
    if (state_ == State::Connecting) {
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, 0) <= 0) return;
        int err = 0;
        socklen_t len = sizeof err;
        // Writable means just that the attempt has ended; SO_ERROR tells whether it succeeded.
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) {
            error_ = std::strerror(err);
            tryNextAddress();
            return;
        }
        state_ = State::Connected;
    }
    if (state_ != State::Connected) return;
    flush();
    // flush() may have broken the connection and closed the descriptor, hence the second look at
    // the state.
    if (state_ == State::Connected) readAvailable();
}

void PosixTcpSocket::flush() {
    while (!out_.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the process.
        ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
        if (n > 0) {
            out_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        broken(State::Error, n < 0 ? std::strerror(errno) : "send failed");
        return;
    }
}

void PosixTcpSocket::readAvailable() {
    char buf[16 * 1024];
    for (std::size_t read = 0; read < kMaxReadPerCall && in_.size() < kMaxBuffered;) {
        // The smallest of three limits. With 1,040,000 bytes already in in_, kMaxBuffered
        // (1,048,576) leaves 8,576, less than the 16,384 of buf. The loop condition keeps this
        // above zero, so a recv of 0 can only mean that the peer ended the stream.
        const std::size_t room = std::min({sizeof buf, kMaxReadPerCall - read, kMaxBuffered - in_.size()});
        ssize_t n = ::recv(fd_, buf, room, 0);
        if (n > 0) {
            in_.append(buf, static_cast<std::size_t>(n));
            read += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) {
            broken(State::Closed, "connection closed by peer");
            return;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        broken(State::Error, std::strerror(errno));
        return;
    }
}

bool PosixTcpSocket::send(std::string_view bytes) {
    if (state_ != State::Connected) return false;
    out_.append(bytes);
    flush();
    return true;
}

std::string PosixTcpSocket::receive() {
    if (state_ == State::Connected) readAvailable();
    std::string out;
    out.swap(in_);
    return out;
}

void PosixTcpSocket::close() {
    // A socket that never connected, or that broken() already shut, keeps its state and error, so
    // the peer's reason for closing is not overwritten by "closed".
    const bool wasOpen = fd_ >= 0 || state_ == State::Connecting || state_ == State::Connected;
    closeFd();
    out_.clear();
    in_.clear();
    addresses_.clear();
    if (wasOpen) {
        state_ = State::Closed;
        error_ = "closed";
    }
}

TcpSocketFactory posixTcpSocketFactory() {
    return [] { return std::make_unique<PosixTcpSocket>(); };
}

}  // namespace engine
