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

TextBlock TextLayout::Layout(const std::vector<TextSpan>& spans, FontMetrics& font, float unitToPixel,
                             float wrapWidth, float boxWidth, float boxHeight, TextAnchor alignment) {
  TextBlock block;
  if (spans.empty() || !font.Available()) return block;
  std::vector<int> px(spans.size());
  for (size_t s = 0; s < spans.size(); ++s) px[s] = PixelSize(spans[s].size, unitToPixel);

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
    block.width = std::max(block.width, line.width);
    block.lines.push_back(std::move(line));
  }
  block.height = top;

  // Alignment in the box; runs share the line's baseline.
  float h = HorizontalShare(alignment), v = VerticalShare(alignment);
  float blockTop = (boxHeight - block.height) * v;
  for (TextLine& line : block.lines) {
    line.left = (boxWidth - line.width) * h;
    line.top += blockTop;
    for (TextRun& run : line.runs) {
      run.x += line.left;
      run.y = line.top + line.ascent - font.Ascent(run.pixelSize);
    }
  }
  const TextLine& last = block.lines.back();
  block.caretX = last.left + last.width;
  block.caretTop = last.top;
  block.caretHeight = last.height;
  return block;
}

}  // namespace engine
