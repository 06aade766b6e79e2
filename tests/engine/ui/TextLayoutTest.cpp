/*
 * Checks text measuring, wrapping and label sizing with real fonts. Expected sizes are computed
 * from the fixture's FontCache instead of being written as pixel counts, so the tests state
 * relations: a line fits the width, heights add up, and no character is lost. Rich text is filled
 * with elements, laid out by formatText and then inspected through its runs. The last test counts
 * the process's open files to see how the cache shares font files.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

using namespace engine;
using namespace engine::ui;

namespace {

using TextLayoutTest = uitest::UiFixture;

// Words are parted by single spaces with no line breaks, which lets the wrapping test rebuild it
// exactly from its lines.
const std::string kLong =
    "The quick brown fox jumps over the lazy dog while the five boxing wizards jump quickly, "
    "and a sphinx of black quartz judges my vow as the night falls over the quiet valley.";

// With adapting to content turned off, the width is fixed and text wraps at it. The height of 10
// is only a starting value: formatText replaces it with the height of the lines.
std::shared_ptr<RichText> wrapped(float width) {
    auto rt = RichText::create();
    rt->ignoreContentAdaptWithSize(false);
    rt->setContentSize({width, 10});
    return rt;
}

RichElementPtr run(const std::string& text, float size = 25) {
    return RichElementText::create(1, {0, 0, 0}, 255, text, "Calibri", size);
}

// The text of each laid-out line, runs joined.
std::vector<std::string> lineTexts(const RichText& rt) {
    // Sized by the line count and indexed by each run's line number, so the text must have been
    // laid out by formatText first.
    std::vector<std::string> lines(rt.getLineCount());
    for (const auto& r : rt.getRuns()) lines[r.line] += r.text;
    return lines;
}

// The right edge of the rightmost run on the line, or 0 when the line has no runs.
float lineRight(const RichText& rt, std::size_t line) {
    float right = 0;
    for (const auto& r : rt.getRuns())
        if (r.line == line) right = std::max(right, r.rect.maxX());
    return right;
}

TEST_F(TextLayoutTest, FontCacheMeasuresConsistentlyWithTheGameFaceAndSymbolFallback) {
    // Stops here if widths are only estimates, since the comparisons between faces below need the
    // real fonts.
    ASSERT_FALSE(fonts.isEstimating()) << "SDL_ttf and the packaged face are available";
    Size a = fonts.measure("Hello world", "Calibri", 25);
    EXPECT_EQ(a, fonts.measure("Hello world", "Calibri", 25));
    EXPECT_GT(fonts.measure("Hello wide world", "Calibri", 25).width, a.width);
    EXPECT_GT(fonts.measure("Hello world", "Calibri", 30).width, a.width);
    EXPECT_EQ(a.height, fonts.lineSkip("Calibri", 25));
    // Height goes by line count: two lines give twice the line skip.
    EXPECT_EQ(fonts.measure("Hello\nworld", "Calibri", 25).height, 2 * a.height);
    EXPECT_EQ(fonts.measure("x", "Calibri", 25), fonts.measure("x", "SomeUnknownFont", 25)) << "unknown = game face";
    EXPECT_GT(fonts.measure("Hello", "Calibri-Bold", 25).width, fonts.measure("Hello", "Calibri", 25).width);

    // Symbols the game face lacks are measured (and drawn) with the symbol face.
    auto spans = fonts.spans(
        "a\xE2\x8A\x99"
        "b" /* a⊙b */,
        "Calibri", 25);
    // The text splits wherever the face changes, here into a, the symbol and b. The literal above
    // is in two pieces because b is a hex digit and would otherwise be read as part of the escape.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].face, FontFace::Regular);
    EXPECT_EQ(spans[1].face, FontFace::Symbol);
    EXPECT_EQ(spans[1].text, "\xE2\x8A\x99");
    EXPECT_GT(spans[1].width, 0);
    EXPECT_EQ(spans[2].face, FontFace::Regular);
    for (std::string s : {"\xE2\x97\x8F" /* ● */, "\xE2\x8A\x99\xEF\xB9\x8F\xE2\x8A\x99" /* ⊙﹏⊙ */, "\xC2\xB7"})
        EXPECT_GT(fonts.lineWidth(s, "Calibri", 25), 0) << s;
    // Malformed UTF-8 measures without trouble.
    EXPECT_GT(fonts.measure("ab\xFF\xC3", "Calibri", 25).width, 0);
}

TEST_F(TextLayoutTest, RichTextWrapsAtSpacesWithinTheWidth) {
    auto rt = wrapped(300);
    rt->pushBackElement(run(kLong));
    rt->formatText();
    auto lines = lineTexts(*rt);
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lineRight(*rt, i), 300) << lines[i];
        EXPECT_FALSE(lines[i].empty());
        EXPECT_NE(lines[i].front(), ' ') << "no line starts with the space it broke at";
        EXPECT_NE(lines[i].back(), ' ');
        // The space at a break belongs to neither line, so one is put back between lines before
        // comparing with the source.
        joined += (i ? " " : "") + lines[i];
    }
    EXPECT_EQ(joined, kLong) << "breaks only at spaces: no word is cut";
    float skip = fonts.lineSkip("Calibri", 25);
    EXPECT_EQ(rt->getContentSize(), Size(300, skip * static_cast<float>(lines.size())));
    EXPECT_EQ(rt->getVirtualRendererSize(), rt->getContentSize());
    // Lines stack from the top.
    for (const auto& r : rt->getRuns())
        EXPECT_FLOAT_EQ(r.rect.origin.y, rt->getContentSize().height - skip * static_cast<float>(r.line + 1));
}

TEST_F(TextLayoutTest, RichTextLineBreaksReplacementAndGrowingHeight) {
    auto rt = wrapped(300);
    rt->pushBackElement(run("first\nsecond"));
    rt->pushBackElement(run(" tail", 40));
    rt->pushBackElement(RichElementNewLine::create());
    rt->pushBackElement(run("last"));
    rt->formatText();
    // The line break inside the first element and the separate new-line element both end a line,
    // and " tail" continues the line that "second" began.
    EXPECT_EQ(lineTexts(*rt), (std::vector<std::string>{"first", "second tail", "last"}));
    float small = fonts.lineSkip("Calibri", 25), big = fonts.lineSkip("Calibri", 40);
    EXPECT_EQ(rt->getContentSize().height, small + big + small) << "a line is as tall as its largest run";
    // Runs of one line sit on its bottom, and follow each other.
    const auto& runs = rt->getRuns();
    // The first element gives two runs, the new-line element none and the others one each, so four
    // elements make four runs by a different split.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].rect.origin.y, runs[2].rect.origin.y);
    EXPECT_EQ(runs[2].rect.origin.x, runs[1].rect.maxX());
    EXPECT_EQ(runs[2].fontSize, 40);

    // Replacing an element lays the text out again; more lines, more height.
    float before = rt->getContentSize().height;
    // Index 3 is the element "last"; the long text takes its place after the new-line element.
    rt->removeElement(3);
    rt->insertElement(run(kLong), 3);
    // Changing the elements only marks the layout as stale, and formatText does the work.
    EXPECT_TRUE(rt->isFormatDirty());
    rt->formatText();
    // Two lines come before the new text, which needs at least three at this width, so there are
    // five or more.
    EXPECT_GT(rt->getLineCount(), 4u);
    EXPECT_GT(rt->getContentSize().height, before);
    EXPECT_EQ(lineTexts(*rt)[1], "second tail");

    // Adapting to the content: one line per break, as wide as the widest.
    auto one = RichText::create();
    // No width is set here, so nothing wraps and the long text stays on one line.
    one->pushBackElement(run(kLong));
    one->formatText();
    EXPECT_EQ(one->getLineCount(), 1u);
    EXPECT_FLOAT_EQ(one->getContentSize().width, fonts.lineWidth(kLong, "Calibri", 25));
}

TEST_F(TextLayoutTest, WideCharactersAndOverlongWordsBreakBetweenCharacters) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"full-width text",
         [] {
             // 40 characters of three bytes each, plus two wide punctuation marks: 42 characters
             // in 126 bytes with no space to break at. A break inside a character would leave
             // invalid UTF-8.
             std::string s;
             for (int i = 0; i < 40; ++i) s += "\xE6\xB5\x8B";  // 测
             return s + "\xEF\xBC\x9A\xEF\xBC\x9F";             // ：？
         }()},
        {"one word longer than the line", std::string(80, 'w')},
    };
    for (const auto& c : cases) {
        auto rt = wrapped(300);
        rt->pushBackElement(run(c.text));
        rt->formatText();
        auto lines = lineTexts(*rt);
        EXPECT_GE(lines.size(), 2u) << c.what;
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lineRight(*rt, i), 300) << c.what;
            // Joined without a space, unlike the wrapping test: a break between characters drops
            // nothing.
            joined += lines[i];
        }
        EXPECT_EQ(joined, c.text) << c.what << ": every character kept, in order";
        // Each line but the last is full: one more character would not fit.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            // Takes the next line's first character, not its first byte, and adds it to this line.
            // The result must be too wide, which shows that lines are filled as far as they go.
            std::string more = lines[i] + std::string(utf8::prefix(lines[i + 1], 1));
            EXPECT_GT(fonts.lineWidth(more, "Calibri", 25), 300) << c.what;
        }
    }
    // Mixed: Latin words then wide characters may share a line.
    auto rt = wrapped(300);
    rt->pushBackElement(run("Reward: \xE6\xB5\x8B\xE6\xB5\x8B gold"));
    rt->formatText();
    EXPECT_EQ(rt->getLineCount(), 1u);
}

TEST_F(TextLayoutTest, LabelSizesToItsTextOrWrapsInItsArea) {
    auto label = Text::create("Hello", "Calibri", 25);
    EXPECT_EQ(label->getContentSize(), fonts.measure("Hello", "Calibri", 25));
    std::uint64_t rev = label->getRevision();
    label->setString("Hello there");
    EXPECT_EQ(label->getContentSize(), fonts.measure("Hello there", "Calibri", 25));
    // The revision must rise when the text changes, so that a holder of the old number can tell
    // that the label differs.
    EXPECT_GT(label->getRevision(), rev);
    label->setFontSize(40);
    EXPECT_EQ(label->getContentSize(), fonts.measure("Hello there", "Calibri", 40));
    EXPECT_EQ(label->getStringLength(), 11u);

    label->setFontSize(25);
    // The width of 300 is fixed and the 0 leaves the height free, so the label grows by one line
    // height per line.
    label->setTextAreaSize({300, 0});
    label->setString(kLong);
    EXPECT_GE(label->getLines().size(), 3u);
    EXPECT_EQ(label->getContentSize().width, 300);
    EXPECT_EQ(label->getContentSize().height, label->getLineHeight() * static_cast<float>(label->getLines().size()));
    for (float w : label->getLineWidths()) EXPECT_LE(w, 300);

    // A fixed box keeps its size and wraps at its width.
    auto boxed = Text::create(kLong, "Calibri", 25);
    boxed->setContentSize({200, 50});
    EXPECT_EQ(boxed->getContentSize(), Size(200, 50));
    // A narrower box of 200 needs more lines than 300 did. Its height stays at 50 even so, because
    // an explicit size is not stretched to fit the text.
    EXPECT_GT(boxed->getLines().size(), label->getLines().size());
}

}  // namespace

namespace {

// Lists this process's descriptors through Linux's /proc. The listing itself holds one open while
// it runs; that adds the same to every count, so differences between counts are right.
std::size_t openFileCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Labels of many sizes keep one file open per font file, not one per size.
TEST(FontFiles, EverySizeOfAFaceSharesOneOpenFile) {
    engine::ui::FontCache fonts([](const std::string& name) {
        // A name with no regular file behind it gives an empty string instead of a path.
        auto p = std::filesystem::path(IDLE_RESOURCE_ROOT) / name;
        return std::filesystem::is_regular_file(p) ? p.string() : std::string();
    });
    if (fonts.isEstimating()) GTEST_SKIP() << "no SDL_ttf";
    // Counted after the cache is built and before anything is measured, so the increase comes from
    // the loop below.
    const std::size_t before = openFileCount();
    float width = 0;
    // 31 sizes in two faces make 62 combinations, yet at most two more files may be open
    // afterwards. width keeps the value for size 40, the last one, for the checks below.
    for (int size = 10; size <= 40; ++size) {
        width = fonts.lineWidth("Sharp text", "", static_cast<float>(size));
        fonts.lineWidth("Bold text", "bold", static_cast<float>(size));
    }
    EXPECT_GT(width, fonts.lineWidth("Sharp text", "", 10));
    EXPECT_LE(openFileCount(), before + 2) << "a file per size";
    // The purge has to close the font files too: the count may not stay above where it began.
    fonts.purge();
    EXPECT_LE(openFileCount(), before);
    // Reopened on demand after a purge, measuring as before.
    EXPECT_FLOAT_EQ(fonts.lineWidth("Sharp text", "", 40), width);
}

}  // namespace
