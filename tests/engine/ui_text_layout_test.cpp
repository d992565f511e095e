// Rich-text tags and line layout, measured with a fixed-width stand-in font.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/src/text/rich_text.h"
#include "engine/src/text/text_layout.h"
#include "engine/src/text/utf8.h"
#include "tests/engine/fixed_font.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Leaves out the colour, so the table below stays short; colour has its own test.
struct SpanView {
  std::string text;
  float size;
  bool lineBreak;
  // Sizes are compared exactly, which works because the table uses only whole numbers.
  bool operator==(const SpanView&) const = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of SpanView. Without
// it, a failed case would be printed as raw bytes.
void PrintTo(const SpanView& s, std::ostream* os) {
  *os << "{\"" << s.text << "\", " << s.size << ", " << s.lineBreak << "}";
}

std::vector<SpanView> View(const std::vector<TextSpan>& spans) {
  std::vector<SpanView> out;
  for (const auto& s : spans) out.push_back({s.text, s.size, s.lineBreak});
  return out;
}

struct ParseCase {
  const char* name;
  const char* text;
  // False stands for a plain text field: tags are kept as text, but newlines still break.
  bool rich;
  std::vector<SpanView> expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoSpans) {
  // 40 is the base size that relative tags start from and that closing tags return to.
  EXPECT_EQ(View(RichText::Parse(GetParam().text, 40, GetParam().rich)), GetParam().expected);
}

// The break flag is on the span that begins the new line, not on the one before. Signed sizes are
// relative to the enclosing one: inside size 30, -10 gives 20, and each closing tag goes back one
// level. The names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(
        // The leaderboard's score with its colour line under it.
        ParseCase{"BreakThenSmallerLine",
                  "120<br><size=-20>RGB(12,200,7)</size>",
                  true,
                  {{"120", 40, false}, {"RGB(12,200,7)", 20, true}}},
        ParseCase{"SizeClosesBackToOuter",
                  "a<size=+10>b</size>c",
                  true,
                  {{"a", 40, false}, {"b", 50, false}, {"c", 40, false}}},
        ParseCase{"AbsoluteAndNested",
                  "<size=30>x<size=-10>y</size>z</size>w",
                  true,
                  {{"x", 30, false}, {"y", 20, false}, {"z", 30, false}, {"w", 40, false}}},
        ParseCase{"TooSmallStopsAtOne", "<size=-100>t", true, {{"t", 1, false}}},
        ParseCase{"NewlineBreaksAlways", "a\nb", false, {{"a", 40, false}, {"b", 40, true}}},
        ParseCase{"PlainTextKeepsTags", "a<br>b", false, {{"a<br>b", 40, false}}},
        ParseCase{"UnknownTagsStayText", "<b>x</b> <size=big>", true, {{"<b>x</b> <size=big>", 40, false}}},
        ParseCase{"StrayCloseStaysText", "a</size>", true, {{"a</size>", 40, false}}},
        ParseCase{"UnclosedSizeLastsToTheEnd", "<size=60>big", true, {{"big", 60, false}}},
        ParseCase{"TrailingBreakMakesAnEmptyLine", "a<br>", true, {{"a", 40, false}, {"", 40, true}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(RichTextColor, TagTintsItsSpanOnly) {
  auto spans = RichText::Parse("a<color=#FF000080>b</color>c", 40, true);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].color, Color::White());
  EXPECT_NEAR(spans[1].color.r, 1.f, 1e-6f);
  EXPECT_NEAR(spans[1].color.g, 0.f, 1e-6f);
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_NEAR(spans[1].color.a, 128.f / 255.f, 1e-6f);
  EXPECT_EQ(spans[2].color, Color::White());
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // A wrap width of 0 means no wrapping, so boxW then serves only for alignment. Text is parsed as
  // rich text at size 40, which makes a character 20 pixels wide at scale 1.
  TextBlock Layout(const std::string& text, float boxW, float boxH, TextAnchor anchor, bool wrap = false,
                   float unitToPixel = 1) {
    return TextLayout::Layout(RichText::Parse(text, 40, true), font, unitToPixel, wrap ? boxW : 0, boxW, boxH,
                              anchor);
  }
  FixedFont font;
};

TEST_F(TextLayoutTest, LineBreakAndSizeChangeGiveTwoLinesOfTheirOwnHeights) {
  TextBlock b = Layout("120<br><size=-20>RGB</size>", 400, 200, TextAnchor::UpperLeft);
  // An assertion that stops the test, because the lines and runs are indexed right below.
  ASSERT_EQ(b.lines.size(), 2u);
  ASSERT_EQ(b.lines[0].runs.size(), 1u);
  ASSERT_EQ(b.lines[1].runs.size(), 1u);
  EXPECT_EQ(b.lines[0].runs[0].pixelSize, 40);
  EXPECT_EQ(b.lines[1].runs[0].pixelSize, 20);
  EXPECT_FLOAT_EQ(b.lines[0].height, 50);
  // The second line starts where the first ends: 40 x 1.25 = 50. Its own height comes from its
  // smaller text, 20 x 1.25 = 25, not from the base size.
  EXPECT_FLOAT_EQ(b.lines[1].top, 50);
  EXPECT_FLOAT_EQ(b.lines[1].height, 25);
  EXPECT_FLOAT_EQ(b.height, 75);
  EXPECT_FLOAT_EQ(b.lines[1].runs[0].width, 30);
}

TEST_F(TextLayoutTest, SizeChangeInsideALineSharesTheBaselineAndCloses) {
  TextBlock b = Layout("a<size=80>B</size>c", 400, 200, TextAnchor::UpperLeft);
  ASSERT_EQ(b.lines.size(), 1u);
  const auto& runs = b.lines[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_THAT((std::vector<int>{runs[0].pixelSize, runs[1].pixelSize, runs[2].pixelSize}),
              ElementsAre(40, 80, 40));
  // Baseline at the tallest ascent (80): the small runs start lower by the difference.
  EXPECT_FLOAT_EQ(runs[0].y, 40);
  // The tallest run starts at the top of the line. The others are 80 - 40 = 40 lower, so all three
  // stand on one baseline.
  EXPECT_FLOAT_EQ(runs[1].y, 0);
  EXPECT_FLOAT_EQ(runs[2].y, 40);
  EXPECT_FLOAT_EQ(runs[1].x, 20);
  // 20 for the "a" plus 40 for the wide "B".
  EXPECT_FLOAT_EQ(runs[2].x, 60);
  // The tallest run sets the height of the whole line: 80 x 1.25 = 100.
  EXPECT_FLOAT_EQ(b.lines[0].height, 100);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
  // "abcd" is 80 wide and 50 tall in a 200 x 100 box.
  struct Case {
    TextAnchor anchor;
    float left, top;
  };
  // The free space is 200 - 80 = 120 across and 100 - 50 = 50 down. Centring takes half of it, 60
  // and 25; right and lower take all of it.
  for (Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 60, 25},
                 Case{TextAnchor::LowerRight, 120, 50}, Case{TextAnchor::UpperCenter, 60, 0}}) {
    TextBlock b = Layout("abcd", 200, 100, c.anchor);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_FLOAT_EQ(b.lines[0].left, c.left) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(b.lines[0].top, c.top) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, UnitsScaleToPixelSizes) {
  // A canvas drawn at half size rasterises 40-unit text at 20 pixels.
  TextBlock b = Layout("ab", 100, 100, TextAnchor::UpperLeft, false, 0.5f);
  ASSERT_EQ(b.lines.size(), 1u);
  // Scaled before measuring: 40 x 0.5 = 20. The two characters are then 10 pixels each, so the
  // width is in pixels too, not in units.
  EXPECT_EQ(b.lines[0].runs[0].pixelSize, 20);
  EXPECT_FLOAT_EQ(b.lines[0].runs[0].width, 20);
}

TEST_F(TextLayoutTest, WrapsBetweenWordsAndBetweenCjkCharacters) {
  // 20 pixels per character: "hello " fits in 130, "world" goes to the next line without the space.
  TextBlock words = Layout("hello world", 130, 200, TextAnchor::UpperLeft, true);
  // The whole text would need 11 x 20 = 220 pixels. "hello" with its space takes 120, and the
  // space is dropped at the break, so it would not shift centred or right-aligned lines.
  ASSERT_EQ(words.lines.size(), 2u);
  EXPECT_EQ(words.lines[0].runs[0].text, "hello");
  EXPECT_EQ(words.lines[1].runs[0].text, "world");

  // No spaces here: a break is allowed between any two of these characters. Three take 60 of the
  // 70 pixels and a fourth would need 80.
  TextBlock cjk = Layout("中文排行榜", 70, 200, TextAnchor::UpperLeft, true);
  ASSERT_EQ(cjk.lines.size(), 2u);
  EXPECT_EQ(cjk.lines[0].runs[0].text, "中文排");
  EXPECT_EQ(cjk.lines[1].runs[0].text, "行榜");
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineBreaksBetweenCharacters) {
  TextBlock b = Layout("abcdefgh", 70, 200, TextAnchor::UpperLeft, true);
  // With no space to break at, each line takes the three characters that fit in 70 pixels, and the
  // last takes the remaining two.
  ASSERT_EQ(b.lines.size(), 3u);
  EXPECT_EQ(b.lines[0].runs[0].text, "abc");
  EXPECT_EQ(b.lines[1].runs[0].text, "def");
  EXPECT_EQ(b.lines[2].runs[0].text, "gh");
}

TEST_F(TextLayoutTest, EmptyLinesKeepTheirHeightAndTheCaretFollowsTheText) {
  TextBlock b = Layout("a<br><br>bc", 200, 200, TextAnchor::UpperLeft);
  ASSERT_EQ(b.lines.size(), 3u);
  // The line has no runs, so code that reads its first run must check for this. It still takes 50
  // pixels, which puts the third line at 100.
  EXPECT_TRUE(b.lines[1].runs.empty());
  EXPECT_FLOAT_EQ(b.lines[2].top, 100);
  // The caret stands after "bc", 2 x 20 pixels in, and its top is that of the last line.
  EXPECT_FLOAT_EQ(b.caretX, 40);
  EXPECT_FLOAT_EQ(b.caretTop, 100);
}

// Fitting a label to its box, with the stand-in font: at s pixels a character is s / 2 wide, a line 1.25 s
// tall.
struct FitCase {
  const char* name;
  const char* text;
  bool wrap;
  bool bestFit;
  int minFontSize;
  bool ellipsis;
  float boxW, boxH;
  int expectedSize;
  std::vector<std::string> expectedLines;
  bool overflows;
  bool ellipsized;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

class TextFitting : public ::testing::TestWithParam<FitCase> {
 protected:
  FixedFont font;
};

TEST_P(TextFitting, ShrinksCutsAndReports) {
  const FitCase& c = GetParam();
  TextStyle style;
  style.text = c.text;
  style.fontSize = 40;
  style.wrap = c.wrap;
  style.bestFit = c.bestFit;
  style.minFontSize = c.minFontSize;
  style.ellipsis = c.ellipsis;
  style.alignment = TextAnchor::UpperLeft;
  FittedText fit = TextLayout::Fit(style, font, 1, c.boxW, c.boxH);
  std::vector<std::string> lines;
  for (const TextLine& line : fit.block.lines) {
    std::string text;
    for (const TextRun& run : line.runs) text += run.text;
    lines.push_back(text);
  }
  EXPECT_EQ(fit.fontSize, c.expectedSize);
  EXPECT_EQ(lines, c.expectedLines);
  EXPECT_EQ(fit.overflows, c.overflows);
  EXPECT_EQ(fit.ellipsized, c.ellipsized);
  EXPECT_FALSE(fit.brokeWord);
  // A second layout of the same label in the same box chooses the same size.
  EXPECT_EQ(TextLayout::Fit(style, font, 1, c.boxW, c.boxH).fontSize, c.expectedSize);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, TextFitting,
    ::testing::Values(
        FitCase{
            "FittingTextKeepsItsSize", "hello", true, true, 24, true, 200, 100, 40, {"hello"}, false, false},
        // Three lines at 40; "hello world" takes one 200-pixel line from 36 down, and two lines fit 100.
        FitCase{"BestFitTakesTheLargestSizeThatFits",
                "hello world again",
                true,
                true,
                24,
                false,
                200,
                100,
                36,
                {"hello world", "again"},
                false,
                false},
        // At 40 the word would break between its letters; at 30 it takes the whole line.
        FitCase{"BestFitShrinksRatherThanBreakAWord",
                "abcdefghij",
                true,
                true,
                24,
                false,
                150,
                200,
                30,
                {"abcdefghij"},
                false,
                false},
        FitCase{"BestFitStopsAtTheMinimumAndReportsTheOverflow",
                "hello world again",
                true,
                true,
                38,
                false,
                200,
                100,
                38,
                {"hello", "world", "again"},
                true,
                false},
        FitCase{"VisibleOverflowKeepsEveryLine",
                "one two three four",
                true,
                false,
                24,
                false,
                130,
                100,
                40,
                {"one", "two", "three", "four"},
                true,
                false},
        FitCase{"EllipsisEndsAOneLineLabel",
                "abcdefghij",
                false,
                false,
                24,
                true,
                130,
                60,
                40,
                {"abcde\u2026"},
                false,
                true},
        FitCase{"EllipsisDropsTheLinesBelowTheBox",
                "one two three four",
                true,
                false,
                24,
                true,
                130,
                100,
                40,
                {"one", "two\u2026"},
                false,
                true},
        // 25 characters take 300 pixels at the minimum of 24; fifteen and the ellipsis take 192.
        FitCase{"BestFitThenEllipsisForALongName",
                "abcdefghijklmnopqrstuvwxy",
                false,
                true,
                24,
                true,
                200,
                60,
                24,
                {"abcdefghijklmno\u2026"},
                false,
                true}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(TextLayoutTest, BestFitNeverTakesASizeTagBelowTheMinimum) {
  TextStyle style;
  style.text = "120<br><size=-20>RGB(1,2,3)</size>";
  style.fontSize = 48;
  style.bestFit = true;
  style.minFontSize = 24;
  // Nothing fits a box this small; the tag's run would pass below 24 from base 43 on.
  FittedText fit = TextLayout::Fit(style, font, 1, 40, 20);
  EXPECT_EQ(fit.fontSize, 44);
  EXPECT_FLOAT_EQ(fit.smallestSize, 24);
  EXPECT_TRUE(fit.overflows);
}

TEST_F(TextLayoutTest, BestFitWorksInCanvasUnitsOnAScaledCanvas) {
  TextStyle style;
  style.text = "hello world again";
  style.bestFit = true;
  style.minFontSize = 24;
  // The box of the first fitting case on a canvas drawn at half size: the same size in units fits.
  FittedText fit = TextLayout::Fit(style, font, 0.5f, 100, 50);
  EXPECT_EQ(fit.fontSize, 36);
  EXPECT_EQ(fit.block.lines.size(), 2u);
  EXPECT_FALSE(fit.overflows);
}

// The characters take 1, 2, 3 and 3 bytes, so removing a fixed number of bytes would leave a
// broken sequence behind.
TEST(Utf8Edit, PopBackRemovesOneCodePoint) {
  std::string s = "Añ名한";
  Utf8::PopBack(s);
  EXPECT_EQ(s, "Añ名");
  Utf8::PopBack(s);
  EXPECT_EQ(s, "Añ");
  Utf8::PopBack(s);
  EXPECT_EQ(s, "A");
  std::string stray = "a\xE5";  // a truncated sequence goes byte by byte
  Utf8::PopBack(stray);
  EXPECT_EQ(stray, "a");
  // Seven letters in fourteen bytes: the count must not be the string's size.
  EXPECT_EQ(Utf8::CountCodePoints("Русский"), 7u);
}

}  // namespace
