/*
 * Reads the command line in one pass from left to right, and supplies the help text and the
 * default data directory. The pass stops at the first wrong argument with a message in error,
 * while values read before it stay in options, so a caller must look at error before using them. A
 * request for help is only recorded; showing usage() is up to the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

// True only when the whole string is a number that fits an int: "640a" stops at the 'a' and fails,
// as do an empty string and a leading '+' or blank. A minus sign is accepted, so callers check the
// range.
bool parseInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool isWebAddress(const std::string& url) {
    return (url.rfind("http://", 0) == 0 && url.size() > 7) || (url.rfind("https://", 0) == 0 && url.size() > 8);
}

}  // namespace

// The defaults named here are plain text: keep them in step with Options and defaultWritableDir().
std::string usage() {
    return "usage: idleclient [options]\n"
           "  --server-config URL  server-configuration endpoint (e.g. http://127.0.0.1:8000/config)\n"
           "  --settings FILE      settings file (default: $IDLE_SETTINGS, else settings.json)\n"
           "  --window WxH         window size in points (default 640x960)\n"
           "  --headless           no window, no sound\n"
           "  --seconds N          end after N seconds\n"
           "  --screenshot FILE    write a PNG of the screen when the run ends\n"
           "  --writable DIR       writable directory (default ~/.local/share/idleclient)\n"
           "  --trace-startup      log the moments of the first frame and of the login screen\n"
           "  --drive FILE         run a script of player actions, then end (one a line: tap NAME,\n"
           "                       type TEXT, key back, wait SECONDS, expect NAME, shot FILE,\n"
           "                       text NAME, # comment); status 0 when every line ran, 3 when one\n"
           "                       failed, 2 for a bad script\n"
           "  --voice-wav FILE     the voice service records this 16-bit WAV file instead of the\n"
           "                       microphone; voice chat is off on the desktop's \"local\" channel,\n"
           "                       so this serves only a channel with voice chat\n";
}

// A variable that is unset, empty or a relative path is passed over for the next choice, so the
// result does not hang on the current directory through either variable. The directory is not
// created here.
std::filesystem::path defaultWritableDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "idleclient";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".local" / "share" / "idleclient";
    return std::filesystem::temp_directory_path() / "idleclient";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    Options& o = out.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own step then goes past it. The next argument is
        // taken whatever it looks like, even with leading dashes. On false the error is already
        // set and the caller only has to break.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a later wrong argument can set error as well as help.
            out.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--trace-startup") {
            o.traceStartup = true;
        } else if (a == "--server-config") {
            if (!value(v)) break;
            if (!isWebAddress(v)) {
                out.error = "--server-config needs an http or https address";
                break;
            }
            o.serverConfig = v;
        } else if (a == "--settings") {
            if (!value(v)) break;
            o.settings = v;
        } else if (a == "--window") {
            if (!value(v)) break;
            auto x = v.find('x');
            int w = 0, h = 0;
            // "800x600" splits at the first 'x' into 800 and 600; "800x600x2" fails because
            // "600x2" is no whole number. Both go to locals first, so a bad value leaves the
            // default size untouched.
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                out.error = "--window needs WIDTHxHEIGHT, each 64 to 8192";
                break;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--seconds") {
            if (!value(v)) break;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // Zero is refused because a stored 0 means no time limit. The test on end turns away
            // trailing text such as "10s", and isfinite turns away "inf" and "nan".
            if (v.empty() || *end != '\0' || !std::isfinite(s) || s <= 0) {
                out.error = "--seconds needs a positive number";
                break;
            }
            o.seconds = s;
        } else if (a == "--screenshot") {
            if (!value(v)) break;
            o.screenshot = v;
        } else if (a == "--writable") {
            if (!value(v)) break;
            o.writable = v;
        } else if (a == "--drive") {
            if (!value(v)) break;
            o.drive = v;
        } else if (a == "--voice-wav") {
            if (!value(v)) break;
            o.voiceWav = v;
        } else {
            // Bare words end up here too, as there are no positional arguments.
            out.error = "unknown option " + a;
            break;
        }
    }
    return out;
}

}  // namespace app
