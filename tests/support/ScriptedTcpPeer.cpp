/*
 * Plays a TCP socket on state shared with the test, without any network. Connecting only records
 * the attempt; a later poll applies the outcome the test chose, or its hang-up. Sockets made from
 * one peer share one state, so a new connect also resets what an earlier socket left there.
 */
#include "tests/support/ScriptedTcpPeer.h"

namespace testing_support {

namespace {

using SocketState = engine::TcpSocket::State;

class ScriptedTcpSocket final : public engine::TcpSocket {
public:
    explicit ScriptedTcpSocket(std::shared_ptr<ScriptedTcpPeer::State> peer) : peer_(std::move(peer)) {}

    bool connect(const std::string& host, std::uint16_t port) override {
        peer_->connects.push_back(host + ":" + std::to_string(port));
        // Bytes delivered before this point are dropped, so a test delivers after the client has
        // started to connect. The chosen outcome and the list of connects are kept.
        peer_->inbound.clear();
        peer_->sent.clear();
        peer_->hangUp = false;
        peer_->socket = SocketState::Connecting;
        error_.clear();
        return true;
    }
    State state() const override { return peer_->socket; }
    bool send(std::string_view bytes) override {
        if (peer_->socket != SocketState::Connected) return false;
        peer_->sent.append(bytes);
        return true;
    }
    std::string receive() override {
        std::string out;
        out.swap(peer_->inbound);
        return out;
    }
    void close() override {
        // A refused or already closed socket keeps its state and its error text.
        if (peer_->socket == SocketState::Connecting || peer_->socket == SocketState::Connected) {
            peer_->socket = SocketState::Closed;
            error_ = "closed";
        }
        peer_->inbound.clear();
    }
    void poll() override {
        // Hang matches neither outcome, so the socket stays connecting. A hang-up set before the
        // connection is accepted takes effect one poll later.
        if (peer_->socket == SocketState::Connecting) {
            if (peer_->outcome == ScriptedTcpPeer::Outcome::Accept) peer_->socket = SocketState::Connected;
            if (peer_->outcome == ScriptedTcpPeer::Outcome::Refuse) {
                peer_->socket = SocketState::Error;
                error_ = "connection refused";
            }
        } else if (peer_->socket == SocketState::Connected && peer_->hangUp) {
            // Bytes that came before the hang-up are still read.
            peer_->socket = SocketState::Closed;
            peer_->hangUp = false;
            error_ = "connection closed by peer";
        }
    }
    std::string lastError() const override { return error_; }

private:
    std::shared_ptr<ScriptedTcpPeer::State> peer_;
    std::string error_;
};

}  // namespace

engine::TcpSocketFactory ScriptedTcpPeer::factory() const {
    // The lambda holds the shared state and not the peer, which is why sockets can outlive it.
    return [state = state_] { return std::make_unique<ScriptedTcpSocket>(state); };
}

}  // namespace testing_support
