#include "utf8.h"

namespace engine {

size_t Utf8::SequenceLength(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  auto lead = static_cast<unsigned char>(s[i]);
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

uint32_t Utf8::Decode(std::string_view s, size_t i) {
  size_t n = SequenceLength(s, i);
  if (n == 0) return 0;
  auto lead = static_cast<unsigned char>(s[i]);
  if (n == 1) return lead < 0x80 ? lead : 0xFFFD;
  uint32_t cp = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

void Utf8::PopBack(std::string& s) {
  if (s.empty()) return;
  size_t i = s.size() - 1;
  // Step back over continuation bytes, at most three.
  while (i > 0 && s.size() - i < 4 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  if (SequenceLength(s, i) != s.size() - i) i = s.size() - 1;
  s.erase(i);
}

size_t Utf8::CountCodePoints(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(s, i)) ++count;
  return count;
}

std::string_view Utf8::Prefix(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t k = 0; k < n && i < s.size(); ++k) i += SequenceLength(s, i);
  return s.substr(0, i);
}

bool Utf8::BreaksAnywhere(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) ||  // hangul jamo
         (cp >= 0x2E80 && cp <= 0x9FFF) ||  // CJK radicals, punctuation, kana, unified ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||  // hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
         (cp >= 0x20000 && cp <= 0x2FFFF);  // CJK extensions
}

}  // namespace engine
