#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "tools/localserver/ChatCodec.h"
#include "tools/localserver/ChatRoom.h"

namespace localserver {

// One client connection of the chat port.
class ChatConnection {
public:
    int id() const { return id_; }
    // Writes one framed payload, queueing what the socket does not take now.
    // A connection whose queue passes the bound is closed (a client that
    // stopped reading must not hold the server's memory).
    void send(std::span<const std::uint8_t> payload);
    // Closes the connection once the current pass is over; what is queued is dropped.
    void close() { closing_ = true; }

private:
    friend class ChatServer;
    ChatConnection(int id, int fd, std::size_t queueLimit) : id_(id), fd_(fd), queueLimit_(queueLimit) {}
    // Writes what the socket takes now.
    void flush();

    int id_;
    int fd_;
    std::size_t queueLimit_;
    FrameReader reader_;
    std::vector<std::uint8_t> output_;
    bool closing_ = false;
};

// Loopback TCP server of the chat: one thread polls the listening socket and
// every connection and runs the chat room, so nothing in the room is shared.
class ChatServer {
public:
    ChatServer() = default;
    ~ChatServer();
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port) and starts serving the room
    // of `data`; throws std::runtime_error when the port cannot be had.
    void start(int port, ChatRoomData data = {});
    void stop();
    int port() const { return port_; }

    // From any thread: drops every connection (clients see a lost connection).
    void dropConnections();
    // From any thread: sends the next announcement now.
    void announce();

    // Every packet received so far, over all connections, in arrival order.
    std::vector<ChatPacket> receivedPackets() const;

private:
    void run();
    // Runs on the server's thread at its next wake-up.
    void post(std::function<void()> task);
    void acceptAll();
    void readFrom(ChatConnection& connection);
    void scheduleAnnouncement();
    // Until the next announcement is due; -1 when none is timed.
    int pollTimeoutMs() const;

    std::unique_ptr<ChatRoom> room_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    int nextId_ = 1;
    std::thread thread_;
    std::vector<std::unique_ptr<ChatConnection>> connections_;
    std::chrono::steady_clock::time_point nextAnnouncement_;

    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    bool stopping_ = false;  // guarded by tasksMutex_
    mutable std::mutex receivedMutex_;
    std::vector<ChatPacket> received_;
};

}  // namespace localserver
