#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// One secret per (service, account), kept by the operating system. Failures
// are answers (false / nullopt), never exceptions. Secrets are never logged.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual bool put(const std::string& service, const std::string& account, const std::string& secret) = 0;
    virtual std::optional<std::string> get(const std::string& service, const std::string& account) = 0;
    // True when nothing is stored for the pair afterwards.
    virtual bool remove(const std::string& service, const std::string& account) = 0;
};

// The desktop's Secret Service (libsecret). Every operation is bounded by
// `timeout` (an unlock prompt left unanswered is cancelled then), and fails at
// once when there is no D-Bus session bus or the build has no libsecret.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    explicit SecretServiceCredentialStore(std::string schemaName = "engine.Credential",
                                          std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // False when the operations cannot work here (no libsecret, no session bus);
    // true does not promise that a Secret Service answers.
    bool available() const;

    bool put(const std::string& service, const std::string& account, const std::string& secret) override;
    std::optional<std::string> get(const std::string& service, const std::string& account) override;
    bool remove(const std::string& service, const std::string& account) override;

private:
    std::string schemaName_;
    std::chrono::milliseconds timeout_;
};

class MemoryCredentialStore final : public CredentialStore {
public:
    bool put(const std::string& service, const std::string& account, const std::string& secret) override;
    std::optional<std::string> get(const std::string& service, const std::string& account) override;
    bool remove(const std::string& service, const std::string& account) override;

private:
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

}  // namespace engine
