/*
 * Runs a chat room: ChatRoomData::load reads and checks the data files, and ChatRoom keeps the
 * members, their guilds and the recent lines. A connection must join before receive acts on its
 * packets, and must sign in through auth before it can speak or be sent lines. say has
 * outgoingBody build a fresh body from the client's, and fanOut sends the result to everyone or to
 * one guild. The members hold bare pointers to their connections, so leave has to come before a
 * connection is destroyed.
 */
#include "tools/localserver/ChatRoom.h"

#include <fmt/format.h>

#include <ctime>
#include <stdexcept>

#include "tools/localserver/ChatServer.h"
#include "tools/localserver/Log.h"
#include "tools/localserver/ReplyBook.h"

namespace localserver {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The first four codes are the ones receive accepts; the others are only sent.
constexpr std::int32_t kAuth = 4;
constexpr std::int32_t kText = 16;
constexpr std::int32_t kGuild = 19;
constexpr std::int32_t kVoice = 25;
constexpr std::int32_t kAuthReply = 1005;
constexpr std::int32_t kChatLine = 1022;
constexpr std::int32_t kColouredLine = 1023;
constexpr std::int32_t kBroadcast = 1024;
constexpr std::int32_t kVoiceLine = 1025;

long long now() { return static_cast<long long>(std::time(nullptr)); }

// A data file's JSON, or null when the file is missing.
json loadFile(const fs::path& path) {
    auto text = readFile(path);
    if (!text) return nullptr;
    // The false turns parse exceptions off, so bad JSON comes back as a discarded value and can be
    // reported with the file's path.
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded()) throw std::runtime_error(fmt::format("{}: not JSON", path.string()));
    return value;
}

void check(bool ok, const fs::path& path, const std::string& what) {
    if (!ok) throw std::runtime_error(fmt::format("{}: {}", path.string(), what));
}

bool isInt32(const json& v) {
    return v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX;
}

// A missing key gives the fallback, but a key that is present with a wrong type or range throws,
// so a slip in a data file is not hidden behind a default.
std::int32_t int32Field(const json& object, const char* key, const fs::path& path, std::int32_t fallback = 0) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    check(isInt32(*it), path, fmt::format("{} must be a 32-bit whole number", key));
    return it->get<std::int32_t>();
}

std::string textField(const json& object, const char* key, const fs::path& path) {
    auto it = object.find(key);
    check(it != object.end() && it->is_string(), path, fmt::format("{} must be a text", key));
    return it->get<std::string>();
}

// A whole number the client put in a body; anything else counts as 0.
std::int32_t bodyNumber(const json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && isInt32(*it) ? it->get<std::int32_t>() : 0;
}

// The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default handler
// would throw.
std::string bodyText(const json& body) { return body.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// A missing file leaves its part of the data at the defaults, while a file of the wrong shape
// throws an error that names it.
ChatRoomData ChatRoomData::load(const fs::path& chatDir) {
    ChatRoomData d;
    // Runs read on a file that is there.
    auto section = [&chatDir](const char* name, const auto& read) {
        const fs::path path = chatDir / name;
        // A file that holds just null is treated like a missing one.
        if (const json value = loadFile(path); !value.is_null()) read(value, path);
    };
    section("server.json", [&d](const json& server, const fs::path& path) {
        check(server.is_object(), path, "not an object");
        // Without the key the constant stays unset, and auth then accepts whatever the client
        // sends.
        if (server.contains("protocolConstant")) d.protocolConstant = int32Field(server, "protocolConstant", path);
        if (auto it = server.find("announceSeconds"); it != server.end()) {
            check(it->is_number() && it->get<double>() >= 0, path, "announceSeconds must be a number of seconds");
            d.announceSeconds = it->get<double>();
        }
        const std::int32_t lines = int32Field(server, "historyLines", path, 6);
        const std::int32_t limit = int32Field(server, "queueLimitBytes", path, 1 << 20);
        check(lines >= 0, path, "historyLines must not be negative");
        check(limit > 0, path, "queueLimitBytes must be above 0");
        // The casts rely on the checks above: a negative number turned into size_t would become a
        // huge limit.
        d.historyLines = static_cast<std::size_t>(lines);
        d.queueLimitBytes = static_cast<std::size_t>(limit);
    });
    section("players.json", [&d](const json& players, const fs::path& path) {
        check(players.is_object(), path, "not an object of players by uid");
        for (const auto& [uid, p] : players.items()) {
            check(p.is_object(), path, uid + " is not a player");
            std::size_t end = 0;
            long long id = 0;
            try {
                id = std::stoll(uid, &end);
            } catch (const std::exception&) {
            }
            // stoll stops at the first character it cannot use, so "12ab" gives 12 with end at 2
            // of 4 and is refused. After an exception id is still 0 and fails here as well.
            check(end == uid.size() && id > 0 && id <= INT32_MAX, path, uid + " is not a uid");
            d.players[static_cast<std::int32_t>(id)] =
                ChatPlayer{textField(p, "name", path), int32Field(p, "sex", path), int32Field(p, "guild", path)};
        }
    });
    section("broadcasts.json", [&d](const json& list, const fs::path& path) {
        check(list.is_array(), path, "not a list");
        for (const auto& a : list) {
            check(a.is_object(), path, "an announcement is not an object");
            // The presence of "broadcast" picks the packet code, which later decides in announce
            // whether the uid, colour and name are sent.
            if (a.contains("broadcast")) {
                d.announcements.push_back(ChatAnnouncement{kBroadcast, textField(a, "broadcast", path), 0, 0, ""});
            } else {
                d.announcements.push_back(ChatAnnouncement{kColouredLine, textField(a, "text", path),
                                                           int32Field(a, "uid", path), int32Field(a, "colour", path),
                                                           textField(a, "name", path)});
            }
        }
    });
    section("history.json", [&d](const json& list, const fs::path& path) {
        check(list.is_array(), path, "not a list");
        // Read once, so all lines count back from the same moment: an "ago" of 60 is stamped a
        // minute before loading, and a missing one is stamped with the loading time itself.
        const long long start = now();
        for (const auto& h : list) {
            check(h.is_object(), path, "a line is not an object");
            ChatHistoryLine line;
            line.uid = int32Field(h, "uid", path);
            line.cid = int32Field(h, "cid", path);
            // Builds {"content":[{"msg":text}]}, the same shape outgoingBody gives a live line, so
            // linePayload can treat both alike.
            line.body = {{"content", json::array({{{"msg", textField(h, "text", path)}}})}};
            if (line.cid != 0) line.body["cid"] = line.cid;
            line.ts = start - int32Field(h, "ago", path);
            d.history.push_back(std::move(line));
        }
    });
    return d;
}

// The oldest lines fall off the front, so the file should list them oldest first: of eight lines
// with a limit of six, the third to the eighth remain. A limit of 0 keeps none.
ChatRoom::ChatRoom(ChatRoomData data) : data_(std::move(data)) {
    for (const auto& line : data_.history) {
        history_.push_back(line);
        if (history_.size() > data_.historyLines) history_.pop_front();
    }
}

// A uid that is not in the data still gets a usable player, for example "Player 7" with sex and
// guild 0, so unknown clients can sign in and talk.
ChatPlayer ChatRoom::playerOf(std::int32_t uid) const {
    auto it = data_.players.find(uid);
    return it != data_.players.end() ? it->second : ChatPlayer{fmt::format("Player {}", uid), 0, 0};
}

// A new member starts signed out, so fanOut passes it over until auth succeeds.
void ChatRoom::join(ChatConnection& connection) { members_[connection.id()] = Member{&connection, false, 0, 0, {}}; }

void ChatRoom::leave(ChatConnection& connection) { members_.erase(connection.id()); }

// Drops a packet that is unknown, sent too early, sent under another uid or too short, with a log
// line, and keeps the connection open. The short ones surface as MalformedPacket from the field
// reads, so the handlers called here must read their fields before they change any state.
void ChatRoom::receive(ChatConnection& connection, const ChatPacket& packet) {
    auto it = members_.find(connection.id());
    if (it == members_.end()) return;
    Member& m = it->second;
    PacketFields f(packet);
    try {
        // auth comes before the uid test because it is the packet that sets the member's uid.
        if (packet.code == kAuth) return auth(m, f);
        if (packet.code != kText && packet.code != kGuild && packet.code != kVoice) {
            logLine(
                fmt::format("chat #{}: packet {} is not one a client sends; dropped", connection.id(), packet.code));
            return;
        }
        // The sender's uid binds the packet to the connection's player.
        const std::int32_t uid = f.readInt();
        if (!m.signedIn) {
            logLine(fmt::format("chat #{}: packet {} before auth; dropped", connection.id(), packet.code));
            return;
        }
        if (uid != m.uid) {
            logLine(fmt::format("chat #{}: packet {} carries uid {}, not the connection's {}; dropped", connection.id(),
                                packet.code, uid, m.uid));
            return;
        }
        if (packet.code == kGuild) return changeGuild(m, f);
        say(m, packet.code, f);
    } catch (const MalformedPacket&) {
        logLine(fmt::format("chat #{}: packet {} is malformed; dropped", connection.id(), packet.code));
    }
}

// All three fields are read first, so a truncated packet throws before the member is touched and
// the client may try again.
void ChatRoom::auth(Member& m, PacketFields& f) {
    const std::int32_t uid = f.readInt();
    const std::int32_t constant = f.readInt();
    const std::int32_t guildSince = f.readInt();
    const int id = m.connection->id();
    if (m.signedIn) {
        logLine(fmt::format("chat #{}: a second auth; dropped", id));
        return;
    }
    if (data_.protocolConstant && constant != *data_.protocolConstant) {
        logLine(fmt::format("chat #{}: auth with a wrong protocol constant; closing", id));
        m.connection->close();
        return;
    }
    m.signedIn = true;
    m.uid = uid;
    m.player = playerOf(uid);
    // A guild set by changeGuild outlasts the connection that set it and wins over the one in
    // players.json when the same uid signs in again.
    auto g = guilds_.find(uid);
    m.guild = g != guilds_.end() ? g->second : m.player.guild;
    logLine(fmt::format("chat #{}: uid {} signed in, guild {}", id, uid, m.guild));
    m.connection->send(PacketWriter(kAuthReply).writeInt(1).writeInt(0).writeInt(m.guild).payload());
    // Recent world lines, and the guild's lines since the client last had one.
    for (const auto& line : history_)
        if (line.cid == 0 || (line.cid == m.guild && line.ts > guildSince)) m.connection->send(linePayload(line, true));
}

void ChatRoom::changeGuild(Member& m, PacketFields& f) {
    // A missing field throws before the assignment, leaving both the member and guilds_ with the
    // old guild.
    m.guild = f.readInt();
    guilds_[m.uid] = m.guild;
    logLine(fmt::format("chat #{}: uid {} is now in guild {}", m.connection->id(), m.uid, m.guild));
}

// Builds the body from known keys only, so anything else a client adds is not passed on to others.
// Returns nothing, after logging the reason, when the packet should be dropped.
std::optional<json> ChatRoom::outgoingBody(Member& m, std::int32_t code, const std::string& text) {
    const int id = m.connection->id();
    auto drop = [&](const std::string& why) {
        logLine(fmt::format("chat #{}: packet {}: {}; dropped", id, code, why));
        return std::nullopt;
    };
    const json in = json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) return drop("the body is not a JSON object");
    json out = json::object();
    if (code == kText) {
        json content = json::array();
        if (auto it = in.find("content"); it != in.end() && it->is_array())
            for (const auto& run : *it)
                if (run.is_object() && run.contains("msg") && run["msg"].is_string())
                    content.push_back({{"msg", run["msg"]}});
        if (content.empty()) return drop("no text");
        out["content"] = std::move(content);
    } else {
        auto url = in.find("url");
        auto time = in.find("time");
        const bool hasUrl = url != in.end() && url->is_string();
        const bool hasTime = time != in.end() && isInt32(*time);
        // Either field alone is enough; one of the wrong type counts as absent.
        if (!hasUrl && !hasTime) return drop("neither url nor time");
        if (hasUrl) out["url"] = *url;
        if (hasTime) out["time"] = *time;
    }
    // bodyNumber gives 0 for a missing or unusable number, so such a key is left out instead of
    // being sent as 0.
    if (std::int32_t chid = bodyNumber(in, "chid")) out["chid"] = chid;
    if (std::int32_t cid = bodyNumber(in, "cid")) {
        // Players may write only to the guild they are in now; without this test a client could
        // name another guild's cid and fanOut would deliver the line there.
        if (cid != m.guild) return drop(fmt::format("a line for guild {} from a player in guild {}", cid, m.guild));
        out["cid"] = cid;
    }
    return out;
}

void ChatRoom::say(Member& m, std::int32_t code, PacketFields& f) {
    const std::string text = f.readString();
    auto body = outgoingBody(m, code, text);
    if (!body) return;
    // Taken from the checked body, and before that body is moved into the history line. A result
    // of 0 means the line is for everyone.
    const std::int32_t cid = bodyNumber(*body, "cid");
    // Voice lines go to those signed in now and are not added to the history, so later arrivals do
    // not get them. Their fields also run in another order than a text line's, with sex ahead of
    // the name.
    if (code == kVoice) {
        fanOut(cid, PacketWriter(kVoiceLine)
                        .writeInt(m.uid)
                        .writeInt(m.player.sex)
                        .writeString(m.player.name)
                        .writeString(bodyText(*body))
                        .payload());
        return;
    }
    ChatHistoryLine line{m.uid, cid, std::move(*body), now()};
    // The payload is built before the line is moved into the history. The sender is a signed-in
    // member too and gets its own line back this way.
    fanOut(cid, linePayload(line, false));
    history_.push_back(std::move(line));
    // World and guild lines share this one limit, so a busy guild can push world lines out.
    if (history_.size() > data_.historyLines) history_.pop_front();
}

// The name and sex are looked up by uid at each call, since a history line stores only the uid.
// The time is added to a copy of the body, for replayed lines; live ones go out without it.
std::vector<std::uint8_t> ChatRoom::linePayload(const ChatHistoryLine& line, bool withTs) const {
    json body = line.body;
    if (withTs) body["ts"] = line.ts;
    const ChatPlayer sender = playerOf(line.uid);
    return PacketWriter(kChatLine)
        .writeInt(line.uid)
        .writeString(sender.name)
        .writeString(bodyText(body))
        .writeInt(sender.sex)
        .payload();
}

// Guild membership is read at the moment of sending, so a change of guild takes effect from the
// next line on.
void ChatRoom::fanOut(std::int32_t cid, const std::vector<std::uint8_t>& payload) {
    for (const auto& [id, to] : members_)
        if (to.signedIn && (cid == 0 || to.guild == cid)) to.connection->send(payload);
}

void ChatRoom::announce() {
    // Also keeps the remainder below from dividing by zero.
    if (data_.announcements.empty()) return;
    // The counter keeps rising and the remainder wraps it: three announcements go out as 0, 1, 2,
    // 0 and so on.
    const ChatAnnouncement& a = data_.announcements[nextAnnouncement_++ % data_.announcements.size()];
    PacketWriter w(a.code);
    // A coloured line has four fields ahead of its text, while a broadcast is the text alone.
    if (a.code == kColouredLine) w.writeInt(a.uid).writeInt(a.colour).writeInt(0).writeString(a.name);
    w.writeString(a.text);
    // Announcements go to every signed-in member and are not kept in the history.
    fanOut(0, w.payload());
}

}  // namespace localserver
