#pragma once
// The error trap: every start-up step, global timer callback and reply reader
// without its own error handler ends up here. It logs the error with its
// stack, reports each distinct text once per run with `logreport`, and in test
// builds covers the screen with the crash screen.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Client;

class ErrorTrap {
public:
    explicit ErrorTrap(Client& client);

    // The trap itself; crashScreen defaults to the test flag.
    void trackback(const std::string& message, const std::string& stackTrace,
                   std::optional<bool> crashScreen = std::nullopt);

    // Texts already reported in this run.
    const std::vector<std::string>& reportedTexts() const { return reported_; }

    // The reply to `logreport`.
    void onReportReply(const nlohmann::json& payload);

private:
    void showCrashScreen(const std::string& text);

    Client& client_;
    std::vector<std::string> reported_;
    // Texts seen before sign-in: logged only, not reported yet.
    std::vector<std::string> skipped_;
};

}  // namespace game
