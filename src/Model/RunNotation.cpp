#include "src/Model/RunNotation.h"

#include <cctype>
#include <charconv>

namespace game {

namespace {

// A notice is short; this bounds the work on a hostile text.
constexpr std::size_t kMaxRuns = 1000;

class Reader {
public:
    explicit Reader(std::string_view t) : t_(t) {}

    void blanks() {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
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
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool atEnd() {
        blanks();
        return i_ == t_.size();
    }
    std::optional<std::string> string() {
        if (!eat('"')) return std::nullopt;
        std::string out;
        while (i_ < t_.size()) {
            char c = t_[i_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= t_.size()) return std::nullopt;
            char e = t_[i_++];
            if (e == 'n')
                out += '\n';
            else if (e == '"' || e == '\\')
                out += e;
            else
                return std::nullopt;
        }
        return std::nullopt;
    }
    // A whole number within [lo, hi].
    std::optional<int> number(int lo, int hi) {
        blanks();
        int v = 0;
        auto [end, ec] = std::from_chars(t_.data() + i_, t_.data() + t_.size(), v);
        if (ec != std::errc() || v < lo || v > hi) return std::nullopt;
        i_ = static_cast<std::size_t>(end - t_.data());
        return v;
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
    if (r.eat(',')) {
        auto size = r.number(1, 200);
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
