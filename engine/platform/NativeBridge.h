#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class TargetPlatform { Android, IPhone, IPad, Linux, Windows, Mac, Other };

// Called later by the native side with one text. Callbacks run only on the
// main thread: a backend whose native side answers from elsewhere, or later,
// queues the call and runs it from the frame loop, never from inside
// callStaticMethod itself.
using NativeCallback = std::function<void(const std::string&)>;
using NativeArg = std::variant<std::string, std::int64_t, double, bool, NativeCallback>;

struct NativeResult {
    bool ok = false;
    nlohmann::json value;  // null when the method returns nothing
    std::string error;     // why the call failed
};

// The phone's native code: static methods of the app's native classes.
class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    virtual TargetPlatform targetPlatform() const = 0;
    // Android style: a list of arguments and a short signature such as "(SII)V"
    // (S text, I whole number or callback, V no result).
    virtual NativeResult callStaticMethod(const std::string& className, const std::string& method,
                                          const std::vector<NativeArg>& args, const std::string& signature) = 0;
    // iOS style: the arguments as one table; functions travel beside it.
    virtual NativeResult callStaticMethodTable(const std::string& className, const std::string& method,
                                               const nlohmann::json& table,
                                               std::vector<NativeCallback> callbacks = {}) = 0;
};

// How an argument list is recorded: texts, numbers and truth values as
// themselves, a callback as the text "<callback>".
nlohmann::json nativeArgsToJson(const std::vector<NativeArg>& args);

// Scripted native side for tests: answers from a script keyed by
// "class.method" (unscripted calls succeed with a null value), records every
// call and keeps its callbacks so that the test can play the native side.
class ScriptedNativeBridge final : public NativeBridge {
public:
    struct Call {
        std::string className;
        std::string method;
        nlohmann::json args;    // the argument list, or the table of a table call
        std::string signature;  // empty for table calls
        bool table = false;
        // Android style: one slot per argument, set where the argument is a
        // callback. Table style: the callbacks passed beside the table.
        std::vector<NativeCallback> callbacks;
    };

    explicit ScriptedNativeBridge(TargetPlatform platform = TargetPlatform::Linux) : platform_(platform) {}

    void setTargetPlatform(TargetPlatform p) { platform_ = p; }
    void setResult(const std::string& classDotMethod, nlohmann::json value);
    void setFailure(const std::string& classDotMethod, std::string error);

    TargetPlatform targetPlatform() const override { return platform_; }
    NativeResult callStaticMethod(const std::string& className, const std::string& method,
                                  const std::vector<NativeArg>& args, const std::string& signature) override;
    NativeResult callStaticMethodTable(const std::string& className, const std::string& method,
                                       const nlohmann::json& table,
                                       std::vector<NativeCallback> callbacks = {}) override;

    const std::vector<Call>& calls() const { return calls_; }
    // Calls of one "class.method", in order.
    std::vector<Call> callsTo(const std::string& classDotMethod) const;
    // Runs the callback at argIndex of call callIndex (for table calls, the
    // index among its callbacks) with the text; false when there is none.
    bool invokeCallback(std::size_t callIndex, std::size_t argIndex, const std::string& text);

private:
    NativeResult answer(const std::string& className, const std::string& method) const;

    TargetPlatform platform_;
    std::map<std::string, NativeResult> script_;
    std::vector<Call> calls_;
};

}  // namespace engine
