#pragma once
// The far end of the client's TCP sockets, played by a test: it decides how
// each connect ends, what arrives and when the peer hangs up, and reads what
// the client wrote. Pass factory() as TestClientOptions::sockets.

#include <memory>
#include <string>
#include <vector>

#include "engine/net/TcpSocket.h"

namespace testing_support {

class ScriptedTcpPeer {
public:
    enum class Outcome { Accept, Refuse, Hang };

    ScriptedTcpPeer() : state_(std::make_shared<State>()) {}
    // Sockets bound to this peer; the peer may be dropped before them.
    engine::TcpSocketFactory factory() const;

    // How connects end from now on (Accept at first), at the socket's next poll.
    void setOutcome(Outcome o) { state_->outcome = o; }
    // Bytes the client reads at its next receive.
    void deliver(const std::string& bytes) { state_->inbound += bytes; }
    // The peer closes: the client's next poll sees it.
    void hangUp() { state_->hangUp = true; }

    bool connected() const { return state_->socket == engine::TcpSocket::State::Connected; }
    // "host:port" of every connect the client started, in order.
    const std::vector<std::string>& connects() const { return state_->connects; }
    // What the client wrote since the last call.
    std::string takeSent() {
        std::string out;
        out.swap(state_->sent);
        return out;
    }

    // Shared with the sockets.
    struct State {
        engine::TcpSocket::State socket = engine::TcpSocket::State::Disconnected;
        std::vector<std::string> connects;
        std::string inbound;
        std::string sent;
        bool hangUp = false;
        Outcome outcome = Outcome::Accept;
    };

private:
    std::shared_ptr<State> state_;
};

}  // namespace testing_support
