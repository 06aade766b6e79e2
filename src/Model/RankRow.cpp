/*
 * Holds the fixed table of leaderboards, reads the rows a board sends and words the value shown
 * for a leader. One row type serves all boards, so the board kind, not the row, decides which
 * number is displayed.
 */
#include "src/Model/RankRow.h"

#include "src/Json.h"

namespace game {

namespace {

// Entries must stay in order of kind without gaps, because rankBoard takes entry kind - 1 and does
// not compare the stored kind: kind 6 reads the sixth entry, the guild board.
constexpr RankBoard kBoards[kRankBoards] = {
    {1, "TopZhanLi", "Highest Power:", {255, 51, 255}, "Power", "Top 20 Players by Power"},
    {2, "TopZhanShi", "Best Warrior:", {255, 0, 0}, "Warrior", "Top 20 Warriors on the Server"},
    {3, "TopLieRen", "Best Hunter:", {0, 255, 0}, "Hunter", "Top 20 Hunters on the Server"},
    {4, "TopFaShi", "Best Mage:", {0, 255, 255}, "Mage", "Top 20 Mages on the Server"},
    {5, "getPvprank", "King of Arena:", {255, 204, 0}, "Arena", "Top 20 Players in Arena"},
    {6, "TopClub", "Best Guild:", {255, 225, 144}, "Guild", "Top 20 Guilds on the Server"},
    {7, "TopUlv", "Most Exp:", {255, 225, 144}, "EXP", "Top 20 Players by Exp"},
};

std::string presentText(const json& v) { return absent(v) ? "" : jstr(v); }

}  // namespace

RankRowRecord RankRowRecord::from(const json& v) {
    RankRowRecord r;
    r.uid = jint(field(v, "uid"));
    r.uname = jstr(field(v, "uname"));
    r.ulv = jint(field(v, "ulv"));
    r.ujob = jint(field(v, "ujob"));
    r.sex = jint(field(v, "sex"));
    r.senior = jint(field(v, "senior"));
    r.cname = presentText(field(v, "cname"));
    r.zhanli = jnum(field(v, "zhanli"));
    r.sig = presentText(field(v, "sig"));
    r.index = jint(field(v, "index"));
    r.exp = jnum(field(v, "exp"));
    r.cid = jstr(field(v, "cid"));
    r.clv = jnum(field(v, "clv"));
    return r;
}

std::vector<RankRowRecord> RankRowRecord::listFrom(const json& list) { return recordsFrom<RankRowRecord>(list); }

// The pointer refers to the static table, so it stays valid for the whole run and must not be
// freed.
const RankBoard* rankBoard(int kind) { return kind >= 1 && kind <= kRankBoards ? &kBoards[kind - 1] : nullptr; }

// Kinds other than the guild and experience boards, including the arena and unknown kinds, fall
// through to the power line.
std::string rankValueLine(int kind, const RankRowRecord& row) {
    if (kind == kGuildBoard) return "Guild Level: " + numText(row.clv);
    if (kind == kExpBoard) return "Exp: " + numText(row.exp);
    return "Power: " + numText(row.zhanli);
}

}  // namespace game
