#include "text_layout.h"

#include <algorithm>
#include <cmath>

#include "utf8.h"

namespace engine {

namespace {

// A piece that is never split unless it is wider than a line: a word with its trailing spaces, or one
// character of a script that breaks anywhere.
struct Token {
  size_t span;
  std::string text;
  bool breakBefore;  // a forced line break comes first
};

std::vector<Token> Tokenize(const std::vector<TextSpan>& spans) {
  std::vector<Token> tokens;
  for (size_t s = 0; s < spans.size(); ++s) {
    const std::string& t = spans[s].text;
    bool breakFirst = spans[s].lineBreak;
    if (t.empty()) {
      tokens.push_back({s, "", breakFirst});
      continue;
    }
    std::string word;
    bool inSpaces = false;
    auto push = [&] {
      if (word.empty()) return;
      tokens.push_back({s, word, breakFirst});
      breakFirst = false;
      word.clear();
      inSpaces = false;
    };
    for (size_t i = 0; i < t.size();) {
      size_t n = Utf8::SequenceLength(t, i);
      uint32_t cp = Utf8::Decode(t, i);
      bool space = cp == ' ' || cp == '\t' || cp == 0x3000;
      if (Utf8::BreaksAnywhere(cp) && !space) {
        push();
        word.assign(t, i, n);
        push();
      } else {
        if (!space && inSpaces) push();
        word.append(t, i, n);
        inSpaces = space;
      }
      i += n;
    }
    push();
  }
  return tokens;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

int TextLayout::PixelSize(float size, float unitToPixel) {
  double px = std::round(static_cast<double>(size) * unitToPixel);
  if (!(px >= 1)) return 1;  // also NaN
  return px > kMaxPixelSize ? kMaxPixelSize : static_cast<int>(px);
}

float TextLayout::HorizontalShare(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return 0.f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1.f;
    default:
      return 0.5f;
  }
}

float TextLayout::VerticalShare(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return 0.f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return 1.f;
    default:
      return 0.5f;
  }
}

namespace {

// Lines of runs for the spans, each run's x from its line's left; not yet placed in a box.
// brokeWord, when given, tells whether a word had to be broken between its letters to fit a line.
std::vector<TextLine> BreakLines(const std::vector<TextSpan>& spans, FontMetrics& font, float unitToPixel,
                                 float wrapWidth, bool* brokeWord = nullptr) {
  if (brokeWord) *brokeWord = false;
  std::vector<int> px(spans.size());
  for (size_t s = 0; s < spans.size(); ++s) px[s] = TextLayout::PixelSize(spans[s].size, unitToPixel);

  // Lines as lists of tokens, greedily filled.
  std::vector<std::vector<Token>> lines(1);
  std::vector<size_t> lineSpan{0};  // the span in effect at each line's start (sets an empty line's height)
  float lineWidth = 0;
  auto newLine = [&](size_t span) {
    lines.emplace_back();
    lineSpan.push_back(span);
    lineWidth = 0;
  };
  for (Token& tok : Tokenize(spans)) {
    if (tok.breakBefore) newLine(tok.span);
    if (lines.back().empty()) lineSpan.back() = tok.span;
    if (tok.text.empty()) continue;
    int size = px[tok.span];
    float fit = font.Width(TrimRight(tok.text), size);
    if (wrapWidth > 0 && !lines.back().empty() && lineWidth + fit > wrapWidth) newLine(tok.span);
    if (wrapWidth > 0 && fit > wrapWidth) {
      // Wider than a whole line: break between characters.
      if (brokeWord) *brokeWord = true;
      std::string piece;
      for (size_t i = 0; i < tok.text.size();) {
        size_t n = Utf8::SequenceLength(tok.text, i);
        std::string next = piece + tok.text.substr(i, n);
        if (!piece.empty() && lineWidth + font.Width(next, size) > wrapWidth) {
          lines.back().push_back({tok.span, piece, false});
          newLine(tok.span);
          next = tok.text.substr(i, n);
        }
        piece = std::move(next);
        i += n;
      }
      tok.text = piece;
      fit = font.Width(TrimRight(piece), size);
    }
    lineWidth += font.Width(tok.text, size);
    lines.back().push_back(std::move(tok));
  }

  // Runs: neighbouring tokens of one span merge, measured whole.
  std::vector<TextLine> out;
  float top = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    TextLine line;
    auto& toks = lines[l];
    for (size_t t = 0; t < toks.size(); ++t) {
      if (!line.runs.empty() && line.runs.back().pixelSize == px[toks[t].span] &&
          line.runs.back().color == spans[toks[t].span].color && t > 0 && toks[t - 1].span == toks[t].span) {
        line.runs.back().text += toks[t].text;
      } else {
        TextRun run;
        run.text = toks[t].text;
        run.pixelSize = px[toks[t].span];
        run.color = spans[toks[t].span].color;
        line.runs.push_back(std::move(run));
      }
    }
    // A wrapped line does not end in the spaces that led to the break.
    if (l + 1 < lines.size() && !line.runs.empty()) {
      line.runs.back().text = TrimRight(line.runs.back().text);
      if (line.runs.back().text.empty()) line.runs.pop_back();
    }
    int emptySize = px[std::min(lineSpan[l], spans.size() - 1)];
    line.height = font.LineHeight(emptySize);
    line.ascent = font.Ascent(emptySize);
    if (!line.runs.empty()) {
      line.height = 0;
      line.ascent = 0;
    }
    float x = 0;
    for (TextRun& run : line.runs) {
      run.x = x;
      run.width = font.Width(run.text, run.pixelSize);
      run.height = font.LineHeight(run.pixelSize);
      x += run.width;
      line.height = std::max(line.height, run.height);
      line.ascent = std::max(line.ascent, font.Ascent(run.pixelSize));
    }
    line.width = x;
    line.top = top;
    top += line.height;
    out.push_back(std::move(line));
  }
  return out;
}

// Places the lines in the box; runs share their line's baseline.
TextBlock Align(std::vector<TextLine> lines, FontMetrics& font, float boxWidth, float boxHeight,
                TextAnchor alignment) {
  TextBlock block;
  block.lines = std::move(lines);
  float top = 0;
  for (TextLine& line : block.lines) {
    line.top = top;
    top += line.height;
    block.width = std::max(block.width, line.width);
  }
  block.height = top;
  float h = TextLayout::HorizontalShare(alignment), v = TextLayout::VerticalShare(alignment);
  float blockTop = (boxHeight - block.height) * v;
  for (TextLine& line : block.lines) {
    line.left = (boxWidth - line.width) * h;
    line.top += blockTop;
    for (TextRun& run : line.runs) {
      run.x += line.left;
      run.y = line.top + line.ascent - font.Ascent(run.pixelSize);
    }
  }
  if (!block.lines.empty()) {
    const TextLine& last = block.lines.back();
    block.caretX = last.left + last.width;
    block.caretTop = last.top;
    block.caretHeight = last.height;
  }
  return block;
}

// Pixel measures are whole numbers from the font against a box in float pixels.
constexpr float kSlack = 0.01f;

bool Fits(const std::vector<TextLine>& lines, float boxWidth, float boxHeight) {
  float height = 0;
  for (const TextLine& line : lines) {
    if (line.width > boxWidth + kSlack) return false;
    height += line.height;
  }
  return height <= boxHeight + kSlack;
}

float LineWidth(TextLine& line, FontMetrics& font) {
  float x = 0;
  for (TextRun& run : line.runs) {
    run.x = x;
    run.width = font.Width(run.text, run.pixelSize);
    x += run.width;
  }
  line.width = x;
  return x;
}

// Keeps the lines that fit the box's height (at least one) and ends the last one with the ellipsis, taking
// characters off its end until it fits the width. False when everything fitted and nothing was cut.
bool Ellipsize(std::vector<TextLine>& lines, FontMetrics& font, float boxWidth, float boxHeight) {
  size_t keep = 0;
  float height = 0;
  while (keep < lines.size() && (keep == 0 || height + lines[keep].height <= boxHeight + kSlack)) {
    height += lines[keep].height;
    ++keep;
  }
  if (keep == lines.size() && lines.back().width <= boxWidth + kSlack) return false;
  lines.resize(keep);
  TextLine& line = lines.back();
  if (line.runs.empty()) return false;  // an empty line has nothing to cut
  const int px = line.runs.back().pixelSize;
  const float ellipsis = font.Width(TextLayout::kEllipsis, px);
  while (!line.runs.empty() && LineWidth(line, font) + ellipsis > boxWidth + kSlack) {
    std::string& text = line.runs.back().text;
    Utf8::PopBack(text);
    if (text.empty()) line.runs.pop_back();
  }
  while (!line.runs.empty()) {
    std::string& text = line.runs.back().text;
    text = TrimRight(text);
    if (!text.empty()) break;
    line.runs.pop_back();
  }
  if (line.runs.empty()) {
    TextRun run;
    run.pixelSize = px;
    run.height = font.LineHeight(px);
    line.runs.push_back(run);
  }
  line.runs.back().text += TextLayout::kEllipsis;
  LineWidth(line, font);
  return true;
}

// The key of a label's fitted size with a font: every input that the choice depends on.
std::string FitKey(const TextStyle& style, float unitToPixel, float boxWidth, float boxHeight) {
  std::string key(style.text);
  key += '\x1f';
  key += std::to_string(style.fontSize) + ',' + std::to_string(style.minFontSize) + ',' +
         std::to_string(style.richText) + std::to_string(style.wrap) + ',' + std::to_string(unitToPixel) +
         ',' + std::to_string(boxWidth) + ',' + std::to_string(boxHeight);
  return key;
}

// Labels whose fitted sizes are kept at most per font; beyond, the memory starts over.
constexpr size_t kMaxFitSizes = 4096;

}  // namespace

TextBlock TextLayout::Layout(const std::vector<TextSpan>& spans, FontMetrics& font, float unitToPixel,
                             float wrapWidth, float boxWidth, float boxHeight, TextAnchor alignment) {
  if (spans.empty() || !font.Available()) return {};
  return Align(BreakLines(spans, font, unitToPixel, wrapWidth), font, boxWidth, boxHeight, alignment);
}

FittedText TextLayout::Fit(const TextStyle& style, FontMetrics& font, float unitToPixel, float boxWidth,
                           float boxHeight) {
  FittedText out;
  out.fontSize = style.fontSize;
  if (!font.Available()) return out;
  const float wrapWidth = style.wrap ? boxWidth : 0;
  auto smallest = [](const std::vector<TextSpan>& spans, float fallback) {
    float s = spans.empty() ? fallback : spans.front().size;
    for (const TextSpan& span : spans) s = std::min(s, span.size);
    return s;
  };

  // A label fitted before in the same box is laid out once, at the size chosen then.
  int size = style.fontSize;
  std::string key;
  auto& memo = font.FitSizes();
  if (style.bestFit) {
    key = FitKey(style, unitToPixel, boxWidth, boxHeight);
    if (auto it = memo.find(key); it != memo.end()) size = it->second;
  }
  std::vector<TextSpan> spans =
      RichText::Parse(style.text, static_cast<float>(size), style.richText, &out.refusal);
  std::vector<TextLine> lines;
  bool broke = false;
  if (!spans.empty()) lines = BreakLines(spans, font, unitToPixel, wrapWidth, &broke);

  // Best fit looks for a size at which the lines fit without breaking a word between its letters.
  if (style.bestFit && !spans.empty() && !memo.count(key)) {
    int chosen = size;
    if (broke || !Fits(lines, boxWidth, boxHeight)) {
      // Whole steps down while the smallest run stays at the minimum; sizes that round to the same pixels
      // as the last one tried change nothing and are passed over.
      std::vector<int> lastPx;
      for (const TextSpan& span : spans) lastPx.push_back(PixelSize(span.size, unitToPixel));
      for (int s = size - 1; s >= 1; --s) {
        auto trial = RichText::Parse(style.text, static_cast<float>(s), style.richText);
        if (smallest(trial, static_cast<float>(s)) < static_cast<float>(style.minFontSize)) break;
        std::vector<int> px;
        for (const TextSpan& span : trial) px.push_back(PixelSize(span.size, unitToPixel));
        chosen = s;
        if (px == lastPx) continue;
        lastPx = std::move(px);
        bool trialBroke = false;
        auto trialLines = BreakLines(trial, font, unitToPixel, wrapWidth, &trialBroke);
        if (!trialBroke && Fits(trialLines, boxWidth, boxHeight)) break;
      }
    }
    if (memo.size() >= kMaxFitSizes) memo.clear();
    memo.emplace(std::move(key), chosen);
    if (chosen != size) {
      size = chosen;
      spans = RichText::Parse(style.text, static_cast<float>(size), style.richText);
      lines = BreakLines(spans, font, unitToPixel, wrapWidth, &broke);
    }
  }
  out.brokeWord = broke;
  out.fontSize = size;
  out.smallestSize = smallest(spans, static_cast<float>(size));
  if (lines.empty()) return out;
  if (style.ellipsis) out.ellipsized = Ellipsize(lines, font, boxWidth, boxHeight);
  out.overflows = !Fits(lines, boxWidth, boxHeight);
  out.block = Align(std::move(lines), font, boxWidth, boxHeight, style.alignment);
  return out;
}

}  // namespace engine
