/*
 * Runs two credential stores through put, get and remove. The in-memory one is checked for how it
 * keys and overwrites secrets, the Secret Service one for how it fails when no session bus
 * answers. The second check changes environment variables, so ScopedEnv puts the old values back
 * at the end of each case.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "engine/platform/CredentialStore.h"

using engine::MemoryCredentialStore;
using engine::SecretServiceCredentialStore;
using namespace std::chrono_literals;

namespace {

TEST(MemoryCredentialStore, OneSecretPerServiceAndAccount) {
    MemoryCredentialStore store;
    EXPECT_EQ(store.get("game", "alice"), std::nullopt);
    EXPECT_TRUE(store.put("game", "alice", "pw1"));
    EXPECT_TRUE(store.put("game", "bob", "pw2"));
    EXPECT_TRUE(store.put("other", "alice", "pw3"));
    EXPECT_TRUE(store.put("game", "alice", "pw1b"));
    EXPECT_EQ(store.get("game", "alice"), "pw1b");
    EXPECT_EQ(store.get("game", "bob"), "pw2");
    EXPECT_EQ(store.get("other", "alice"), "pw3");
    EXPECT_TRUE(store.remove("game", "alice"));
    EXPECT_EQ(store.get("game", "alice"), std::nullopt);
    // Removing a secret that is already gone still counts as success.
    EXPECT_TRUE(store.remove("game", "alice"));
    EXPECT_EQ(store.get("other", "alice"), "pw3");
}

// Sets environment variables for one test and restores them after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied, because a later setenv may invalidate the pointer from getenv. A variable that
        // was unset leaves old_ empty, and the destructor then unsets it again instead of leaving
        // an empty value.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SecretServiceCredentialStore, FailsFastWithoutASessionBus) {
    const std::string noBus = ::testing::TempDir();
    struct Case {
        const char* what;
        const char* busAddress;
    };
    const Case cases[] = {
        {"no bus configured", nullptr},
        {"bus address that nothing answers", "unix:path=/nonexistent/engine-test-bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
        ScopedEnv runtime("XDG_RUNTIME_DIR", noBus.c_str());
        SecretServiceCredentialStore store("engine.test", 1s);
        // An address that is merely configured counts as available, even if nothing answers there.
        EXPECT_EQ(store.available(), c.busAddress != nullptr);

        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(store.put("game", "alice", "secret"));
        EXPECT_EQ(store.get("game", "alice"), std::nullopt);
        EXPECT_FALSE(store.remove("game", "alice"));
        // The limit covers all three calls together, so none of them may hang on a dead bus.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
}

}  // namespace
