/*
 * Parses the run notation by hand in one pass from left to right. A Reader keeps the position in
 * the text, run() takes one RTE(...) from it and parseRunNotation handles the braces and commas
 * around the runs. The first mismatch ends the parse with nullopt, so a caller gets the whole list
 * or nothing, not the runs read so far.
 */
#include "src/Model/RunNotation.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// A list is short; this bounds the work on a hostile text.
constexpr std::size_t kMaxRuns = 1000;
constexpr int kMaxSize = 200;

// A cursor over text it does not own; the viewed characters must outlive it. Each reading method
// skips blanks first, so blanks are allowed between all tokens.
class Reader {
public:
    explicit Reader(std::string_view t) : t_(t) {}

    void blanks() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
    }
    // A mismatch leaves the character in place, which lets callers use this to test for optional
    // parts.
    bool eat(char c) {
        blanks();
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        blanks();
        // substr shortens the piece at the end of the text, so a cut-off word compares unequal
        // instead of reading past the end.
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool atEnd() {
        blanks();
        return i_ == t_.size();
    }
    // A JSON string: the token runs to the first quote no backslash escapes,
    // and the JSON reader checks its escapes, control characters and UTF-8.
    std::optional<std::string> string() {
        blanks();
        if (i_ >= t_.size() || t_[i_] != '"') return std::nullopt;
        std::size_t end = i_ + 1;
        while (end < t_.size() && t_[end] != '"') end += t_[end] == '\\' ? 2 : 1;
        // A backslash as the last character makes the step of two land beyond the end, hence >=
        // rather than ==.
        if (end >= t_.size()) return std::nullopt;
        // Exceptions are turned off: a bad token comes back as a discarded value, which fails the
        // is_string test below.
        const auto token = nlohmann::json::parse(t_.substr(i_, end + 1 - i_), nullptr, false);
        if (!token.is_string()) return std::nullopt;
        i_ = end + 1;
        return token.get<std::string>();
    }
    // A whole number of plain digits within [lo, hi].
    std::optional<int> number(int lo, int hi) {
        blanks();
        long v = 0;
        std::size_t digits = 0;
        while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') {
            v = v * 10 + (t_[i_++] - '0');
            // Tested after each digit, so a long row of digits stops before v can overflow. With
            // hi = 255, "256" fails at its third digit; leading zeros pass, so "007" reads as 7.
            if (v > hi) return std::nullopt;
            ++digits;
        }
        if (digits == 0 || v < lo) return std::nullopt;
        return static_cast<int>(v);
    }

private:
    std::string_view t_;
    std::size_t i_ = 0;
};

std::optional<RunSpec> run(Reader& r) {
    if (!r.word("RTE") || !r.eat('(')) return std::nullopt;
    RunSpec out;
    auto text = r.string();
    if (!text) return std::nullopt;
    out.text = std::move(*text);
    // The colour is nested inside the size because it can only follow one; parts left out keep the
    // defaults of RunSpec.
    if (r.eat(',')) {
        auto size = r.number(1, kMaxSize);
        if (!size) return std::nullopt;
        out.size = *size;
        if (r.eat(',')) {
            if (!r.eat('{')) return std::nullopt;
            unsigned char rgb[3];
            for (int k = 0; k < 3; ++k) {
                if (k > 0 && !r.eat(',')) return std::nullopt;
                auto c = r.number(0, 255);
                if (!c) return std::nullopt;
                rgb[k] = static_cast<unsigned char>(*c);
            }
            if (!r.eat('}')) return std::nullopt;
            out.color = {rgb[0], rgb[1], rgb[2]};
        }
    }
    if (!r.eat(')')) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<RunSpec>> parseRunNotation(std::string_view text) {
    Reader r(text);
    if (!r.eat('{')) return std::nullopt;
    std::vector<RunSpec> runs;
    if (!r.eat('}')) {
        // A comma commits the loop to another run, so a trailing comma, as in {RTE("a"),}, rejects
        // the text.
        do {
            if (runs.size() >= kMaxRuns) return std::nullopt;
            auto out = run(r);
            if (!out) return std::nullopt;
            runs.push_back(std::move(*out));
        } while (r.eat(','));
        if (!r.eat('}')) return std::nullopt;
    }
    if (!r.atEnd()) return std::nullopt;
    return runs;
}

}  // namespace game
