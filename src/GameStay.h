#pragma once
// The one notion of "in the game": whether the player is in the game now and
// which stay it is. Entering the game starts a stay; the one function that
// leaves the game ends it. The timer service reads it (counted timers that
// stop after leaving) and so does the command link (replies of a stay that
// was left are dropped).

#include <optional>

namespace game {

class GameStay {
public:
    // The main controller's `num`: none before the first entry, 0 while the
    // player is in the game, 1 after leaving it.
    std::optional<int> num() const { return num_; }
    bool inGame() const { return num_ && *num_ == 0; }
    // Counts the stays that ended; a request remembers the one it was sent in.
    int session() const { return session_; }

    void enter() { num_ = 0; }
    void leave() {
        num_ = 1;
        ++session_;
    }

private:
    std::optional<int> num_;
    int session_ = 0;
};

}  // namespace game
