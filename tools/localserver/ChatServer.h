#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace localserver {

// One packet of the chat connection: its code and the bytes after the code.
struct ChatPacket {
    std::int32_t code = 0;
    std::vector<std::uint8_t> body;
};

// Cuts a byte stream into frames: a 32-bit big-endian length N, then N bytes
// of payload that start with the 32-bit packet code.
class FrameReader {
public:
    static constexpr std::uint32_t kMaxPayload = 1u << 20;

    void append(std::span<const std::uint8_t> bytes);

    // The next whole packet; nullopt when more bytes are needed or the stream
    // is broken (a length below 4 or above kMaxPayload leaves no way to find
    // the next frame).
    std::optional<ChatPacket> next();
    bool broken() const { return broken_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    bool broken_ = false;
};

// Big-endian framing of one payload (code and fields) for the wire.
std::vector<std::uint8_t> frame(std::span<const std::uint8_t> payload);

class ChatConnection {
public:
    int id() const { return id_; }
    // Queues one framed payload; written when the socket can take it.
    void send(std::span<const std::uint8_t> payload);

private:
    friend class ChatServer;
    ChatConnection(int id, int fd) : id_(id), fd_(fd) {}

    int id_;
    int fd_;
    FrameReader reader_;
    std::vector<std::uint8_t> output_;
    bool closing_ = false;
};

// What the chat server does with packets. Runs on the chat server's thread.
class ChatPacketHandler {
public:
    virtual ~ChatPacketHandler() = default;
    virtual void onConnect(ChatConnection& connection) {}
    virtual void onPacket(ChatConnection& connection, const ChatPacket& packet) = 0;
    virtual void onClose(ChatConnection& connection) {}
};

// Until the chat is replayed: log each packet, answer nothing.
class LoggingChatHandler : public ChatPacketHandler {
public:
    void onConnect(ChatConnection& connection) override;
    void onPacket(ChatConnection& connection, const ChatPacket& packet) override;
    void onClose(ChatConnection& connection) override;
};

// Loopback TCP server of the chat: one thread polls the listening socket and
// every connection, so handlers never run concurrently.
class ChatServer {
public:
    explicit ChatServer(std::unique_ptr<ChatPacketHandler> handler = nullptr);
    ~ChatServer();
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port) and starts serving; throws
    // std::runtime_error when the port cannot be had.
    void start(int port);
    void stop();
    int port() const { return port_; }

    // Every packet received so far, over all connections, in arrival order.
    std::vector<ChatPacket> receivedPackets() const;

private:
    void run();
    void acceptAll();
    void readFrom(ChatConnection& connection);
    void writeTo(ChatConnection& connection);

    std::unique_ptr<ChatPacketHandler> handler_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    int nextId_ = 1;
    std::thread thread_;
    std::vector<std::unique_ptr<ChatConnection>> connections_;
    mutable std::mutex receivedMutex_;
    std::vector<ChatPacket> received_;
};

}  // namespace localserver
