/*
 * Answers bridge calls that name a class and a method, arriving either with positional arguments
 * or with a JSON table. Both entry points compare the names, pull out the address where one is
 * needed, and end in the same two helpers, clipText and open. These reach the system through the
 * functions in hooks_, which the constructor fills with the SDL versions where the caller gave
 * none. A pair of names that an entry point does not know gives a failed result with a message.
 */
#include "engine/sdl/DesktopNativeBridge.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string sdlClipboard() {
    // Without a video system there is no clipboard: an empty text, as a phone
    // with nothing copied would answer.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    // Building a std::string from a null pointer is undefined, hence the check. The text is copied
    // because SDL's buffer has to go back through SDL_free.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool sdlOpenUrl(const std::string& url) {
    // SDL starts the desktop's opener (xdg-open and the like) directly, with the
    // address as one argument: no shell ever sees it.
    if (SDL_OpenURL(url.c_str()) != 0) {
        logLine(fmt::format("openUrl: the system could not open the address ({})", SDL_GetError()));
        return false;
    }
    return true;
}

NativeResult unavailable(const std::string& className, const std::string& method) {
    return NativeResult{false, nullptr, fmt::format("{}.{}: not available on this system", className, method)};
}

}  // namespace

DesktopNativeBridge::DesktopNativeBridge() : DesktopNativeBridge(Hooks{}) {}

DesktopNativeBridge::DesktopNativeBridge(Hooks hooks) : hooks_(std::move(hooks)) {
    // Each hook is filled in separately, so a caller may replace just one. Afterwards both can be
    // called, which clipText and open rely on without checking.
    if (!hooks_.getClipboard) hooks_.getClipboard = sdlClipboard;
    if (!hooks_.openUrl) hooks_.openUrl = sdlOpenUrl;
}

TargetPlatform DesktopNativeBridge::targetPlatform() const {
#if defined(_WIN32)
    return TargetPlatform::Windows;
#elif defined(__APPLE__)
    return TargetPlatform::Mac;
#elif defined(__linux__)
    return TargetPlatform::Linux;
#else
    return TargetPlatform::Other;
#endif
}

bool DesktopNativeBridge::isWebAddress(const std::string& url) {
    auto startsWithNoCase = [&url](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    std::size_t rest = startsWithNoCase("https://") ? 8 : startsWithNoCase("http://") ? 7 : 0;
    if (rest == 0 || url.size() <= rest) return false;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

NativeResult DesktopNativeBridge::clipText() { return NativeResult{true, hooks_.getClipboard(), {}}; }

NativeResult DesktopNativeBridge::open(const std::string& url) {
    // Both call forms come through here, so no address reaches the hook without this check.
    if (!isWebAddress(url)) {
        logLine("openUrl refused: not an http or https address");
        return NativeResult{false, nullptr, "openUrl: not an http or https address"};
    }
    if (!hooks_.openUrl(url)) return NativeResult{false, nullptr, "openUrl: the system could not open the address"};
    return NativeResult{true, nullptr, {}};
}

NativeResult DesktopNativeBridge::callStaticMethod(const std::string& className, const std::string& method,
                                                   const std::vector<NativeArg>& args, const std::string& signature) {
    if (className == "AppUtils" && method == "getClipText") return clipText();
    if (className == "AppUtils" && method == "openUrl") {
        // get_if gives null when the argument holds another type, so a missing and a non-text
        // argument end in the same error.
        const std::string* url = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        if (!url) return NativeResult{false, nullptr, "openUrl: the first argument must be a text"};
        return open(*url);
    }
    return unavailable(className, method);
}

NativeResult DesktopNativeBridge::callStaticMethodTable(const std::string& className, const std::string& method,
                                                        const nlohmann::json& table,
                                                        std::vector<NativeCallback> callbacks) {
    if (className == "MyPlatform" && method == "getClipText") return clipText();
    if (className == "MyPlatformBase" && method == "openUrl") {
        // A table that is not an object is handled like one without a url. The type is checked
        // before get, which would throw on anything but a string.
        auto it = table.is_object() ? table.find("url") : table.end();
        if (it == table.end() || !it->is_string())
            return NativeResult{false, nullptr, "openUrl: the table needs a text url"};
        return open(it->get<std::string>());
    }
    return unavailable(className, method);
}

}  // namespace engine
