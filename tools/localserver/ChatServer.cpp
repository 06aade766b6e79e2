#include "tools/localserver/ChatServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tools/localserver/Log.h"

namespace localserver {

namespace {

std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::runtime_error systemError(const std::string& what, int error) {
    return std::runtime_error(fmt::format("chat server: {}: {}", what, std::strerror(error)));
}

}  // namespace

void FrameReader::append(std::span<const std::uint8_t> bytes) {
    if (broken_) return;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<ChatPacket> FrameReader::next() {
    if (broken_ || buffer_.size() - pos_ < 4) return std::nullopt;
    std::uint32_t length = readBigEndian32(buffer_.data() + pos_);
    if (length < 4 || length > kMaxPayload) {
        broken_ = true;
        buffer_.clear();
        pos_ = 0;
        return std::nullopt;
    }
    if (buffer_.size() - pos_ - 4 < length) return std::nullopt;

    const std::uint8_t* payload = buffer_.data() + pos_ + 4;
    ChatPacket packet;
    packet.code = static_cast<std::int32_t>(readBigEndian32(payload));
    packet.body.assign(payload + 4, payload + length);
    pos_ += 4 + length;
    if (pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    }
    return packet;
}

std::vector<std::uint8_t> frame(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out;
    out.reserve(payload.size() + 4);
    appendBigEndian32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

void ChatConnection::send(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> framed = frame(payload);
    output_.insert(output_.end(), framed.begin(), framed.end());
}

void LoggingChatHandler::onConnect(ChatConnection& connection) {
    logLine(fmt::format("chat #{} connected", connection.id()));
}

void LoggingChatHandler::onPacket(ChatConnection& connection, const ChatPacket& packet) {
    logLine(fmt::format("chat #{} packet code={} bytes={}", connection.id(), packet.code, packet.body.size() + 4));
}

void LoggingChatHandler::onClose(ChatConnection& connection) {
    logLine(fmt::format("chat #{} closed", connection.id()));
}

ChatServer::ChatServer(std::unique_ptr<ChatPacketHandler> handler)
    : handler_(handler ? std::move(handler) : std::make_unique<LoggingChatHandler>()) {}

ChatServer::~ChatServer() { stop(); }

void ChatServer::start(int port) {
    if (thread_.joinable()) return;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) throw systemError("socket", errno);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(listenFd_, 16) < 0) {
        int code = errno;
        auto error = systemError(fmt::format("bind 127.0.0.1:{}", port), code);
        ::close(listenFd_);
        listenFd_ = -1;
        throw error;
    }
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) < 0) {
        auto error = systemError("pipe", errno);
        ::close(listenFd_);
        listenFd_ = -1;
        throw error;
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    thread_ = std::thread([this] { run(); });
}

void ChatServer::stop() {
    if (thread_.joinable()) {
        char byte = 0;
        while (::write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    for (int* fd : {&listenFd_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::vector<ChatPacket> ChatServer::receivedPackets() const {
    std::lock_guard lock(receivedMutex_);
    return received_;
}

void ChatServer::run() {
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({wakeRead_, POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        for (const auto& connection : connections_) {
            short events = POLLIN;
            if (!connection->output_.empty()) events |= POLLOUT;
            fds.push_back({connection->fd_, events, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            logLine(fmt::format("chat server: poll: {}", std::strerror(errno)));
            break;
        }
        if (fds[0].revents != 0) break;

        for (std::size_t i = 2; i < fds.size(); ++i) {
            ChatConnection& connection = *connections_[i - 2];
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(connection);
            if (!connection.closing_ && (fds[i].revents & POLLOUT)) writeTo(connection);
        }
        std::erase_if(connections_, [this](const std::unique_ptr<ChatConnection>& connection) {
            if (!connection->closing_) return false;
            handler_->onClose(*connection);
            ::close(connection->fd_);
            return true;
        });
        if (fds[1].revents & POLLIN) acceptAll();
    }
    for (const auto& connection : connections_) {
        handler_->onClose(*connection);
        ::close(connection->fd_);
    }
    connections_.clear();
}

void ChatServer::acceptAll() {
    for (;;) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                logLine(fmt::format("chat server: accept: {}", std::strerror(errno)));
            }
            return;
        }
        connections_.push_back(std::unique_ptr<ChatConnection>(new ChatConnection(nextId_++, fd)));
        handler_->onConnect(*connections_.back());
    }
}

void ChatServer::readFrom(ChatConnection& connection) {
    std::uint8_t chunk[16384];
    for (;;) {
        ssize_t n = ::recv(connection.fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection.reader_.append(std::span(chunk, static_cast<std::size_t>(n)));
            while (auto packet = connection.reader_.next()) {
                {
                    std::lock_guard lock(receivedMutex_);
                    received_.push_back(*packet);
                }
                handler_->onPacket(connection, *packet);
            }
            if (connection.reader_.broken()) {
                logLine(fmt::format("chat #{} sent a frame length out of range; closing", connection.id()));
                connection.closing_ = true;
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        connection.closing_ = true;  // peer closed, or the socket failed
        return;
    }
}

void ChatServer::writeTo(ChatConnection& connection) {
    while (!connection.output_.empty()) {
        ssize_t n = ::send(connection.fd_, connection.output_.data(), connection.output_.size(), MSG_NOSIGNAL);
        if (n > 0) {
            connection.output_.erase(connection.output_.begin(), connection.output_.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        connection.closing_ = true;
        return;
    }
}

}  // namespace localserver
