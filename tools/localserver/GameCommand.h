#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

// Percent-decodes one form value ('+' is a space). Nullopt on a broken escape.
std::optional<std::string> percentDecode(std::string_view text);

struct FormField {
    std::string name;
    std::string value;
};

// Splits a URL-encoded form into decoded name/value pairs, in body order.
// Nullopt (with a reason in `error`) when the body is not such a form.
std::optional<std::vector<FormField>> parseForm(std::string_view body, std::string& error);

// Server function names become file names: letters, digits and '_' only.
bool isValidFuncName(std::string_view name);

// One decoded game command. uid and uidkey are absent in the pre-login form.
struct GameCommand {
    std::string cmd;
    std::string ver;
    std::string func;
    std::optional<long long> uid;
    std::optional<std::string> uidkey;  // kept in memory only, never written out
    std::string platform;
    nlohmann::json param;
};

// Decodes the command form "cmd=c&ver=..&func=..&uid=..&uidkey=..&platform=..&param=.."
// (pre-login "cmd=g&ver=..&func=..&platform=..&param=.."). Every field must be
// present once and in that order, and param must be JSON; otherwise nullopt
// and a short reason that quotes nothing from the body.
std::optional<GameCommand> decodeGameCommand(std::string_view body, std::string& error);

// The func field of a body for log lines, without decoding anything else:
// "-" when absent, "?" when not a valid name.
std::string peekFunc(std::string_view body);

// The record written to the request log: every field except uidkey, with the
// password of loginAccount masked.
nlohmann::ordered_json toLogRecord(const GameCommand& command);

}  // namespace localserver
