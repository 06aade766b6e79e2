/*
 * Turns a URL-encoded request body into a checked game command and produces the forms of it that
 * go to logs. Decoding splits the body into fields, checks their names and order against one fixed
 * table, then checks each value's own rules, and stops at the first failure with a short reason. A
 * separate lenient scan finds just the function name, so a body that fails decoding can still be
 * named in a log line.
 */
#include "tools/localserver/GameCommand.h"

#include <array>
#include <charconv>

namespace localserver {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// No command nests its parameters this deep. A deeper param is refused while
// parsing: copying, converting or writing out such a value recurses once per
// level and would exhaust the stack of the serving thread.
constexpr int kMaxParamDepth = 256;

// The positions matter beyond the order check: decodeGameCommand reads its values by these
// numbers, from 0 for cmd to 6 for param, so a change here must be matched there.
constexpr std::array<std::string_view, 7> kFieldOrder = {"cmd", "ver", "func", "uid", "uidkey", "platform", "param"};

int fieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < kFieldOrder.size(); ++i) {
        if (kFieldOrder[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text. "%4" has size 2 and is refused, since 0 + 2 >=
            // 2; "%41" passes and gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::vector<FormField>> parseForm(std::string_view body, std::string& error) {
    if (body.empty()) {
        error = "empty body";
        return std::nullopt;
    }
    std::vector<FormField> fields;
    std::size_t start = 0;
    // The <= lets a trailing '&' start one more, empty pair, which is then refused. After a normal
    // last pair, start is size + 1 and the loop ends.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        std::size_t eq = pair.find('=');
        if (pair.empty() || eq == std::string_view::npos || eq == 0) {
            error = "not a form";
            return std::nullopt;
        }
        // Decoded only after splitting, so an escaped '&' or '=' in a value stays data. Only the
        // first '=' separates, and later ones belong to the value.
        auto name = percentDecode(pair.substr(0, eq));
        auto value = percentDecode(pair.substr(eq + 1));
        if (!name || !value) {
            error = "broken percent-encoding";
            return std::nullopt;
        }
        fields.push_back({std::move(*name), std::move(*value)});
        start = end + 1;
    }
    return fields;
}

bool isValidFuncName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<GameCommand> decodeGameCommand(std::string_view body, std::string& error) {
    auto fields = parseForm(body, error);
    if (!fields) return std::nullopt;

    // Points into fields, which must therefore stay alive and unchanged until the command is
    // filled.
    std::array<const std::string*, kFieldOrder.size()> values{};
    int last = -1;
    for (const FormField& field : *fields) {
        int index = fieldIndex(field.name);
        if (index < 0) {
            error = "unknown field";
            return std::nullopt;
        }
        // Strictly rising indexes rule out repeats and wrong order in one test: cmd, func, ver
        // gives 0, 2, 1 and fails at ver, as 1 <= 2.
        if (index <= last) {
            error = "fields repeated or out of order";
            return std::nullopt;
        }
        last = index;
        values[static_cast<std::size_t>(index)] = &field.value;
    }
    auto has = [&](std::size_t i) { return values[i] != nullptr; };

    if (!has(0)) {
        error = "missing cmd";
        return std::nullopt;
    }
    const std::string& cmd = *values[0];
    if (cmd != "c" && cmd != "g") {
        error = "cmd is neither c nor g";
        return std::nullopt;
    }
    if (!has(2)) {
        error = "missing func";
        return std::nullopt;
    }
    if (!isValidFuncName(*values[2])) {
        error = "bad func name";
        return std::nullopt;
    }
    if (!has(1) || !has(5) || !has(6)) {
        error = "missing ver, platform or param";
        return std::nullopt;
    }
    bool signedIn = cmd == "c";
    // Both must be present for "c" and both absent for "g", so a lone uid or uidkey fails either
    // way.
    if (signedIn != has(3) || signedIn != has(4)) {
        error = signedIn ? "cmd=c needs uid and uidkey" : "cmd=g takes no uid or uidkey";
        return std::nullopt;
    }

    GameCommand command;
    command.cmd = cmd;
    command.ver = *values[1];
    command.func = *values[2];
    command.platform = *values[5];
    if (signedIn) {
        const std::string& uid = *values[3];
        long long number = 0;
        auto [end, ec] = std::from_chars(uid.data(), uid.data() + uid.size(), number);
        // The end check refuses trailing characters such as "12a", and ec reports numbers too
        // large for long long. A leading minus is accepted, a leading plus is not.
        if (uid.empty() || ec != std::errc() || end != uid.data() + uid.size()) {
            error = "uid is not a decimal integer";
            return std::nullopt;
        }
        command.uid = number;
        command.uidkey = *values[4];
    }
    bool tooDeep = false;
    // Once the limit is passed the flag stays set and every later value is dropped, so no deep
    // tree is built.
    nlohmann::json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxParamDepth) tooDeep = true;
        return !tooDeep;
    };
    command.param = nlohmann::json::parse(*values[6], limit, false);
    // Tested before is_discarded(), because dropped values also leave the result discarded and the
    // reason would wrongly be "param is not JSON".
    if (tooDeep) {
        error = "param nested too deeply";
        return std::nullopt;
    }
    if (command.param.is_discarded()) {
        error = "param is not JSON";
        return std::nullopt;
    }
    return command;
}

std::string peekFunc(std::string_view body) {
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        // Compares the raw text, so a field name written with escapes is not found. The first
        // match decides: "cmd=g&func=abc" gives "abc", and an empty value gives "?".
        if (pair.substr(0, 5) == "func=") {
            auto value = percentDecode(pair.substr(5));
            return value && isValidFuncName(*value) ? *value : "?";
        }
        start = end + 1;
    }
    return "-";
}

nlohmann::ordered_json toLogRecord(const GameCommand& command) {
    nlohmann::ordered_json record = {{"cmd", command.cmd}, {"ver", command.ver}, {"func", command.func}};
    if (command.uid) record["uid"] = *command.uid;
    record["platform"] = command.platform;
    // A copy, so masking it leaves the command itself with the real value.
    nlohmann::ordered_json param = command.param;
    // loginAccount carries [channel, account, password].
    if (command.func == "loginAccount" && param.is_array() && param.size() > 2) param[2] = "***";
    record["param"] = std::move(param);
    return record;
}

}  // namespace localserver
