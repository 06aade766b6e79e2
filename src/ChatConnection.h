#pragma once
// One connection to the chat server, with its own reconnecting: connecting
// (an attempt every 0.05 s for at most 3 s), connected (the socket polled
// every 0.05 s, every chunk through the frame reader), waiting 5 s after a
// time-out or a loss before connecting again, or closed by the client
// (final: the chat makes a new connection to connect again).
//
// The closed event comes with every close, so it also comes just before a
// connect failure or a dropped event. Every successful connect starts with an
// empty receive buffer. A packet sent while not connected is lost.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/TcpSocket.h"
#include "src/ByteArray2.h"
#include "src/ChatFrameReader.h"
#include "src/Scheduler.h"

namespace game {

class Client;

// The chat client: the connection's events and the received packets.
class ChatListener : public ChatPacketSink {
public:
    virtual void onConnected() = 0;
    virtual void onClosed() = 0;
    virtual void onDropped() = 0;
    virtual void onConnectFailure() = 0;
};

class ChatConnection {
public:
    enum class State { Connecting, Connected, WaitingToReconnect, Closed };

    static constexpr double kPollInterval = 0.05;
    static constexpr double kConnectTimeout = 3;
    static constexpr double kReconnectDelay = 5;

    // `address` is "host:port", split at the last colon. The listener
    // outlives the connection; the connection must not be destroyed from
    // inside one of its own events (close() it there and drop it later).
    ChatConnection(Client& client, std::string address, ChatListener& listener);
    // Stops everything without an event.
    ~ChatConnection();
    ChatConnection(const ChatConnection&) = delete;
    ChatConnection& operator=(const ChatConnection&) = delete;

    // The first connect; the attempt is made at once.
    void start();
    // Close by the client: timers stop, the socket closes, the closed event
    // follows; nothing reconnects.
    void close();
    // Frames the payload and writes it in one socket write; false (the packet
    // is lost) unless connected.
    bool sendData(const ByteArray2& payload);

    State state() const { return state_; }

private:
    void connect();
    void attempt();
    void timedOut();
    void poll();
    // Closes the socket after a time-out or a loss, delivers the closed event
    // and then `then`, and waits to reconnect.
    void lose(void (ChatListener::*then)());

    Client& client_;
    ChatListener& listener_;
    std::string host_;
    std::uint16_t port_ = 0;  // 0: the address was not host:port
    std::unique_ptr<engine::TcpSocket> socket_;
    ChatFrameReader reader_;
    State state_ = State::Closed;
    Timer tick_;      // the connect attempts, the polls or the wait before reconnecting
    Timer deadline_;  // the connect time-out
};

}  // namespace game
