// The one font through SDL2_ttf: Noto Sans CJK (Latin, Cyrillic, Chinese, Japanese and Korean), found through
// the "font.path" setting, fontconfig or Debian's path, and a colour emoji font for the pictographs it lacks.
// Measures runs for layout and renders them white (emoji in their colours) for the renderer.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/font_metrics.h"

namespace engine {

class Engine;

class SdlFont : public FontMetrics {
 public:
  SdlFont();
  ~SdlFont() override;
  SdlFont(const SdlFont&) = delete;
  SdlFont& operator=(const SdlFont&) = delete;

  /// The running engine's font, opened on first use.
  static SdlFont& Of(Engine& engine);
  /// Starts asking fontconfig where the font is, in a process of its own, so that opening the font later
  /// need not wait for the answer.
  void StartLookup();
  /// Whether opening the font would not wait for fontconfig: nothing asked, or the answer is in.
  bool Answered();

  bool Available() override;
  float Width(std::string_view text, int pixelSize) override;
  float LineHeight(int pixelSize) override;
  float Ascent(int pixelSize) override;
  /// The run in white with alpha, or nullptr; the caller frees it.
  SDL_Surface* Render(const std::string& text, int pixelSize);

  struct Location {
    std::string path;
    int index = 0;
    bool fromSetting = false;
  };
  /// Where the font is: the "font.path" setting (with "font.index", by default 2 for a collection, which is
  /// the Simplified Chinese face of Noto Sans CJK, else 0), else fontconfig's match for Noto Sans CJK SC,
  /// else /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc; an empty path when none exists.
  static Location Find();
  /// The same, with fontconfig's answer read from a question already asked (or asked now when nullptr),
  /// which it closes.
  static Location Find(FILE* asked);
  /// The fallback for characters the font lacks: the "font.fallback" setting, else fontconfig's Noto Color
  /// Emoji, else Debian's path; empty when none exists.
  static std::string FindFallback();

 private:
  struct Metrics {
    float lineHeight = 0, ascent = 0;
  };
  /// The font set to the pixel size, or nullptr.
  TTF_Font* At(int pixelSize);
  const Metrics& MetricsAt(int pixelSize);
  bool Open();
  /// The emoji font (one size: its pictures are scaled), or nullptr when there is none.
  TTF_Font* Fallback();
  /// The text in pieces that alternate between the font (false) and the fallback (true).
  std::vector<std::pair<bool, std::string>> Pieces(std::string_view text, TTF_Font* main);
  /// How much a fallback picture is scaled at the pixel size.
  float FallbackScale(int pixelSize);

  bool tried_ = false;
  bool ttfReady_ = false;
  FILE* asking_ = nullptr;  // fontconfig's answer to come, once StartLookup has asked
  Location location_;
  TTF_Font* font_ = nullptr;  // the face, at the pixel size size_
  int size_ = 0;
  std::unordered_map<int, Metrics> metrics_;  // by pixel size
  bool triedFallback_ = false;
  TTF_Font* fallback_ = nullptr;
  std::unordered_map<std::string, float> widths_;
};

}  // namespace engine
