#pragma once
// The desktop side of the native bridge (the "local" channel). It answers the
// operations a desktop can do itself — clipboard text and opening a web page —
// under the same class and method names the phone builds use, and fails every
// phone-only operation (channel SDK, app updater, notifications, analytics)
// with a clear "not available on this system" result.

#include <functional>
#include <string>

#include "engine/platform/NativeBridge.h"

namespace engine {

class DesktopNativeBridge final : public NativeBridge {
public:
    // The system hooks; the defaults use SDL. Tests replace them.
    struct Hooks {
        std::function<std::string()> getClipboard;
        std::function<bool(const std::string& url)> openUrl;  // false when the system refused
    };

    DesktopNativeBridge();
    explicit DesktopNativeBridge(Hooks hooks);

    TargetPlatform targetPlatform() const override;
    NativeResult callStaticMethod(const std::string& className, const std::string& method,
                                  const std::vector<NativeArg>& args, const std::string& signature) override;
    NativeResult callStaticMethodTable(const std::string& className, const std::string& method,
                                       const nlohmann::json& table,
                                       std::vector<NativeCallback> callbacks = {}) override;

    // Only absolute http and https addresses without blanks or control characters.
    static bool isWebAddress(const std::string& url);

private:
    NativeResult clipText();
    NativeResult open(const std::string& url);

    Hooks hooks_;
};

}  // namespace engine
