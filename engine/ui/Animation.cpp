/*
 * Reads sprite sheets in plist form and plays their frames as actions. PlistReader turns the XML
 * into a PValue tree, parseSpriteSheet maps that tree to SpriteFrame records, and SpriteFrameCache
 * keeps them by name. For playback, makeAnimate loads the sheet into the cache of the active
 * Assets and builds a list of frame names, and FrameAnimate hands these one at a time to its
 * ImageView target. The two halves are joined only by the names, so what frameName builds has to
 * match the keys in the sheet.
 */
#include "engine/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/ui/Assets.h"
#include "engine/ui/ImageView.h"

namespace engine::ui {
namespace {

// --- a small reader for the XML plist subset sheets use

struct PValue {
    enum class Kind { Dict, Array, String, Bool } kind = Kind::String;
    std::string text;
    bool flag = false;
    std::vector<std::string> keys;  // a dict: keys[i] names values[i]
    std::vector<PValue> values;     // also an array's items

    // Returns the first match, so a repeated key hides its later values. A value that is not a
    // dict has no keys and gives null, which lets callers ask without testing the kind. The
    // pointer is good only as long as this value is.
    const PValue* get(std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
};

// Gives up the whole parse from any depth; parseSpriteSheet turns it into nullopt.
struct BadPlist : std::runtime_error {
    BadPlist() : std::runtime_error("bad plist") {}
};

// Walks the text once from left to right. pos_ stands just behind the last tag or comment
// consumed, and the methods depend on being called in document order.
class PlistReader {
public:
    explicit PlistReader(std::string_view s) : s_(s) {}

    // Skips the opening plist tag, with or without attributes, and reads one value. Text after
    // that value is not looked at.
    PValue document() {
        std::string tag = nextTag();
        while (tag == "plist" || tag.starts_with("plist ")) tag = nextTag();
        return value(tag, 0);
    }

private:
    // The next element tag's text ("dict", "/dict", "true/"), skipping
    // declarations, comments and the text between tags.
    std::string nextTag() {
        for (;;) {
            std::size_t lt = s_.find('<', pos_);
            if (lt == std::string_view::npos) throw BadPlist();
            // Comments are handled before the search for '>', because they may contain that
            // character themselves.
            if (s_.substr(lt, 4) == "<!--") {
                std::size_t end = s_.find("-->", lt + 4);
                if (end == std::string_view::npos) throw BadPlist();
                pos_ = end + 3;
                continue;
            }
            std::size_t gt = s_.find('>', lt);
            if (gt == std::string_view::npos) throw BadPlist();
            pos_ = gt + 1;
            // gt lies behind lt, so lt + 1 is a valid index even for an empty tag.
            if (s_[lt + 1] == '?' || s_[lt + 1] == '!') continue;
            std::string tag(s_.substr(lt + 1, gt - lt - 1));
            while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.pop_back();
            return tag;
        }
    }

    // Text up to the closing tag, entities decoded.
    std::string textUntil(std::string_view name) {
        std::string close = "</" + std::string(name) + ">";
        std::size_t end = s_.find(close, pos_);
        if (end == std::string_view::npos) throw BadPlist();
        std::string_view raw = s_.substr(pos_, end - pos_);
        pos_ = end + close.size();
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool done = false;
            // Each entity is decoded once and its result is not scanned again: "&amp;lt;" becomes
            // "&lt;" and not "<".
            for (auto [e, c] : kEntities)
                if (raw.substr(i, e.size()) == e) {
                    out += c;
                    i += e.size() - 1;
                    done = true;
                    break;
                }
            // An unknown entity is no error. Its '&' is kept and the loop copies the rest as plain
            // text.
            if (!done) out += '&';
        }
        return out;
    }

    // Reads the value whose opening tag was just consumed and leaves pos_ behind its end. The root
    // has depth 0 and the deepest value allowed has 32, which bounds the recursion on nested
    // input.
    PValue value(const std::string& tag, int depth) {
        if (depth > 32) throw BadPlist();
        PValue v;
        if (tag == "dict" || tag == "dict/") {
            v.kind = PValue::Kind::Dict;
            if (tag == "dict/") return v;
            for (;;) {
                std::string t = nextTag();
                if (t == "/dict") return v;
                if (t != "key") throw BadPlist();
                v.keys.push_back(textUntil("key"));
                // If the closing dict tag follows a key directly, it arrives here as a value and
                // ends in the throw at the bottom. A dict that is returned therefore has one value
                // for each key.
                v.values.push_back(value(nextTag(), depth + 1));
            }
        }
        if (tag == "array" || tag == "array/") {
            v.kind = PValue::Kind::Array;
            if (tag == "array/") return v;
            for (;;) {
                std::string t = nextTag();
                if (t == "/array") return v;
                v.values.push_back(value(t, depth + 1));
            }
        }
        if (tag == "true/" || tag == "false/") {
            v.kind = PValue::Kind::Bool;
            v.flag = tag == "true/";
            return v;
        }
        if (tag == "string/") return v;
        // Numbers stay text with kind String and are converted only when numbers() is asked for
        // them.
        if (tag == "string" || tag == "integer" || tag == "real" || tag == "date" || tag == "data") {
            v.text = textUntil(tag);
            return v;
        }
        throw BadPlist();
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// Every number in a text like "{{2,4},{30,40}}".
std::vector<float> numbers(std::string_view s) {
    std::vector<float> out;
    // strtof needs a terminating NUL, which a view does not guarantee, hence the copy.
    std::string buf(s);
    const char* p = buf.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* end = nullptr;
            float f = std::strtof(p, &end);
            // A lone '-' or '.' starts no number; stepping over it keeps the loop from standing
            // still.
            if (end == p) {
                ++p;
                continue;
            }
            if (std::isfinite(f)) out.push_back(f);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// The first number under `key`, or 0 when the key is missing or its text holds none.
float number(const PValue& d, std::string_view key) {
    const PValue* v = d.get(key);
    if (!v) return 0;
    auto n = numbers(v->text);
    return n.empty() ? 0 : n[0];
}

// Cuts or pads with zeros to exactly `count` numbers, so callers can index the result without
// checking its size.
std::vector<float> numbersOf(const PValue& d, std::string_view key, std::size_t count) {
    const PValue* v = d.get(key);
    auto n = v ? numbers(v->text) : std::vector<float>();
    n.resize(count, 0);
    return n;
}

// Only a true element counts. A string with the text "true" gives false, as does a missing key.
bool flag(const PValue& d, std::string_view key) {
    const PValue* v = d.get(key);
    return v && v->kind == PValue::Kind::Bool && v->flag;
}

// Formats 1 to 3 store the same fields of a frame under different keys.
struct FrameKeys {
    std::string_view rect, offset, sourceSize, rotated;
};
constexpr FrameKeys kFrameKeys[] = {
    {"frame", "offset", "sourceSize", "rotated"},                           // formats 1 and 2
    {"textureRect", "spriteOffset", "spriteSourceSize", "textureRotated"},  // format 3
};

// Steps the target image through frame names at a fixed rate.
class FrameAnimate final : public ActionInterval {
public:
    // The base class is initialised before the members, so names.size() is read before names is
    // moved from. The duration is one frame time per name and loop: 8 names, 2 loops and 10 fps
    // give 1.6 seconds.
    FrameAnimate(std::vector<std::string> names, float fps, int loops, bool removeWhenDone)
        : ActionInterval(static_cast<float>(names.size()) * static_cast<float>(loops) / fps),
          names_(std::move(names)),
          fps_(fps),
          loops_(loops),
          remove_(removeWhenDone) {}

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Forgetting the last index makes show(0) set the image even if an earlier run ended on
        // frame 0, as one with a single frame does.
        shown_ = -1;
        show(0);
    }
    void update(float t) override {
        std::size_t total = names_.size() * static_cast<std::size_t>(loops_);
        // t is the finished share of the duration and must not be negative. With 8 names and 2
        // loops total is 16: t = 0.6 gives 9, which is name 1 of the second loop. t = 1 gives 16,
        // which min lowers to 15, the last name. makeAnimate passes at least one name and one
        // loop, so total - 1 cannot wrap.
        auto i = static_cast<std::size_t>(std::floor(t * static_cast<float>(total)));
        show(std::min(i, total - 1) % names_.size());
        if (t >= 1 && remove_ && target_) target_->removeFromParent(true);  // stops this action too
    }
    ActionPtr clone() const override { return std::make_shared<FrameAnimate>(names_, fps_, loops_, remove_); }

private:
    // update runs far more often than the frame changes, so an unchanged index returns early. On a
    // target that is not an ImageView the action only lets its time pass.
    void show(std::size_t i) {
        if (static_cast<long>(i) == shown_) return;
        shown_ = static_cast<long>(i);
        if (auto* image = dynamic_cast<ImageView*>(target_)) image->setSpriteFrame(names_[i]);
    }

    std::vector<std::string> names_;
    float fps_;
    int loops_;
    bool remove_;
    long shown_ = -1;
};

std::shared_ptr<FrameAnimate> makeAnimate(const FrameAnimationSpec& anim, int loops, bool removeWhenDone) {
    if (!anim.plist.empty()) Assets::active().spriteFrames().addSpriteFramesWithFile(anim.plist);
    int count = std::clamp(anim.count, 1, 10000);
    float fps = anim.fps > 0 && std::isfinite(anim.fps) ? anim.fps : 10;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(SpriteSheetAnimation::frameName(anim.format, anim.first + i));
    return std::make_shared<FrameAnimate>(std::move(names), fps, std::max(loops, 1), removeWhenDone);
}

}  // namespace

std::optional<std::vector<SpriteFrame>> parseSpriteSheet(std::string_view xml, const std::string& plistName) {
    PValue root;
    try {
        root = PlistReader(xml).document();
    } catch (const BadPlist&) {
        return std::nullopt;
    }
    const PValue* frames = root.get("frames");
    // Without a dict of frames the sheet is refused. An empty dict is accepted and gives an empty
    // list.
    if (root.kind != PValue::Kind::Dict || !frames || frames->kind != PValue::Kind::Dict) return std::nullopt;

    std::string dir;
    if (auto slash = plistName.rfind('/'); slash != std::string::npos) dir = plistName.substr(0, slash + 1);
    std::string texture;
    if (const PValue* meta = root.get("metadata")) {
        // The second key is tried only when the first is absent; an empty first one leads to the
        // fallback below. The texture is looked for beside the sheet: "ui/coins.plist" with
        // "coins.png" gives "ui/coins.png".
        const PValue* t = meta->get("textureFileName");
        if (!t) t = meta->get("realTextureFileName");
        if (t && !t->text.empty()) texture = dir + t->text;
    }
    if (texture.empty()) {
        // The six characters of ".plist" are cut before ".png" is added, so "ui/coins.plist" gives
        // "ui/coins.png".
        texture = plistName;
        if (texture.ends_with(".plist")) texture.resize(texture.size() - 6);
        texture += ".png";
    }

    std::vector<SpriteFrame> out;
    for (std::size_t i = 0; i < frames->keys.size(); ++i) {
        const std::string& name = frames->keys[i];
        const PValue& d = frames->values[i];
        if (d.kind != PValue::Kind::Dict) continue;
        SpriteFrame f;
        f.name = name;
        f.texture = texture;
        // The format is told by which rectangle key the frame has, not by a version number, and it
        // is decided anew for each frame.
        auto keys = std::find_if(std::begin(kFrameKeys), std::end(kFrameKeys),
                                 [&](const FrameKeys& k) { return d.get(k.rect) != nullptr; });
        if (keys != std::end(kFrameKeys)) {
            auto r = numbersOf(d, keys->rect, 4);
            auto o = numbersOf(d, keys->offset, 2);
            auto s = numbersOf(d, keys->sourceSize, 2);
            f.rect = Rect(r[0], r[1], r[2], r[3]);
            f.offset = {o[0], o[1]};
            f.rotated = flag(d, keys->rotated);
            f.originalSize = {s[0], s[1]};
        } else {  // format 0
            f.rect = Rect(number(d, "x"), number(d, "y"), number(d, "width"), number(d, "height"));
            f.offset = {number(d, "offsetX"), number(d, "offsetY")};
            f.originalSize = {number(d, "originalWidth"), number(d, "originalHeight")};
        }
        // A missing or unusable source size reads as 0, and the frame then counts as untrimmed,
        // with the size of its rectangle.
        if (f.originalSize.width <= 0 || f.originalSize.height <= 0) f.originalSize = f.rect.size;
        out.push_back(std::move(f));
    }
    return out;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    if (isLoaded(plistName)) return true;
    auto text = reader_ ? reader_(plistName) : std::nullopt;
    if (!text) return false;
    auto frames = parseSpriteSheet(*text, plistName);
    if (!frames) return false;
    for (auto& f : *frames) addSpriteFrame(std::move(f));
    // The name is recorded only after the frames are in, so a sheet that could not be read or
    // parsed stays out of loaded_ and can be tried again.
    loaded_.insert(plistName);
    return true;
}

// An exact name wins; otherwise "coin" also finds "coin.png". The result points into frames_, so
// it must not be used after removeAll.
const SpriteFrame* SpriteFrameCache::getSpriteFrame(std::string_view name) const {
    if (auto it = frames_.find(name); it != frames_.end()) return &it->second;
    if (auto it = frames_.find(std::string(name) + ".png"); it != frames_.end()) return &it->second;
    return nullptr;
}

// A frame whose name is already known replaces the earlier one, even if that came from another
// sheet.
void SpriteFrameCache::addSpriteFrame(SpriteFrame frame) {
    std::string key = frame.name;
    frames_[key] = std::move(frame);
}

// Both are emptied together, since a sheet name left in loaded_ would stand for frames that are
// gone.
void SpriteFrameCache::removeAll() {
    frames_.clear();
    loaded_.clear();
}

// Fills the first integer field of a printf-like format by hand, so a format from data never
// reaches printf. "walk_%03d.png" with 7 gives "walk_007.png", and "%%" gives "%".
std::string SpriteSheetAnimation::frameName(std::string_view format, int index) {
    std::string out;
    bool replaced = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (replaced) {  // only the first field is a number
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        bool zero = j < format.size() && format[j] == '0';
        if (zero) ++j;
        int width = 0;
        // Reading stops once width reaches 100, so it is at most 999 and cannot overflow. A longer
        // digit run such as "%12345d" then fails the test for 'd' and is kept as written.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 100)
            width = width * 10 + (format[j++] - '0');
        if (j >= format.size() || format[j] != 'd') {
            out += format[i];  // not an integer field: kept as written
            continue;
        }
        // Widening before the sign change matters for the smallest int, whose positive value does
        // not fit an int.
        std::string digits = std::to_string(index < 0 ? -static_cast<long long>(index) : index);
        std::string sign = index < 0 ? "-" : "";
        std::size_t len = sign.size() + digits.size();
        std::string pad = len < static_cast<std::size_t>(width) ? std::string(width - len, zero ? '0' : ' ') : "";
        // Zeros go between sign and digits, spaces before the sign: -7 in width 3 becomes "-07" or
        // " -7".
        out += zero ? sign + pad + digits : pad + sign + digits;
        replaced = true;
        i = j;
    }
    return out;
}

ActionPtr SpriteSheetAnimation::create(const FrameAnimationSpec& anim) {
    // Zero or negative loops mean one pass repeated without end. removeWhenDone is not passed on,
    // because it would remove the target after the first pass.
    if (anim.loops <= 0) return repeatForever(makeAnimate(anim, 1, false));
    return makeAnimate(anim, anim.loops, anim.removeWhenDone);
}

// Plays a single pass and leaves the target in place, whatever loops and removeWhenDone say in the
// spec.
FiniteActionPtr SpriteSheetAnimation::createOnce(const FrameAnimationSpec& anim) { return makeAnimate(anim, 1, false); }

}  // namespace engine::ui
