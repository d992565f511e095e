#include "rich_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace engine {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseHexColor(std::string_view v) {
  if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return std::nullopt;
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
    int hi = HexValue(v[1 + i * 2]), lo = HexValue(v[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

// "<size=...>" values: absolute, or relative to the size in effect with a sign.
std::optional<float> ParseSize(std::string_view v, float current) {
  if (v.empty()) return std::nullopt;
  bool relative = v[0] == '+' || v[0] == '-';
  std::string_view digits = v[0] == '+' ? v.substr(1) : v;
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  float size = relative ? current + static_cast<float>(n) : static_cast<float>(n);
  return std::clamp(size, RichText::kMinSize, RichText::kMaxSize);
}

// The length of text cut to at most max bytes, at the start of a UTF-8 sequence.
size_t CutAt(std::string_view text, size_t max) {
  if (text.size() <= max) return text.size();
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

std::vector<TextSpan> RichText::Parse(std::string_view text, float baseSize, bool rich,
                                      std::string* refusal) {
  auto refuse = [refusal](size_t byte, const std::string& what) {
    if (refusal && refusal->empty()) *refusal = "byte " + std::to_string(byte) + ": " + what;
  };
  if (size_t cut = CutAt(text, kMaxBytes); cut < text.size()) {
    refuse(cut, "the text has " + std::to_string(text.size()) + " bytes, more than " +
                    std::to_string(kMaxBytes) + "; the rest is left out");
    text = text.substr(0, cut);
  }
  std::vector<TextSpan> spans;
  std::vector<float> sizes{baseSize};
  std::vector<Color> colors{Color::White()};
  bool pendingBreak = false;
  std::string current;

  // A span carries the line break that came before it; a break with no text before the next one is an empty
  // line.
  auto flush = [&] {
    if (current.empty()) return;
    spans.push_back({current, sizes.back(), colors.back(), pendingBreak});
    current.clear();
    pendingBreak = false;
  };
  auto lineBreak = [&] {
    if (!current.empty()) {
      flush();
    } else if (pendingBreak) {
      spans.push_back({"", sizes.back(), colors.back(), true});
    }
    pendingBreak = true;
  };

  for (size_t i = 0; i < text.size();) {
    char ch = text[i];
    if (ch == '\n') {
      lineBreak();
      ++i;
      continue;
    }
    if (ch == '\r') {
      ++i;
      continue;
    }
    if (rich && ch == '<') {
      size_t close = text.substr(i, kMaxTagBytes).find('>');
      if (close != std::string_view::npos) {
        close += i;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "br" || tag == "br/" || tag == "br /") {
          lineBreak();
        } else if ((tag.rfind("size=", 0) == 0 || tag.rfind("color=", 0) == 0) &&
                   sizes.size() + colors.size() - 2 >= kMaxNesting) {
          refuse(i, "markup nested more than " + std::to_string(kMaxNesting) +
                        " tags deep; the tag is shown as text");
          known = false;
        } else if (tag.rfind("size=", 0) == 0) {
          if (auto s = ParseSize(tag.substr(5), sizes.back())) {
            flush();
            sizes.push_back(*s);
          } else {
            known = false;
          }
        } else if (tag == "/size" && sizes.size() > 1) {
          flush();
          sizes.pop_back();
        } else if (tag.rfind("color=", 0) == 0) {
          if (auto c = ParseHexColor(tag.substr(6))) {
            flush();
            colors.push_back(*c);
          } else {
            known = false;
          }
        } else if (tag == "/color" && colors.size() > 1) {
          flush();
          colors.pop_back();
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    current += ch;
    ++i;
  }
  flush();
  if (pendingBreak) spans.push_back({"", sizes.back(), colors.back(), true});
  return spans;
}

}  // namespace engine
