/*
 * Captures the call stack as readable text and stores it in each ScriptError as it is constructed.
 */
#include "src/ScriptError.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace game {

namespace {
std::string demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. A name it
    // cannot decode is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}
}  // namespace

std::string currentStackTrace(int skipFrames) {
    void* frames[48];
    // At most 48 frames are kept; a deeper stack loses its outermost callers.
    int n = backtrace(frames, 48);
    std::string out = "stack traceback:";
    // Skip this function itself and what the caller asks.
    for (int i = 1 + skipFrames; i < n; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) && info.dli_sname) {
            out += fmt::format(
                "\n\t{} +{:#x}", demangle(info.dli_sname),
                reinterpret_cast<std::uintptr_t>(frames[i]) - reinterpret_cast<std::uintptr_t>(info.dli_saddr));
        } else {
            out += fmt::format("\n\t{}", frames[i]);
        }
    }
    return out;
}

// The 1 skips this constructor's own frame, so the trace starts at index 2, the code that created
// the error.
ScriptError::ScriptError(const std::string& message) : std::runtime_error(message), trace_(currentStackTrace(1)) {}

}  // namespace game
