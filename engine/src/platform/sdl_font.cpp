#include "sdl_font.h"

#include <poll.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "sdl_library.h"

namespace engine {

namespace {

constexpr const char* kDebianPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kDebianEmojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The emoji font's pictures are drawn for this many pixels per em; at pixel size p they are scaled by p / it.
constexpr float kEmojiEm = 109.f;
// Measured runs kept at most; beyond, the cache starts over.
constexpr size_t kMaxWidths = 8192;

// SDL_ttf's functions, from the library opened on first use.
struct TtfFunctions {
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_Quit) Quit = nullptr;
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_OpenFontIndex) OpenFontIndex = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_SetFontSize) SetFontSize = nullptr;
  decltype(&TTF_FontAscent) FontAscent = nullptr;
  decltype(&TTF_FontHeight) FontHeight = nullptr;
  decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
  decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
  std::string why;  // why they are not there; empty when they all are
};

const TtfFunctions& Ttf() {
  static const TtfFunctions functions = [] {
    TtfFunctions f;
    void* library = SdlLibrary::Open("libSDL2_ttf-2.0.so.0", f.why);
    if (library && SdlLibrary::Find(library, "TTF_Init", f.Init, f.why) &&
        SdlLibrary::Find(library, "TTF_Quit", f.Quit, f.why) &&
        SdlLibrary::Find(library, "TTF_OpenFont", f.OpenFont, f.why) &&
        SdlLibrary::Find(library, "TTF_OpenFontIndex", f.OpenFontIndex, f.why) &&
        SdlLibrary::Find(library, "TTF_CloseFont", f.CloseFont, f.why) &&
        SdlLibrary::Find(library, "TTF_SetFontSize", f.SetFontSize, f.why) &&
        SdlLibrary::Find(library, "TTF_FontAscent", f.FontAscent, f.why) &&
        SdlLibrary::Find(library, "TTF_FontHeight", f.FontHeight, f.why) &&
        SdlLibrary::Find(library, "TTF_GlyphIsProvided32", f.GlyphIsProvided32, f.why) &&
        SdlLibrary::Find(library, "TTF_RenderUTF8_Blended", f.RenderUTF8_Blended, f.why) &&
        SdlLibrary::Find(library, "TTF_SizeUTF8", f.SizeUTF8, f.why)) {
      f.why.clear();
    } else if (f.why.empty()) {
      f.why = "SDL_ttf is not complete";
    }
    return f;
  }();
  return functions;
}

// The error_code overload reports a bad or unreadable path as false instead of throwing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool EndsWith(const std::string& s, const char* suffix) {
  std::string_view v(suffix);
  // The size test comes first because the subtraction would wrap around for a string shorter than
  // the suffix.
  return s.size() >= v.size() && s.compare(s.size() - v.size(), v.size(), v) == 0;
}

// Asks fontconfig (another process) for the CJK face, as "file|index|family".
FILE* StartAskingFontconfig() {
  return popen("fc-match -f '%{file}|%{index}|%{family}' 'Noto Sans CJK SC' 2>/dev/null", "r");
}

// fontconfig's answer for the CJK face, accepted only when it is a Noto CJK face; asked now unless the
// question is under way.
bool AskFontconfig(SdlFont::Location& out, FILE* asked = nullptr) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(asked ? asked : StartAskingFontconfig(), pclose);
  if (!pipe) return false;
  std::string reply;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe.get())) reply.append(buf, n);
  size_t a = reply.find('|'), b = a == std::string::npos ? a : reply.find('|', a + 1);
  if (b == std::string::npos) return false;
  std::string file = reply.substr(0, a), index = reply.substr(a + 1, b - a - 1), family = reply.substr(b + 1);
  if (family.find("CJK") == std::string::npos || !Exists(file)) return false;
  out.path = file;
  out.index = std::atoi(index.c_str());
  return true;
}

// fontconfig's file for a family, accepted only when the family it names contains the word asked for.
std::string AskFontconfigFile(const char* family, const char* word) {
  std::string command = std::string("fc-match -f '%{file}|%{family}' '") + family + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string reply;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe.get())) reply.append(buf, n);
  size_t bar = reply.find('|');
  if (bar == std::string::npos || reply.find(word, bar) == std::string::npos) return "";
  std::string file = reply.substr(0, bar);
  return Exists(file) ? file : "";
}

// The code point at s[i] and its length; malformed bytes count as one character of their own.
uint32_t CodePointAt(std::string_view s, size_t i, size_t& length) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) n = 1;
  uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  length = n;
  return cp;
}

// Whether a character of the text may come from the emoji font: one beyond the basic plane, or a symbol of
// the range the font lacks some of (U+2600 to U+27FF).
bool MayNeedFallback(std::string_view text) {
  for (size_t i = 0, n = 1; i < text.size(); i += n) {
    const uint32_t cp = CodePointAt(text, i, n);
    if (cp > 0xFFFF || (cp >= 0x2600 && cp < 0x2800)) return true;
  }
  return false;
}

}  // namespace

SdlFont::SdlFont() = default;

SdlFont::~SdlFont() {
  if (asking_) pclose(asking_);
  if (font_) Ttf().CloseFont(font_);
  if (fallback_) Ttf().CloseFont(fallback_);
  if (ttfReady_) Ttf().Quit();
}

SdlFont& SdlFont::Of(Engine& engine) {
  if (auto* f = engine.FindService<SdlFont>()) return *f;
  return engine.SetService(std::make_shared<SdlFont>());
}

FontMetrics* DefaultFont() {
  return Engine::Exists() ? &SdlFont::Of(Engine::Current()) : nullptr;
}

void SdlFont::StartLookup() {
  if (tried_ || asking_ || !Settings::String("font.path", "").empty()) return;
  asking_ = StartAskingFontconfig();
}

bool SdlFont::Answered() {
  if (!asking_) return true;
  // The reply is all there once fontconfig has closed its end.
  pollfd fd{fileno(asking_), POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLHUP) != 0;
}

SdlFont::Location SdlFont::Find() {
  return Find(nullptr);
}

SdlFont::Location SdlFont::Find(FILE* asked) {
  Location loc;
  std::string setting = Settings::String("font.path", "");
  if (!setting.empty()) {
    loc.path = setting;
    loc.fromSetting = true;
    std::string index = Settings::String("font.index", "");
    loc.index = !index.empty() ? std::atoi(index.c_str()) : EndsWith(setting, ".ttc") ? 2 : 0;
    if (asked) pclose(asked);
    return loc;
  }
  if (AskFontconfig(loc, asked)) return loc;
  if (Exists(kDebianPath)) {
    loc.path = kDebianPath;
    loc.index = 2;
  }
  return loc;
}

std::string SdlFont::FindFallback() {
  std::string setting = Settings::String("font.fallback", "");
  if (!setting.empty()) return setting;
  std::string file = AskFontconfigFile("Noto Color Emoji", "Emoji");
  if (!file.empty()) return file;
  return Exists(kDebianEmojiPath) ? kDebianEmojiPath : "";
}

TTF_Font* SdlFont::Fallback() {
  if (triedFallback_) return fallback_;
  triedFallback_ = true;
  std::string path = FindFallback();
  if (path.empty()) {
    Log::Info(
        "font: no emoji font (install fonts-noto-color-emoji); characters the font lacks show as boxes");
    return nullptr;
  }
  // A bitmap font has one size whatever is asked; its pictures are scaled to the text.
  fallback_ = Ttf().OpenFont(path.c_str(), static_cast<int>(kEmojiEm));
  if (!fallback_) Log::Error("font: cannot open the emoji font " + path + ": " + TTF_GetError());
  return fallback_;
}

float SdlFont::FallbackScale(int pixelSize) {
  return static_cast<float>(pixelSize) / kEmojiEm;
}

std::vector<std::pair<bool, std::string>> SdlFont::Pieces(std::string_view text, TTF_Font* main) {
  std::vector<std::pair<bool, std::string>> pieces;
  // Most text has nothing the emoji font could give: it is not looked for or opened for it.
  if (!MayNeedFallback(text)) {
    pieces.emplace_back(false, std::string(text));
    return pieces;
  }
  TTF_Font* emoji = Fallback();
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    uint32_t cp = CodePointAt(text, i, n);
    bool joiner = cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF);
    bool fromFallback = emoji && cp > 0xFFFF
                            ? !Ttf().GlyphIsProvided32(main, cp) && Ttf().GlyphIsProvided32(emoji, cp)
                            : emoji && cp >= 0x2600 && cp < 0x2800 && !Ttf().GlyphIsProvided32(main, cp) &&
                                  Ttf().GlyphIsProvided32(emoji, cp);
    // Joiners, variation selectors and skin tones stay with the picture they modify.
    if (joiner && !pieces.empty()) fromFallback = pieces.back().first;
    if (pieces.empty() || pieces.back().first != fromFallback) pieces.emplace_back(fromFallback, "");
    pieces.back().second.append(text.substr(i, n));
    i += n;
  }
  return pieces;
}

bool SdlFont::Open() {
  tried_ = true;
  if (!Ttf().why.empty()) {
    Log::Error("font: SDL_ttf cannot be loaded (" + Ttf().why + "); text is not drawn");
    return false;
  }
  if (Ttf().Init() != 0) {
    Log::Error(std::string("font: SDL_ttf does not start (") + TTF_GetError() + "); text is not drawn");
    return false;
  }
  ttfReady_ = true;
  location_ = Find(asking_);
  asking_ = nullptr;
  if (location_.path.empty()) {
    Log::Error(
        "font: no font for the game's text (set font.path, or install fonts-noto-cjk); text is not drawn");
    return false;
  }
  TTF_Font* probe = Ttf().OpenFontIndex(location_.path.c_str(), 32, location_.index);
  if (!probe) {
    Log::Error("font: cannot open " + location_.path + " (face " + std::to_string(location_.index) +
               "): " + TTF_GetError() + "; text is not drawn");
    location_.path.clear();
    return false;
  }
  font_ = probe;
  size_ = 32;
  return true;
}

bool SdlFont::Available() {
  if (!tried_) Open();
  return !location_.path.empty();
}

TTF_Font* SdlFont::At(int pixelSize) {
  if (!Available()) return nullptr;
  // One face at whatever size is asked: opening the collection again for each size costs milliseconds,
  // setting a size almost nothing.
  if (pixelSize != size_) {
    if (Ttf().SetFontSize(font_, pixelSize) != 0) return nullptr;
    size_ = pixelSize;
  }
  return font_;
}

float SdlFont::Width(std::string_view text, int pixelSize) {
  if (text.empty()) return 0;
  std::string key = std::to_string(pixelSize) + '\x1f' + std::string(text);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  TTF_Font* font = At(pixelSize);
  float width = 0;
  for (const auto& [fromFallback, piece] : font ? Pieces(text, font) : decltype(Pieces(text, font)){}) {
    int w = 0, h = 0;
    if (Ttf().SizeUTF8(fromFallback ? fallback_ : font, piece.c_str(), &w, &h) != 0) w = 0;
    width += fromFallback ? static_cast<float>(w) * FallbackScale(pixelSize) : static_cast<float>(w);
  }
  width = std::ceil(width);
  if (widths_.size() >= kMaxWidths) widths_.clear();
  widths_[key] = width;
  return width;
}

const SdlFont::Metrics& SdlFont::MetricsAt(int pixelSize) {
  if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
  TTF_Font* font = At(pixelSize);
  Metrics m{static_cast<float>(pixelSize), static_cast<float>(pixelSize)};
  if (font) m = {static_cast<float>(Ttf().FontHeight(font)), static_cast<float>(Ttf().FontAscent(font))};
  if (metrics_.size() >= kMaxWidths) metrics_.clear();
  return metrics_[pixelSize] = m;
}

float SdlFont::LineHeight(int pixelSize) {
  return MetricsAt(pixelSize).lineHeight;
}

float SdlFont::Ascent(int pixelSize) {
  return MetricsAt(pixelSize).ascent;
}

SDL_Surface* SdlFont::Render(const std::string& text, int pixelSize) {
  TTF_Font* font = At(pixelSize);
  if (!font || text.empty()) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  auto pieces = Pieces(text, font);
  if (pieces.size() == 1 && !pieces[0].first) return Ttf().RenderUTF8_Blended(font, text.c_str(), white);
  // Pieces side by side on the font's baseline, the fallback's pictures scaled to the text.
  const int width = static_cast<int>(Width(text, pixelSize));
  const int height = Ttf().FontHeight(font);
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  const float scale = FallbackScale(pixelSize);
  float x = 0;
  for (const auto& [fromFallback, piece] : pieces) {
    SDL_Surface* part = Ttf().RenderUTF8_Blended(fromFallback ? fallback_ : font, piece.c_str(), white);
    if (!part) continue;
    SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
    SDL_Rect to{static_cast<int>(x), 0, part->w, part->h};
    if (fromFallback) {
      to.w = static_cast<int>(std::lround(part->w * scale));
      to.h = static_cast<int>(std::lround(part->h * scale));
      to.y = Ttf().FontAscent(font) - static_cast<int>(std::lround(Ttf().FontAscent(fallback_) * scale));
      SDL_BlitScaled(part, nullptr, out, &to);
    } else {
      SDL_BlitSurface(part, nullptr, out, &to);
    }
    x += fromFallback ? static_cast<float>(part->w) * scale : static_cast<float>(part->w);
    SDL_FreeSurface(part);
  }
  return out;
}

}  // namespace engine
