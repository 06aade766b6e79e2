/*
 * Runs the chat link as a small state machine driven by scheduler timers. `tick_` holds one job at
 * a time: connect attempts, then polls, then the wait before reconnecting. Received bytes go
 * through the frame reader to the listener. A time-out and a loss both end in lose(), which leads
 * back to connect() until the client calls close().
 */
#include "src/ChatConnection.h"

#include <charconv>

#include "src/Client.h"
#include "src/Log.h"

namespace game {

namespace {

// Returns 0 for whatever is not wholly a port number: "9000" gives 9000, while "", "90x", "0" and
// "70000" give 0.
std::uint16_t parsePort(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return 0;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

ChatConnection::ChatConnection(Client& client, std::string address, ChatListener& listener)
    : client_(client),
      listener_(listener),
      // A failing packet reader is reported without the crash screen.
      reader_([&client](const std::function<void()>& readFrame) { client.guarded(readFrame, false); }) {
    if (auto colon = address.rfind(':'); colon != std::string::npos && colon > 0) {
        host_ = address.substr(0, colon);
        port_ = parsePort(std::string_view(address).substr(colon + 1));
    }
    if (port_ == 0) cclog("chat: the chat server address is not host:port; every connect fails");
}

ChatConnection::~ChatConnection() = default;

void ChatConnection::start() {
    // The socket object is kept after close(), so a second start() does nothing, even on a closed
    // connection.
    if (!socket_) connect();
}

void ChatConnection::connect() {
    if (!socket_) socket_ = client_.engine().newSocket();
    state_ = State::Connecting;
    // Both timers are set before the first attempt, because an attempt that connects at once
    // clears the deadline and puts the poll in `tick_`.
    deadline_ = client_.scheduler().after(kConnectTimeout, [this] { timedOut(); });
    tick_ = client_.scheduler().every(kPollInterval, [this] { attempt(); });
    attempt();
}

void ChatConnection::attempt() {
    // Without a port no attempt is made, but the deadline still runs, so the listener gets its
    // connect failure after 3 seconds.
    if (port_ == 0) return;
    // A refused or failed attempt is made again on the next tick.
    if (socket_->state() != engine::TcpSocket::State::Connecting) socket_->connect(host_, port_);
    socket_->poll();
    if (socket_->state() != engine::TcpSocket::State::Connected) return;
    deadline_.reset();
    reader_.reset();
    state_ = State::Connected;
    tick_ = client_.scheduler().every(kPollInterval, [this] { poll(); });
    listener_.onConnected();
}

void ChatConnection::timedOut() {
    cclog("chat: no connection within %g seconds", kConnectTimeout);
    lose(&ChatListener::onConnectFailure);
}

void ChatConnection::poll() {
    socket_->poll();
    // One read a tick takes everything the socket holds.
    if (std::string chunk = socket_->receive(); !chunk.empty()) {
        if (auto length = reader_.read(chunk, listener_)) {
            cclog("chat: frame length %d is out of range; closing the connection", *length);
            lose(&ChatListener::onDropped);
            return;
        }
        if (state_ != State::Connected) return;  // a packet reader closed it
    }
    // Looked at after the read, so bytes that came in ahead of the loss still reach the listener.
    const auto s = socket_->state();
    if (s == engine::TcpSocket::State::Closed || s == engine::TcpSocket::State::Error) {
        cclog("chat: connection lost: %s", socket_->lastError());
        lose(&ChatListener::onDropped);
    }
}

void ChatConnection::lose(void (ChatListener::*then)()) {
    deadline_.reset();
    socket_->close();
    reader_.reset();
    state_ = State::WaitingToReconnect;
    tick_ = client_.scheduler().after(kReconnectDelay, [this] { connect(); });
    listener_.onClosed();
    // The listener may call close() from onClosed(); the state is then Closed and the second event
    // is left out.
    if (state_ == State::WaitingToReconnect) (listener_.*then)();
}

void ChatConnection::close() {
    if (state_ == State::Closed) return;
    tick_.reset();
    deadline_.reset();
    if (socket_) socket_->close();
    reader_.reset();
    state_ = State::Closed;
    listener_.onClosed();
}

bool ChatConnection::sendData(const ByteArray2& payload) {
    if (state_ != State::Connected) return false;
    return socket_->send(chatFrame(payload));
}

}  // namespace game
