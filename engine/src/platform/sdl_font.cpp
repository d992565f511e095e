#include "sdl_font.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"

namespace engine {

namespace {

constexpr const char* kDebianPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Open sizes and measured runs kept at most; beyond, the caches start over.
constexpr size_t kMaxSizes = 24;
constexpr size_t kMaxWidths = 8192;

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool EndsWith(const std::string& s, const char* suffix) {
  std::string_view v(suffix);
  return s.size() >= v.size() && s.compare(s.size() - v.size(), v.size(), v) == 0;
}

// fontconfig's answer for the CJK face, as "file|index|family"; accepted only when it is a Noto CJK face.
bool AskFontconfig(SdlFont::Location& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen("fc-match -f '%{file}|%{index}|%{family}' 'Noto Sans CJK SC' 2>/dev/null", "r"), pclose);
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

}  // namespace

SdlFont::SdlFont() = default;

SdlFont::~SdlFont() {
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

SdlFont& SdlFont::Of(Engine& engine) {
  if (auto* f = engine.FindService<SdlFont>()) return *f;
  return engine.SetService(std::make_shared<SdlFont>());
}

FontMetrics* DefaultFont() {
  return Engine::Exists() ? &SdlFont::Of(Engine::Current()) : nullptr;
}

SdlFont::Location SdlFont::Find() {
  Location loc;
  std::string setting = Settings::String("font.path", "");
  if (!setting.empty()) {
    loc.path = setting;
    loc.fromSetting = true;
    std::string index = Settings::String("font.index", "");
    loc.index = !index.empty() ? std::atoi(index.c_str()) : EndsWith(setting, ".ttc") ? 2 : 0;
    return loc;
  }
  if (AskFontconfig(loc)) return loc;
  if (Exists(kDebianPath)) {
    loc.path = kDebianPath;
    loc.index = 2;
  }
  return loc;
}

bool SdlFont::Open() {
  tried_ = true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("font: SDL_ttf does not start (") + TTF_GetError() + "); text is not drawn");
    return false;
  }
  ttfReady_ = true;
  location_ = Find();
  if (location_.path.empty()) {
    Log::Error(
        "font: no font for the game's text (set font.path, or install fonts-noto-cjk); text is not drawn");
    return false;
  }
  TTF_Font* probe = TTF_OpenFontIndex(location_.path.c_str(), 32, location_.index);
  if (!probe) {
    Log::Error("font: cannot open " + location_.path + " (face " + std::to_string(location_.index) +
               "): " + TTF_GetError() + "; text is not drawn");
    location_.path.clear();
    return false;
  }
  fonts_[32] = probe;
  return true;
}

bool SdlFont::Available() {
  if (!tried_) Open();
  return !location_.path.empty();
}

TTF_Font* SdlFont::At(int pixelSize) {
  if (!Available()) return nullptr;
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxSizes) {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
  }
  TTF_Font* font = TTF_OpenFontIndex(location_.path.c_str(), pixelSize, location_.index);
  if (font) fonts_[pixelSize] = font;
  return font;
}

float SdlFont::Width(std::string_view text, int pixelSize) {
  if (text.empty()) return 0;
  std::string key = std::to_string(pixelSize) + '\x1f' + std::string(text);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  TTF_Font* font = At(pixelSize);
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, key.c_str() + key.find('\x1f') + 1, &w, &h) != 0) w = 0;
  if (widths_.size() >= kMaxWidths) widths_.clear();
  widths_[key] = static_cast<float>(w);
  return static_cast<float>(w);
}

float SdlFont::LineHeight(int pixelSize) {
  TTF_Font* font = At(pixelSize);
  return font ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(pixelSize);
}

float SdlFont::Ascent(int pixelSize) {
  TTF_Font* font = At(pixelSize);
  return font ? static_cast<float>(TTF_FontAscent(font)) : static_cast<float>(pixelSize);
}

SDL_Surface* SdlFont::Render(const std::string& text, int pixelSize) {
  TTF_Font* font = At(pixelSize);
  if (!font || text.empty()) return nullptr;
  return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace engine
