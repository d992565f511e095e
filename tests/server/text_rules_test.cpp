/*
 * Checks the text rules the server applies to strings: strict UTF-8 decoding, the
 * control-character ranges, space-free ASCII tokens and names limited in bytes. The cases sit on
 * both sides of each limit.
 */
#include "server/text_rules.h"

#include <gtest/gtest.h>

namespace server::text {
namespace {

struct Utf8Case {
  const char* label;
  std::string bytes;
  // nullopt means the bytes must be refused; the empty string is not refused but decodes to an
  // empty sequence.
  std::optional<std::u32string> codePoints;
};

TEST(TextRulesTest, DecodesStrictUtf8Only) {
  // The literal "\xC3" "a" is split because a hex escape swallows all hex digits after it, and 'a'
  // is one.
  const Utf8Case cases[] = {
      {"ascii", "abc", U"abc"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE7\x8E\xA9", U"\u73A9"},
      {"four bytes", "\xF0\x9F\x8E\xAE", U"\U0001F3AE"},
      {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"empty", "", U""},
      {"overlong two-byte slash", "\xC0\xAF", std::nullopt},
      {"overlong three-byte", "\xE0\x80\xAF", std::nullopt},
      {"overlong four-byte", "\xF0\x80\x80\xAF", std::nullopt},
      {"surrogate", "\xED\xA0\x80", std::nullopt},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"truncated", "a\xE7\x8E", std::nullopt},
      {"lone continuation", "\x80", std::nullopt},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", std::nullopt},
      {"continuation replaced by ascii",
       "\xC3"
       "a",
       std::nullopt},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints) << c.label;
}

TEST(TextRulesTest, ControlCharactersAreC0DeleteAndC1) {
  // 0x1F, 0x7F, 0x80 and 0x9F are the ends of the ranges; space, '~' and 0xA0 below lie just
  // outside them.
  for (char32_t c : {U'\0', U'\t', U'\x1F', U'\x7F', U'\x80', U'\x9F'}) EXPECT_TRUE(IsControl(c)) << int(c);
  for (char32_t c : {U' ', U'~', U'\xA0', U'\u73A9'}) EXPECT_FALSE(IsControl(c)) << int(c);
}

TEST(TextRulesTest, AsciiTokensArePrintableWithoutSpaces) {
  // Eight bytes pass a limit of 8 and fail 7, so the limit is inclusive.
  EXPECT_TRUE(IsAsciiToken("!~09azAZ", 8));
  EXPECT_FALSE(IsAsciiToken("!~09azAZ", 7));
  EXPECT_FALSE(IsAsciiToken("", 8));
  EXPECT_FALSE(IsAsciiToken("a b", 8));
  EXPECT_FALSE(IsAsciiToken("a\x7F", 8));
  EXPECT_FALSE(IsAsciiToken("\xC3\xA9", 8));
}

TEST(TextRulesTest, NamesCountBytesAndRefuseControls) {
  // Eight characters of three bytes make 24 bytes.
  EXPECT_TRUE(IsName("最好成绩用的颜色", 24));
  EXPECT_FALSE(IsName("最好成绩用的颜色", 23));
  EXPECT_FALSE(IsName("", 10));
  EXPECT_FALSE(IsName("a\nb", 10));
  EXPECT_FALSE(IsName("a\xFF", 10));
}

}  // namespace
}  // namespace server::text
