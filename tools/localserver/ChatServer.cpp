/*
 * Serves a chat room over loopback TCP from one thread that waits in poll. Bytes read from a
 * socket pass through the connection's frame reader and come out as packets, which are recorded
 * and handed to the room; what goes back is framed, queued on the connection and written as the
 * socket takes it. Other threads hand work over by queueing a task under a mutex and writing a
 * byte to a pipe that poll watches. Closing takes two steps: a flag is set where the trouble
 * shows, and the loop later removes flagged connections.
 */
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

std::runtime_error systemError(const std::string& what, int error) {
    return std::runtime_error(fmt::format("chat server: {}: {}", what, std::strerror(error)));
}

}  // namespace

void ChatConnection::send(std::span<const std::uint8_t> payload) {
    if (closing_) return;
    std::vector<std::uint8_t> framed = frame(payload);
    output_.insert(output_.end(), framed.begin(), framed.end());
    flush();
    // Measured after the flush, so only bytes the socket refused count. With the default limit of
    // 1 << 20, a queue of 1048576 bytes is still allowed and one byte more closes the connection.
    if (!closing_ && output_.size() > queueLimit_) {
        logLine(fmt::format("chat #{}: more than {} bytes waiting to be sent; closing", id_, queueLimit_));
        closing_ = true;
    }
}

void ChatConnection::flush() {
    std::size_t sent = 0;
    while (sent < output_.size()) {
        ssize_t n = ::send(fd_, output_.data() + sent, output_.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full socket buffer is not an error: the rest stays in output_, and a non-empty output_
        // makes run() ask poll for POLLOUT, which leads back here.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        closing_ = true;  // the peer is gone
        break;
    }
    output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(sent));
}

ChatServer::~ChatServer() { stop(); }

void ChatServer::start(int port, ChatRoomData data) {
    if (thread_.joinable()) return;
    room_ = std::make_unique<ChatRoom>(std::move(data));
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) throw systemError("socket", errno);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(listenFd_, 16) < 0) {
        // errno is saved first because formatting the message and closing the socket may both
        // change it.
        int code = errno;
        auto error = systemError(fmt::format("bind 127.0.0.1:{}", port), code);
        ::close(listenFd_);
        listenFd_ = -1;
        throw error;
    }
    // Reads the bound address back, since with port 0 the kernel has picked the number that port()
    // must report.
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
    // The room, the pipe and the first due time are all set before the thread starts, because
    // run() uses them without a lock.
    scheduleAnnouncement();
    thread_ = std::thread([this] { run(); });
}

void ChatServer::stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(tasksMutex_);
            stopping_ = true;
        }
        // An empty task queues nothing and only wakes poll, so that the thread sees stopping_.
        // Tasks still queued at that point are not run.
        post({});
        thread_.join();
    }
    // Closed only after the join, as the thread polls these descriptors until it ends. Setting
    // them to -1 makes a second stop(), such as the destructor's, harmless.
    for (int* fd : {&listenFd_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void ChatServer::post(std::function<void()> task) {
    {
        std::lock_guard lock(tasksMutex_);
        if (task) tasks_.push_back(std::move(task));
    }
    char byte = 0;
    // The task is queued before the byte is written, so the woken thread finds it. If the pipe is
    // full the write fails and the loop ends, which loses nothing: the unread bytes already wake
    // the thread.
    while (::write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
    }
}

void ChatServer::dropConnections() {
    if (!thread_.joinable()) return;
    // connections_ belongs to the server's thread, so even the count for the log is taken inside
    // the task.
    post([this] {
        logLine(fmt::format("chat: dropping every connection ({})", connections_.size()));
        for (const auto& connection : connections_) connection->close();
    });
}

void ChatServer::announce() {
    if (thread_.joinable()) post([this] { room_->announce(); });
}

std::vector<ChatPacket> ChatServer::receivedPackets() const {
    std::lock_guard lock(receivedMutex_);
    return received_;
}

void ChatServer::scheduleAnnouncement() {
    nextAnnouncement_ = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(room_->data().announceSeconds));
}

int ChatServer::pollTimeoutMs() const {
    if (room_->data().announceSeconds <= 0 || room_->data().announcements.empty()) return -1;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(nextAnnouncement_ - std::chrono::steady_clock::now());
    // The cast drops the fraction, so one is added to keep poll from waking early and spinning:
    // 2.7 ms left becomes 2 + 1 = 3. The result is 0 only once the due time is at least a full
    // millisecond past, which run() takes as the signal to announce.
    return static_cast<int>(std::max<long long>(0, left.count() + 1));
}

void ChatServer::run() {
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        // Slots 0 and 1 are fixed, and connection k sits in slot k + 2. The loop below relies on
        // this, so connections_ must not grow or shrink until it is done.
        fds.push_back({wakeRead_, POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        for (const auto& connection : connections_) {
            short events = POLLIN;
            if (!connection->output_.empty()) events |= POLLOUT;
            fds.push_back({connection->fd_, events, 0});
        }
        if (::poll(fds.data(), fds.size(), pollTimeoutMs()) < 0) {
            if (errno == EINTR) continue;
            logLine(fmt::format("chat server: poll: {}", std::strerror(errno)));
            break;
        }
        if (fds[0].revents != 0) {
            char bytes[64];
            // Emptied before the tasks are taken. A task posted after the swap writes a new byte
            // and wakes the next poll; draining afterwards could swallow that byte and leave the
            // task waiting.
            while (::read(wakeRead_, bytes, sizeof bytes) > 0) {
            }
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(tasksMutex_);
                if (stopping_) break;
                // Swapped out so that the tasks run without the lock held.
                tasks.swap(tasks_);
            }
            for (auto& task : tasks) task();
        }

        for (std::size_t i = 2; i < fds.size(); ++i) {
            ChatConnection& connection = *connections_[i - 2];
            if (!connection.closing_ && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) readFrom(connection);
            if (!connection.closing_ && (fds[i].revents & POLLOUT)) connection.flush();
        }
        if (pollTimeoutMs() == 0) {
            room_->announce();
            // Counts from now, so a late pass sends one announcement instead of catching up on
            // several. Announcements made on demand do not move this timer.
            scheduleAnnouncement();
        }
        std::erase_if(connections_, [this](const std::unique_ptr<ChatConnection>& connection) {
            if (!connection->closing_) return false;
            // The room is told while the connection object still exists, as its members hold plain
            // pointers to connections.
            room_->leave(*connection);
            ::close(connection->fd_);
            logLine(fmt::format("chat #{} closed", connection->id()));
            return true;
        });
        // Comes last because it appends to connections_, and the new entries have no slot in this
        // pass's fds.
        if (fds[1].revents & POLLIN) acceptAll();
    }
    for (const auto& connection : connections_) {
        room_->leave(*connection);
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
        // A fixed send buffer, so that what a client does not read waits in
        // the connection's own bounded queue rather than in a kernel buffer
        // that grows to megabytes.
        int sendBuffer = 64 * 1024;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        connections_.push_back(
            std::unique_ptr<ChatConnection>(new ChatConnection(nextId_++, fd, room_->data().queueLimitBytes)));
        logLine(fmt::format("chat #{} connected", connections_.back()->id()));
        room_->join(*connections_.back());
    }
}

void ChatServer::readFrom(ChatConnection& connection) {
    std::uint8_t chunk[16384];
    // A bounded read a pass, so that one fast client cannot keep the others waiting.
    for (int reads = 0; reads < 16; ++reads) {
        ssize_t n = ::recv(connection.fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection.reader_.append(std::span(chunk, static_cast<std::size_t>(n)));
            while (auto packet = connection.reader_.next()) {
                {
                    std::lock_guard lock(receivedMutex_);
                    received_.push_back(*packet);
                }
                logLine(fmt::format("chat #{} packet code={} bytes={}", connection.id(), packet->code,
                                    packet->body.size() + 4));
                room_->receive(connection, *packet);
                if (connection.closing_) return;
            }
            // Checked once next() yields nothing more, so complete frames ahead of the bad length
            // are still handled.
            if (auto length = connection.reader_.badLength()) {
                logLine(fmt::format("chat #{}: frame length {} out of range; closing", connection.id(), *length));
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

}  // namespace localserver
