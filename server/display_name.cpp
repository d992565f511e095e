#include "server/display_name.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <memory>

#include "server/text_rules.h"

namespace server {
namespace {

// Far above any name's length; keeps the sizes ICU takes inside its int32 range.
constexpr std::size_t kMaxBytes = 1 << 16;

bool IsVisible(UChar32 c) {
  if (u_isUWhiteSpace(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return false;
  const int8_t type = u_charType(c);
  return type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK && type != U_COMBINING_SPACING_MARK &&
         type != U_CONTROL_CHAR && type != U_FORMAT_CHAR;
}

std::optional<std::string> Problem(UChar32 c) {
  const int8_t type = u_charType(c);
  if (type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR) {
    return "a display name must not hold control characters or line breaks";
  }
  // Format characters: zero-width spaces and joiners, direction marks, embeddings, overrides and isolates.
  if (type == U_FORMAT_CHAR) {
    return "a display name must not hold invisible format or text-direction characters";
  }
  return std::nullopt;
}

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// NFKC with case folding; the text comes back unchanged if ICU cannot give the instance.
icu::UnicodeString Fold(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString out = fold->normalize(text, status);
  return U_FAILURE(status) ? text : out;
}

icu::UnicodeString Skeleton(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker(uspoof_open(&status), uspoof_close);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString out;
  uspoof_getSkeletonUnicodeString(checker.get(), 0, text, out, &status);
  return U_FAILURE(status) ? text : out;
}

icu::UnicodeString Trimmed(const icu::UnicodeString& text) {
  int32_t begin = 0;
  int32_t end = text.length();
  while (begin < end && u_isUWhiteSpace(text.char32At(begin))) begin = text.moveIndex32(begin, 1);
  while (end > begin) {
    int32_t last = text.moveIndex32(end, -1);
    if (!u_isUWhiteSpace(text.char32At(last))) break;
    end = last;
  }
  return icu::UnicodeString(text, begin, end - begin);
}

bool HasVisible(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    if (IsVisible(text.char32At(i))) return true;
  }
  return false;
}

}  // namespace

DisplayName::Checked DisplayName::Check(std::string_view text, std::size_t minLength, std::size_t maxLength) {
  Checked checked;
  if (text.size() > kMaxBytes) {
    checked.problem = "a display name must be " + std::to_string(minLength) + " to " +
                      std::to_string(maxLength) + " characters long";
    return checked;
  }
  if (!text::DecodeUtf8(text)) {
    checked.problem = "a display name must be valid UTF-8 text";
    return checked;
  }
  icu::UnicodeString name =
      Trimmed(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
  for (int32_t i = 0; i < name.length(); i = name.moveIndex32(i, 1)) {
    if (std::optional<std::string> problem = Problem(name.char32At(i))) {
      checked.problem = std::move(problem);
      return checked;
    }
  }
  const auto length = static_cast<std::size_t>(name.countChar32());
  if (length < minLength || length > maxLength) {
    checked.problem = "a display name must be " + std::to_string(minLength) + " to " +
                      std::to_string(maxLength) + " characters long";
    return checked;
  }
  if (!HasVisible(name)) {
    checked.problem = "a display name needs at least one visible character";
    return checked;
  }
  checked.name = Utf8(name);
  checked.key = Utf8(Fold(Skeleton(Fold(name))));
  return checked;
}

std::string DisplayName::Key(std::string_view text) {
  if (text.size() > kMaxBytes || !text::DecodeUtf8(text)) return {};
  icu::UnicodeString name =
      Trimmed(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
  if (!HasVisible(name)) return {};
  return Utf8(Fold(Skeleton(Fold(name))));
}

}  // namespace server
