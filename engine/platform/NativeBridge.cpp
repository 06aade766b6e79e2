/*
 * Provides a native bridge that runs nothing native: each call is recorded with its arguments and
 * callbacks, then answered from script_ by its "class.method" key. Both call styles end in the
 * same Call record and the same lookup. A test sets answers before the call, and afterwards
 * inspects the records or fires a kept callback through invokeCallback.
 */
#include "engine/platform/NativeBridge.h"

#include <type_traits>

namespace engine {

nlohmann::json nativeArgsToJson(const std::vector<NativeArg>& args) {
    nlohmann::json out = nlohmann::json::array();
    for (const NativeArg& a : args) {
        std::visit(
            [&out](const auto& v) {
                // The choice is made at compile time because a std::function has no JSON form; the
                // other alternatives convert directly.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, NativeCallback>)
                    out.push_back("<callback>");
                else
                    out.push_back(v);
            },
            a);
    }
    return out;
}

void ScriptedNativeBridge::setResult(const std::string& classDotMethod, nlohmann::json value) {
    // Scripting the same key again replaces the earlier answer, whether that was a result or a
    // failure.
    script_[classDotMethod] = NativeResult{true, std::move(value), {}};
}

void ScriptedNativeBridge::setFailure(const std::string& classDotMethod, std::string error) {
    script_[classDotMethod] = NativeResult{false, nullptr, std::move(error)};
}

NativeResult ScriptedNativeBridge::answer(const std::string& className, const std::string& method) const {
    auto it = script_.find(className + "." + method);
    return it == script_.end() ? NativeResult{true, nullptr, {}} : it->second;
}

NativeResult ScriptedNativeBridge::callStaticMethod(const std::string& className, const std::string& method,
                                                    const std::vector<NativeArg>& args, const std::string& signature) {
    Call c{className, method, nativeArgsToJson(args), signature, false, {}};
    // Slots line up with arguments, non-callbacks leaving theirs empty: for a text followed by a
    // callback, the callback is at argIndex 1.
    c.callbacks.resize(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        if (const auto* cb = std::get_if<NativeCallback>(&args[i])) c.callbacks[i] = *cb;
    calls_.push_back(std::move(c));
    return answer(className, method);
}

NativeResult ScriptedNativeBridge::callStaticMethodTable(const std::string& className, const std::string& method,
                                                         const nlohmann::json& table,
                                                         std::vector<NativeCallback> callbacks) {
    calls_.push_back(Call{className, method, table, {}, true, std::move(callbacks)});
    return answer(className, method);
}

// Returns copies, and positions in this list are not the callIndex of invokeCallback, which counts
// calls of all methods.
std::vector<ScriptedNativeBridge::Call> ScriptedNativeBridge::callsTo(const std::string& classDotMethod) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.className + "." + c.method == classDotMethod) out.push_back(c);
    return out;
}

bool ScriptedNativeBridge::invokeCallback(std::size_t callIndex, std::size_t argIndex, const std::string& text) {
    if (callIndex >= calls_.size() || argIndex >= calls_[callIndex].callbacks.size()) return false;
    // A copy: the callback may make new calls, which can move calls_.
    NativeCallback cb = calls_[callIndex].callbacks[argIndex];
    // An empty slot, such as that of a text argument, is refused here, as calling an empty
    // std::function would throw.
    if (!cb) return false;
    cb(text);
    return true;
}

}  // namespace engine
